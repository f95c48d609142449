#include "addin/engine/cls_stack.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int32_t kInitialCapacity = 300;
}  // namespace

clsStack::clsStack() { SetStackSize(kInitialCapacity); }

void clsStack::AddChunk(size_t size) { chunks_.push_back({std::make_unique<com::Variant[]>(size), size}); }

// A stack 100,000 levels deep costs no more per item than a shallow one:
// the chunks grow to a few thousand items, each filled before the next.
void clsStack::Push(com::Variant data) {
  if (count_ > 0 && used_ == chunks_[top_].size) {
    if (top_ + 1 == chunks_.size()) AddChunk(std::min(2 * chunks_[top_].size, kMostPerChunk));
    ++top_;
    used_ = 0;
  }
  chunks_[top_].items[used_++] = std::move(data);
  ++count_;
}

com::Variant clsStack::Pop() {
  if (count_ == 0) return {};
  com::Variant top = std::move(chunks_[top_].items[--used_]);
  --count_;
  if (used_ == 0 && top_ > 0) {
    --top_;
    used_ = chunks_[top_].size;
    while (chunks_.size() > top_ + 2) chunks_.pop_back();
  }
  return top;
}

const com::Variant* clsStack::TopItem() const { return count_ == 0 ? nullptr : &chunks_[top_].items[used_ - 1]; }

com::Variant clsStack::Top() const {
  const com::Variant* top = TopItem();
  return top ? *top : com::Variant();
}

template <class Visit>
bool clsStack::AnyFromTop(Visit visit) const {
  for (size_t c = top_ + 1; c-- > 0;) {
    const Chunk& chunk = chunks_[c];
    for (size_t i = c == top_ ? used_ : chunk.size; i-- > 0;) {
      if (visit(chunk.items[i])) return true;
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

void clsStack::SetStackSize(int32_t size) {
  chunks_.clear();
  top_ = used_ = count_ = 0;
  AddChunk(std::clamp<size_t>(size < 1 ? 1 : static_cast<size_t>(size), 1, kMostPerChunk));
}

std::u16string_view clsStack::TopText() const {
  const com::Variant* top = TopItem();
  if (!top || !top->IsString()) return {};
  return top->String();
}

bool clsStack::Contains(std::u16string_view marker) const {
  return AnyFromTop([&](const com::Variant& it) { return it.IsString() && it.String() == marker; });
}

}  // namespace engine
