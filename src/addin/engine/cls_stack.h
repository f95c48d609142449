// A last-in-first-out stack of variants: end markers (strings) and
// statements (clsLine references).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/com/object.h"
#include "platform/com/variant.h"

namespace engine {

namespace stack_detail {

// Items of one type in chunks that never move: a push past the room adds a
// chunk instead of copying every item to a larger array (for a moment
// holding both), and pops give the chunks back as they empty, keeping at
// most one spare. A chunk's room holds an item only from its push to its
// pop, so neither a new chunk nor a chunk given back touches the others.
template <class T>
class ChunkedItems {
 public:
  ChunkedItems() = default;
  ChunkedItems(const ChunkedItems&) = delete;
  ChunkedItems& operator=(const ChunkedItems&) = delete;
  ~ChunkedItems() { Clear(0); }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  template <class U>
  void Push(U&& item) {
    if (used_ == top_size_) EnterNextChunk();
    new (&top_slots_[used_++]) T(std::forward<U>(item));
    ++count_;
  }
  // The top item; requires one.
  T& Top() { return Item(top_slots_, used_ - 1); }
  const T& Top() const { return Item(top_slots_, used_ - 1); }
  // Removes the top item, moved out; requires one.
  T Pop() {
    T& item = Item(top_slots_, --used_);
    T top(std::move(item));
    item.~T();
    Left();
    return top;
  }
  void Drop() {
    Item(top_slots_, --used_).~T();
    Left();
  }
  // Discards the items; the first chunk, made at the first push, has room
  // for `first_room` of them (at least 1, at most a chunk's worth).
  void Clear(size_t first_room) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (size_t c = 0; count_ > 0 && c <= top_; ++c) {
        for (size_t i = 0, n = c == top_ ? used_ : chunks_[c].size; i < n; ++i) Item(chunks_[c].slots.get(), i).~T();
      }
    }
    chunks_.clear();
    top_slots_ = nullptr;
    top_size_ = top_ = used_ = count_ = 0;
    first_room_ = std::clamp<size_t>(first_room, 1, kMostPerChunk);
  }
  // Turns the items over: the bottom one comes on top.
  void Reverse() {
    if (count_ < 2) return;
    size_t front_chunk = 0, front = 0, back_chunk = top_, back = used_ - 1;
    for (size_t k = count_ / 2; k-- > 0;) {
      std::swap(Item(chunks_[front_chunk].slots.get(), front), Item(chunks_[back_chunk].slots.get(), back));
      if (k == 0) break;
      if (++front == chunks_[front_chunk].size) {
        ++front_chunk;
        front = 0;
      }
      if (back-- == 0) back = chunks_[--back_chunk].size - 1;
    }
  }
  // Calls `visit` on the items from the top down until it returns true.
  template <class Visit>
  bool AnyFromTop(Visit visit) const {
    if (count_ == 0) return false;
    for (size_t c = top_ + 1; c-- > 0;) {
      for (size_t i = c == top_ ? used_ : chunks_[c].size; i-- > 0;) {
        if (visit(Item(chunks_[c].slots.get(), i))) return true;
      }
    }
    return false;
  }

 private:
  struct Slot {
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  struct Chunk {
    std::unique_ptr<Slot[]> slots;
    size_t size;
  };
  static constexpr size_t kMostPerChunk = 4096;

  static T& Item(Slot* slots, size_t i) { return *std::launder(reinterpret_cast<T*>(&slots[i])); }
  static const T& Item(const Slot* slots, size_t i) { return *std::launder(reinterpret_cast<const T*>(&slots[i])); }

  // After the top item is gone: moves down a chunk when this one is empty.
  void Left() {
    --count_;
    if (used_ == 0 && top_ > 0) EnterPreviousChunk();
  }
  // A stack 100,000 levels deep costs no more per item than a shallow one:
  // the chunks grow to a few thousand items, each filled before the next.
  void EnterNextChunk() {
    if (chunks_.empty()) {
      AddChunk(first_room_);
    } else {
      if (top_ + 1 == chunks_.size()) AddChunk(std::min(2 * top_size_, kMostPerChunk));
      ++top_;
    }
    top_slots_ = chunks_[top_].slots.get();
    top_size_ = chunks_[top_].size;
    used_ = 0;
  }
  void EnterPreviousChunk() {
    --top_;
    top_slots_ = chunks_[top_].slots.get();
    top_size_ = used_ = chunks_[top_].size;
    while (chunks_.size() > top_ + 2) chunks_.pop_back();
  }
  void AddChunk(size_t size) { chunks_.push_back({std::make_unique_for_overwrite<Slot[]>(size), size}); }

  std::vector<Chunk> chunks_;  // those in use, and at most one spare above them
  Slot* top_slots_ = nullptr;  // the room of chunks_[top_]
  size_t top_size_ = 0;        // and its size
  size_t top_ = 0;             // the chunk of the top item
  size_t used_ = 0;            // items in that chunk
  size_t count_ = 0;
  size_t first_room_ = 1;
};

}  // namespace stack_detail

// Most items are statements, and the statements of one build share one
// owner (their arena). Such an item takes only its object's address; the
// owner is held once for each run of items pushed one after the other that
// share it. Every other item (a string, a number, an empty reference) lies
// whole on a second stack, and its place on the first is marked by a null
// address.
class clsStack : public com::Object {
 public:
  clsStack();
  ~clsStack() override;
  clsStack(const clsStack&) = delete;
  clsStack& operator=(const clsStack&) = delete;

  std::u16string_view TypeName() const override { return u"clsStack"; }

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Removes and returns the top item; Empty when the stack is empty.
  com::Variant Pop() {
    if (items_.empty()) return {};
    if (com::Object* object = items_.Pop()) return com::Variant(LeaveObject(object));
    return others_.Pop();
  }
  void Push(com::Variant data) {
    if (data.IsObject() && data.ObjectRef()) {
      Push(data.TakeObject());
      return;
    }
    items_.Push(nullptr);
    others_.Push(std::move(data));
  }
  // The same for an object reference, without making a variant of it.
  template <class T>
    requires std::is_base_of_v<com::Object, T>
  void Push(std::shared_ptr<T> object) {
    if (!object) {
      Push(com::Variant(std::shared_ptr<com::Object>(std::move(object))));
      return;
    }
    com::Object* const address = object.get();
    if (owners_.empty() || !SameOwner(owners_.back().owner, object)) {
      owners_.push_back({std::shared_ptr<com::Object>(std::move(object)), 0});
    }
    ++owners_.back().items;
    items_.Push(address);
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
    if (items_.empty() || items_.Top() != nullptr) return {};
    const com::Variant& top = others_.Top();
    return top.IsString() ? std::u16string_view(top.String()) : std::u16string_view();
  }
  // Removes the top item and hands back the object it refers to; an empty
  // reference when the stack is empty or the item is not an object.
  std::shared_ptr<com::Object> PopObject() {
    if (items_.empty()) return {};
    if (com::Object* object = items_.Pop()) return LeaveObject(object);
    com::Variant other = others_.Pop();
    return other.IsObject() ? other.TakeObject() : nullptr;
  }
  void Drop() {
    if (items_.empty()) return;
    if (com::Object* object = items_.Pop()) {
      LeaveObject(object);
    } else {
      others_.Drop();
    }
  }
  bool Contains(std::u16string_view marker) const;
  // Turns the stack over: the bottom item comes on top. A reader that
  // meets its items first to last pushes them so, then turns the stack.
  void Reverse();

 private:
  // The owner of a run of object items, held once for all of them.
  struct Run {
    std::shared_ptr<com::Object> owner;
    size_t items;
  };
  template <class T>
  static bool SameOwner(const std::shared_ptr<com::Object>& a, const std::shared_ptr<T>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
  }
  // A reference to `object`, the top item just taken off; the run it
  // belongs to lets go of its owner with its last item.
  std::shared_ptr<com::Object> LeaveObject(com::Object* object) {
    Run& run = owners_.back();
    if (--run.items > 0) return std::shared_ptr<com::Object>(run.owner, object);
    std::shared_ptr<com::Object> reference(std::move(run.owner), object);
    owners_.pop_back();
    return reference;
  }

  stack_detail::ChunkedItems<com::Object*> items_;  // every item, from the bottom up
  stack_detail::ChunkedItems<com::Variant> others_;  // the items that are not owned objects
  std::vector<Run> owners_;
};

}  // namespace engine
