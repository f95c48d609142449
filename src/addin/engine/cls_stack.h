// A last-in-first-out stack of variants: end markers (strings) and
// statements (clsLine references).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/com/object.h"
#include "platform/com/variant.h"

namespace engine {

class clsStack : public com::Object {
 public:
  clsStack();

  std::u16string_view TypeName() const override { return u"clsStack"; }

  int32_t Count() const { return static_cast<int32_t>(count_); }
  // Removes and returns the top item; Empty when the stack is empty.
  com::Variant Pop();
  void Push(com::Variant data);
  // The top item without removing it; Empty when the stack is empty.
  com::Variant Top() const;
  // Searches from the top down. Strings compare exactly (case-sensitive);
  // an object matches only the same object of the same type.
  bool StackContains(const com::Variant& item) const;
  // Discards the items and makes room for `size` of them (at least 1, at
  // most a chunk's worth; more room comes as needed).
  void SetStackSize(int32_t size);

  // The top item as text without copying it; empty when the stack is empty
  // or the top is not a string. The engine's hot path compares it often.
  std::u16string_view TopText() const;
  bool Contains(std::u16string_view marker) const;

 private:
  // The items lie in chunks that never move: a push past the room adds a
  // chunk instead of copying every item to a larger array (for a moment
  // holding both), and pops give the chunks back as they empty.
  struct Chunk {
    std::unique_ptr<com::Variant[]> items;
    size_t size;
  };
  static constexpr size_t kMostPerChunk = 4096;

  void AddChunk(size_t size);
  const com::Variant* TopItem() const;
  // Calls `visit` on the items from the top down until it returns true.
  template <class Visit>
  bool AnyFromTop(Visit visit) const;

  std::vector<Chunk> chunks_;  // those in use, and at most one spare above them
  size_t top_ = 0;             // the chunk of the top item
  size_t used_ = 0;            // items in that chunk; 0 only when the stack is empty
  size_t count_ = 0;
};

}  // namespace engine
