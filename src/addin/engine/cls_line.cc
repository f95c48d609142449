#include "addin/engine/cls_line.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"

namespace engine {

// Trees may be nested 100,000 levels deep; releasing them recursively would
// overflow the stack, so descendants that nobody else holds are released
// from a work list instead.
clsLine::~clsLine() {
  std::vector<std::shared_ptr<clsLine>> pending = std::move(slots_);
  while (!pending.empty()) {
    std::shared_ptr<clsLine> line = std::move(pending.back());
    pending.pop_back();
    if (line && line.use_count() == 1) {
      for (auto& child : line->slots_) pending.push_back(std::move(child));
      line->slots_.clear();
    }
  }
}

void clsLine::ChildCount(int32_t count) {
  if (count < 0 || count >= child_count_) return;
  if (static_cast<size_t>(count) < slots_.size()) slots_.resize(count);
  child_count_ = count;
}

std::vector<std::shared_ptr<clsLine>> clsLine::Children() const {
  std::vector<std::shared_ptr<clsLine>> copy(capacity_);
  for (size_t i = 0; i < slots_.size(); ++i) copy[i] = slots_[i];
  return copy;
}

void clsLine::CheckSlot(int32_t index) const {
  if (index < 0 || index >= capacity_) throw com::Error(com::kErrSubscriptOutOfRange, u"clsLine", u"Subscript out of range");
}

std::shared_ptr<clsLine> clsLine::Child(int32_t index) const {
  CheckSlot(index);
  return static_cast<size_t>(index) < slots_.size() ? slots_[index] : nullptr;
}

void clsLine::Child(int32_t index, std::shared_ptr<clsLine> line) {
  CheckSlot(index);
  if (static_cast<size_t>(index) >= slots_.size()) slots_.resize(index + 1);
  slots_[index] = std::move(line);
}

void clsLine::Add(const std::shared_ptr<clsLine>& line) {
  if (child_count_ >= capacity_ - 1) capacity_ += kChildGrowth;
  line->parent_ = weak_from_this();
  if (static_cast<size_t>(child_count_) < slots_.size()) {
    slots_[child_count_] = line;
  } else {
    if (slots_.empty()) slots_.reserve(kFirstSlots);
    slots_.push_back(line);
  }
  ++child_count_;
}

void clsLine::ClearChildren() {
  slots_.clear();
  child_count_ = 0;
}

// Counted by the arena and by every line's control block (one allocation
// each): the blocks go with the last of them.
class LineArena::Blocks {
 public:
  void* Allocate(size_t size, size_t align) {
    size_t at = (used_ + align - 1) & ~(align - 1);
    if (blocks_.empty() || at + size > block_size_) {
      block_size_ = std::max(size, kBlockSize);
      blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block_size_));
      at = 0;
    }
    used_ = at + size;
    return blocks_.back().get() + at;
  }

  void Ref() { refs_.fetch_add(1, std::memory_order_relaxed); }
  void Unref() {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  size_t block_size_ = 0;
  size_t used_ = 0;
  std::atomic<uint32_t> refs_{1};
};

// Hands out arena room for a line and its control block; gives nothing
// back one by one. Each allocation counts once until it is given back, so
// copies of the allocator (the control block keeps one) are plain pointers
// and the control block of a line stays small.
template <class T>
class LineAllocator {
 public:
  using value_type = T;
  explicit LineAllocator(LineArena::Blocks* blocks) : blocks_(blocks) {}
  template <class U>
  LineAllocator(const LineAllocator<U>& other) : blocks_(other.blocks_) {}  // NOLINT: rebinding

  T* allocate(size_t n) {
    T* room = static_cast<T*>(blocks_->Allocate(n * sizeof(T), alignof(T)));
    blocks_->Ref();
    return room;
  }
  // The last one frees the blocks, this room among them; nothing touches
  // it afterwards.
  void deallocate(T*, size_t) noexcept { blocks_->Unref(); }

  template <class U>
  bool operator==(const LineAllocator<U>& other) const { return blocks_ == other.blocks_; }

 private:
  template <class U>
  friend class LineAllocator;
  LineArena::Blocks* blocks_;
};

LineArena::~LineArena() {
  if (blocks_) blocks_->Unref();
}

std::shared_ptr<clsLine> LineArena::NewLine() {
  if (!blocks_) blocks_ = new Blocks();
  return std::allocate_shared<clsLine>(LineAllocator<clsLine>(blocks_));
}

std::shared_ptr<clsLine> MakeLine(std::u16string text, std::u16string id) {
  auto line = std::make_shared<clsLine>();
  line->LCaseContent = com::LCase(text);
  line->LineContent = std::move(text);
  line->LineID = std::move(id);
  return line;
}

}  // namespace engine
