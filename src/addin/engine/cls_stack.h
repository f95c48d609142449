// A last-in-first-out stack of variants: end markers (strings) and
// statements (clsLine references).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/com/object.h"
#include "platform/com/variant.h"

namespace engine {

class clsStack : public com::Object {
 public:
  clsStack();

  std::u16string_view TypeName() const override { return u"clsStack"; }

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Removes and returns the top item; Empty when the stack is empty.
  com::Variant Pop();
  void Push(com::Variant data);
  // The top item without removing it; Empty when the stack is empty.
  com::Variant Top() const;
  // Searches from the top down. Strings compare exactly (case-sensitive);
  // an object matches only the same object of the same type.
  bool StackContains(const com::Variant& item) const;
  // Reserves room for `size` items (at least 1), discarding the items.
  void SetStackSize(int32_t size);

  // The top item as text without copying it; empty when the stack is empty
  // or the top is not a string. The engine's hot path compares it often.
  std::u16string_view TopText() const;
  bool Contains(std::u16string_view marker) const;

 private:
  std::vector<com::Variant> items_;
};

}  // namespace engine
