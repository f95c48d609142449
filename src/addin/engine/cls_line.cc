#include "addin/engine/cls_line.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"

namespace engine {

// The room of an arena's lines: blocks that grow fourfold, from one line
// (most lines made one by one stand alone) to a few hundred. The lines go
// with the blocks, in reverse order of making.
class LineBlocks : public std::enable_shared_from_this<LineBlocks> {
 public:
  LineBlocks() = default;
  LineBlocks(const LineBlocks&) = delete;
  LineBlocks& operator=(const LineBlocks&) = delete;
  ~LineBlocks() {
    for (size_t b = blocks_.size(); b-- > 0;) {
      auto [lines, room] = blocks_[b];
      for (size_t i = b + 1 == blocks_.size() ? used_ : room; i-- > 0;) lines[i].~clsLine();
      std::allocator<clsLine>().deallocate(lines, room);
    }
  }

  clsLine* New() {
    if (blocks_.empty() || used_ == blocks_.back().second) {
      size_t room = blocks_.empty() ? 1 : std::min(blocks_.back().second * 4, kMostLinesPerBlock);
      blocks_.reserve(blocks_.size() + 1);  // so that the push cannot lose the room
      blocks_.emplace_back(std::allocator<clsLine>().allocate(room), room);
      used_ = 0;
    }
    clsLine* line = new (blocks_.back().first + used_) clsLine();
    ++used_;
    line->arena_ = this;
    return line;
  }

  // The arenas of the parents that lines of this arena have elsewhere.
  std::unordered_map<const clsLine*, std::weak_ptr<LineBlocks>> parent_arenas;

 private:
  static constexpr size_t kMostLinesPerBlock = 512;
  std::vector<std::pair<clsLine*, size_t>> blocks_;  // first line, room
  size_t used_ = 0;                                  // lines in the last block
};

// Trees may be nested 100,000 levels deep; releasing them recursively would
// overflow the stack, so descendants that nobody else holds are released
// from a work list instead. Children of this line's arena are not counted
// by their slots and go with the arena.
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

std::shared_ptr<clsLine> clsLine::Self() const {
  return std::shared_ptr<clsLine>(arena_->shared_from_this(), const_cast<clsLine*>(this));
}

std::shared_ptr<clsLine> clsLine::Parent() const {
  if (!parent_) return nullptr;
  if (!parent_elsewhere_) return parent_->Self();
  std::shared_ptr<LineBlocks> arena = arena_->parent_arenas.at(this).lock();
  return arena ? std::shared_ptr<clsLine>(std::move(arena), parent_) : nullptr;
}

void clsLine::SetParent(clsLine* parent) {
  parent_ = parent;
  const bool elsewhere = parent && parent->arena_ != arena_;
  if (elsewhere) {
    arena_->parent_arenas[this] = parent->arena_->weak_from_this();
  } else if (parent_elsewhere_) {
    arena_->parent_arenas.erase(this);
  }
  parent_elsewhere_ = elsewhere;
}

std::shared_ptr<clsLine> clsLine::SlotFor(const std::shared_ptr<clsLine>& line) const {
  if (!line) return nullptr;
  if (line->arena_ == arena_) return std::shared_ptr<clsLine>(std::shared_ptr<clsLine>(), line.get());
  return line.use_count() > 0 ? line : line->Self();
}

void clsLine::ChildCount(int32_t count) {
  if (count < 0 || count >= child_count_) return;
  if (static_cast<size_t>(count) < slots_.size()) slots_.resize(count);
  child_count_ = count;
}

std::vector<std::shared_ptr<clsLine>> clsLine::Children() const {
  std::vector<std::shared_ptr<clsLine>> copy(capacity_);
  for (size_t i = 0; i < slots_.size(); ++i) copy[i] = Child(static_cast<int32_t>(i));
  return copy;
}

void clsLine::CheckSlot(int32_t index) const {
  if (index < 0 || index >= capacity_) throw com::Error(com::kErrSubscriptOutOfRange, u"clsLine", u"Subscript out of range");
}

std::shared_ptr<clsLine> clsLine::Child(int32_t index) const {
  CheckSlot(index);
  if (static_cast<size_t>(index) >= slots_.size() || !slots_[index]) return nullptr;
  const std::shared_ptr<clsLine>& slot = slots_[index];
  return slot.use_count() > 0 ? slot : slot->Self();
}

void clsLine::Child(int32_t index, std::shared_ptr<clsLine> line) {
  CheckSlot(index);
  if (static_cast<size_t>(index) >= slots_.size()) slots_.resize(index + 1);
  slots_[index] = SlotFor(line);
}

void clsLine::Add(const std::shared_ptr<clsLine>& line) {
  if (child_count_ >= capacity_ - 1) capacity_ += kChildGrowth;
  line->SetParent(this);
  if (static_cast<size_t>(child_count_) < slots_.size()) {
    slots_[child_count_] = SlotFor(line);
  } else {
    if (slots_.empty()) slots_.reserve(kFirstSlots);
    slots_.push_back(SlotFor(line));
  }
  ++child_count_;
}

void clsLine::ClearChildren() {
  slots_.clear();
  child_count_ = 0;
}

std::shared_ptr<clsLine> LineArena::NewLine() {
  if (!blocks_) blocks_ = std::make_shared<LineBlocks>();
  return std::shared_ptr<clsLine>(blocks_, blocks_->New());
}

std::shared_ptr<clsLine> LineArena::NewLineBeside(const clsLine& line) {
  return std::shared_ptr<clsLine>(line.arena_->shared_from_this(), line.arena_->New());
}

std::shared_ptr<clsLine> NewLine() { return LineArena().NewLine(); }

std::shared_ptr<clsLine> MakeLine(std::u16string text, std::u16string id) {
  auto line = NewLine();
  line->LCaseContent = com::LCase(text);
  line->LineContent = std::move(text);
  line->LineID = std::move(id);
  return line;
}

}  // namespace engine
