#include "addin/engine/cls_stack.h"

namespace engine {
namespace {
constexpr int32_t kInitialCapacity = 300;
constexpr size_t kShrinkAbove = 4096;
}  // namespace

clsStack::clsStack() { items_.reserve(kInitialCapacity); }

com::Variant clsStack::Pop() {
  if (items_.empty()) return {};
  com::Variant top = std::move(items_.back());
  items_.pop_back();
  // A large stack that has emptied to a quarter gives back the rest of its
  // room, so that the line stack shrinks as the tree it feeds grows. Each
  // item moves at most a few times over, however the stack is used.
  if (items_.capacity() > kShrinkAbove && items_.size() < items_.capacity() / 4) items_.shrink_to_fit();
  return top;
}

// The vector grows geometrically rather than by a fixed step, so that a
// block stack 100,000 levels deep costs no more than a shallow one.
void clsStack::Push(com::Variant data) { items_.push_back(std::move(data)); }

com::Variant clsStack::Top() const { return items_.empty() ? com::Variant() : items_.back(); }

bool clsStack::StackContains(const com::Variant& item) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (item.IsObject() || it->IsObject()) {
      if (item.IsObject() && it->IsObject() && item.ObjectRef() && it->ObjectRef() &&
          item.ObjectRef()->TypeName() == it->ObjectRef()->TypeName() &&
          item.ObjectRef() == it->ObjectRef()) {
        return true;
      }
    } else if (item.IsString() || it->IsString()) {
      if (item.IsString() && it->IsString() && item.String() == it->String()) return true;
    } else if (item == *it) {
      return true;
    }
  }
  return false;
}

void clsStack::SetStackSize(int32_t size) {
  items_ = {};
  items_.reserve(size < 1 ? 1 : size);
}

std::u16string_view clsStack::TopText() const {
  if (items_.empty() || !items_.back().IsString()) return {};
  return items_.back().String();
}

bool clsStack::Contains(std::u16string_view marker) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->IsString() && it->String() == marker) return true;
  }
  return false;
}

}  // namespace engine
