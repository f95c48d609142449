// A last-in-first-out stack of variants: end markers (strings) and
// statements (clsLine references).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/object.h"
#include "platform/com/variant.h"

namespace engine {

class clsStack : public com::Object {
 public:
  clsStack();
  ~clsStack() override;
  clsStack(const clsStack&) = delete;
  clsStack& operator=(const clsStack&) = delete;

  std::u16string_view TypeName() const override { return u"clsStack"; }

  int32_t Count() const { return static_cast<int32_t>(count_); }
  // Removes and returns the top item; Empty when the stack is empty.
  com::Variant Pop() {
    if (count_ == 0) return {};
    com::Variant* item = &Item(top_slots_, --used_);
    com::Variant top(std::move(*item));
    item->~Variant();
    LeaveTop();
    return top;
  }
  void Push(com::Variant data) {
    if (used_ == top_size_) EnterNextChunk();
    new (&top_slots_[used_++]) com::Variant(std::move(data));
    ++count_;
  }
  // The top item without removing it; Empty when the stack is empty.
  com::Variant Top() const;
  // Searches from the top down. Strings compare exactly (case-sensitive);
  // an object matches only the same object of the same type.
  bool StackContains(const com::Variant& item) const;
  // Discards the items and makes room for `size` of them (at least 1, at
  // most a chunk's worth; more room comes as needed).
  void SetStackSize(int32_t size);

  // The forms the engine's hot path uses. TopText gives the top item as
  // text without copying it: empty when the stack is empty or the top is
  // not a string. PopObject and Drop remove the top item.
  std::u16string_view TopText() const {
    if (count_ == 0) return {};
    const com::Variant& top = Item(top_slots_, used_ - 1);
    return top.IsString() ? std::u16string_view(top.String()) : std::u16string_view();
  }
  // Removes the top item and hands back the object it refers to; an empty
  // reference when the stack is empty or the item is not an object.
  std::shared_ptr<com::Object> PopObject() {
    if (count_ == 0) return {};
    com::Variant* item = &Item(top_slots_, --used_);
    std::shared_ptr<com::Object> object = item->IsObject() ? item->TakeObject() : nullptr;
    item->~Variant();
    LeaveTop();
    return object;
  }
  void Drop() {
    if (count_ == 0) return;
    Item(top_slots_, --used_).~Variant();
    LeaveTop();
  }
  bool Contains(std::u16string_view marker) const;

 private:
  // The items lie in chunks that never move: a push past the room adds a
  // chunk instead of copying every item to a larger array (for a moment
  // holding both), and pops give the chunks back as they empty. A chunk's
  // room holds a variant only from its push to its pop, so neither a new
  // chunk nor a chunk given back touches the room of the others.
  struct Slot {
    alignas(com::Variant) unsigned char bytes[sizeof(com::Variant)];
  };
  struct Chunk {
    std::unique_ptr<Slot[]> slots;
    size_t size;
  };
  static constexpr size_t kMostPerChunk = 4096;

  static com::Variant& Item(Slot* slots, size_t i) { return *std::launder(reinterpret_cast<com::Variant*>(&slots[i])); }
  static const com::Variant& Item(const Slot* slots, size_t i) {
    return *std::launder(reinterpret_cast<const com::Variant*>(&slots[i]));
  }
  // After the top item is gone: moves down a chunk when this one is empty.
  void LeaveTop() {
    --count_;
    if (used_ == 0 && top_ > 0) EnterPreviousChunk();
  }
  void EnterNextChunk();
  void EnterPreviousChunk();
  void AddChunk(size_t size);
  void DestroyItems();
  // Calls `visit` on the items from the top down until it returns true.
  template <class Visit>
  bool AnyFromTop(Visit visit) const;

  std::vector<Chunk> chunks_;  // those in use, and at most one spare above them
  Slot* top_slots_ = nullptr;  // the room of chunks_[top_]
  size_t top_size_ = 0;        // and its size
  size_t top_ = 0;             // the chunk of the top item
  size_t used_ = 0;            // items in that chunk; 0 only when the stack is empty
  size_t count_ = 0;
};

}  // namespace engine
