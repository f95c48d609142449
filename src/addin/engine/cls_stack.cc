#include "addin/engine/cls_stack.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int32_t kInitialCapacity = 300;
// Most stacks hold few items that are not statements.
constexpr size_t kOthersFirstRoom = 16;
}  // namespace

clsStack::clsStack() { SetStackSize(kInitialCapacity); }

clsStack::~clsStack() = default;

com::Variant clsStack::Top() const {
  if (items_.empty()) return {};
  if (com::Object* object = items_.Top()) return com::Variant(std::shared_ptr<com::Object>(owners_.back().owner, object));
  return others_.Top();
}

bool clsStack::StackContains(const com::Variant& item) const {
  // Only an object of the first stack can be the same object as another;
  // the second holds no object but empty references, which match nothing.
  if (item.IsObject()) {
    const com::Object* wanted = item.ObjectRef().get();
    return wanted && items_.AnyFromTop([&](const com::Object* it) { return it == wanted; });
  }
  return others_.AnyFromTop([&](const com::Variant& it) {
    if (it.IsObject()) return false;
    if (item.IsString() || it.IsString()) return item.IsString() && it.IsString() && item.String() == it.String();
    return item == it;
  });
}

void clsStack::SetStackSize(int32_t size) {
  items_.Clear(size < 1 ? 1 : static_cast<size_t>(size));
  others_.Clear(std::min(kOthersFirstRoom, size < 1 ? size_t{1} : static_cast<size_t>(size)));
  owners_.clear();
}

bool clsStack::Contains(std::u16string_view marker) const {
  return others_.AnyFromTop([&](const com::Variant& it) { return it.IsString() && it.String() == marker; });
}

void clsStack::Reverse() {
  items_.Reverse();
  others_.Reverse();
  std::reverse(owners_.begin(), owners_.end());
}

}  // namespace engine
