#include "addin/engine/cls_stack.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int32_t kInitialCapacity = 300;
}  // namespace

clsStack::clsStack() { SetStackSize(kInitialCapacity); }

clsStack::~clsStack() { DestroyItems(); }

void clsStack::AddChunk(size_t size) { chunks_.push_back({std::make_unique_for_overwrite<Slot[]>(size), size}); }

// A stack 100,000 levels deep costs no more per item than a shallow one:
// the chunks grow to a few thousand items, each filled before the next.
void clsStack::EnterNextChunk() {
  if (top_ + 1 == chunks_.size()) AddChunk(std::min(2 * top_size_, kMostPerChunk));
  ++top_;
  top_slots_ = chunks_[top_].slots.get();
  top_size_ = chunks_[top_].size;
  used_ = 0;
}

void clsStack::EnterPreviousChunk() {
  --top_;
  top_slots_ = chunks_[top_].slots.get();
  top_size_ = used_ = chunks_[top_].size;
  while (chunks_.size() > top_ + 2) chunks_.pop_back();
}

com::Variant clsStack::Top() const { return count_ == 0 ? com::Variant() : Item(top_slots_, used_ - 1); }

template <class Visit>
bool clsStack::AnyFromTop(Visit visit) const {
  if (count_ == 0) return false;
  for (size_t c = top_ + 1; c-- > 0;) {
    const Chunk& chunk = chunks_[c];
    for (size_t i = c == top_ ? used_ : chunk.size; i-- > 0;) {
      if (visit(Item(chunk.slots.get(), i))) return true;
    }
  }
  return false;
}

bool clsStack::StackContains(const com::Variant& item) const {
  return AnyFromTop([&](const com::Variant& it) {
    if (item.IsObject() || it.IsObject()) {
      return item.IsObject() && it.IsObject() && item.ObjectRef() && it.ObjectRef() &&
             item.ObjectRef()->TypeName() == it.ObjectRef()->TypeName() && item.ObjectRef() == it.ObjectRef();
    }
    if (item.IsString() || it.IsString()) return item.IsString() && it.IsString() && item.String() == it.String();
    return item == it;
  });
}

void clsStack::DestroyItems() {
  if (count_ == 0) return;
  for (size_t c = 0; c <= top_; ++c) {
    const Chunk& chunk = chunks_[c];
    for (size_t i = 0, n = c == top_ ? used_ : chunk.size; i < n; ++i) Item(chunk.slots.get(), i).~Variant();
  }
}

void clsStack::SetStackSize(int32_t size) {
  DestroyItems();
  chunks_.clear();
  top_ = used_ = count_ = 0;
  AddChunk(std::clamp<size_t>(size < 1 ? 1 : static_cast<size_t>(size), 1, kMostPerChunk));
  top_slots_ = chunks_[0].slots.get();
  top_size_ = chunks_[0].size;
}

bool clsStack::Contains(std::u16string_view marker) const {
  return AnyFromTop([&](const com::Variant& it) { return it.IsString() && it.String() == marker; });
}

}  // namespace engine
