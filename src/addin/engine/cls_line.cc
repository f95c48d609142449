#include "addin/engine/cls_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"

namespace engine {
namespace {

// Releases arenas one after another rather than inside each other: trees
// may be nested 100,000 levels deep, each level an arena that keeps the
// next, and releasing them recursively would overflow the stack.
void Release(std::shared_ptr<LineBlocks> arena) {
  static thread_local std::vector<std::shared_ptr<LineBlocks>>* pending = nullptr;
  if (pending) {
    pending->push_back(std::move(arena));
    return;
  }
  std::vector<std::shared_ptr<LineBlocks>> list{std::move(arena)};
  pending = &list;
  while (!list.empty()) {
    std::shared_ptr<LineBlocks> last = std::move(list.back());
    list.pop_back();
    last.reset();  // may add the arenas it kept
  }
  pending = nullptr;
}

}  // namespace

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
      for (size_t i = b + 1 == blocks_.size() ? used_ : room; i-- > 0;) {
        if (i >= kFetchAhead) {  // each line takes two cache lines
          __builtin_prefetch(&lines[i - kFetchAhead]);
          __builtin_prefetch(reinterpret_cast<const char*>(&lines[i - kFetchAhead]) + 64);
        }
        lines[i].~clsLine();
      }
      ::operator delete(reinterpret_cast<char*>(lines) - kHeader);
    }
    for (auto& [line, kept] : kept_) Release(std::move(kept.arena));
  }

  // A block starts with its arena, and each line knows its place in the
  // block: a line finds its arena without a pointer of its own.
  clsLine* New() {
    if (blocks_.empty() || used_ == blocks_.back().second) {
      size_t room = blocks_.empty() ? 1 : std::min(blocks_.back().second * 4, kMostLinesPerBlock);
      blocks_.reserve(blocks_.size() + 1);  // so that the push cannot lose the room
      char* block = static_cast<char*>(::operator new(kHeader + room * sizeof(clsLine)));
      new (block) LineBlocks*(this);
      blocks_.emplace_back(reinterpret_cast<clsLine*>(block + kHeader), room);
      used_ = 0;
    }
    clsLine* line = new (blocks_.back().first + used_) clsLine;  // every field has its initializer: no zeroing first
    line->block_index_ = static_cast<uint32_t>(used_);
    ++used_;
    return line;
  }
  static LineBlocks* Of(const clsLine* line) {
    return *reinterpret_cast<LineBlocks* const*>(reinterpret_cast<const char*>(line - line->block_index_) - kHeader);
  }

  // Room for `room` child slots, a power of two, at least two (a line holds
  // one slot itself). Small rooms come from chunks that go with the arena,
  // and a room given back is used again for the next of its size; large
  // ones are allocated on their own, and start with the line's counts.
  clsLine** NewSlots(size_t room) {
    if (room > kMostPooledSlots) {
      auto* counts = static_cast<clsLine::Counts*>(::operator new(sizeof(clsLine::Counts) + room * sizeof(clsLine*)));
      return reinterpret_cast<clsLine**>(new (counts) clsLine::Counts() + 1);
    }
    clsLine**& free = free_slots_[std::countr_zero(room)];
    if (free) {
      clsLine** slots = free;
      std::memcpy(&free, slots, sizeof(free));
      return slots;
    }
    if (chunk_left_ < room) {
      size_t size = std::clamp(chunk_size_ * 4, room, kSlotChunk);
      slot_chunks_.push_back(std::make_unique_for_overwrite<clsLine*[]>(size));
      chunk_next_ = slot_chunks_.back().get();
      chunk_left_ = size;
      chunk_size_ = size;
    }
    clsLine** slots = chunk_next_;
    chunk_next_ += room;
    chunk_left_ -= room;
    return slots;
  }
  static void FreeLargeSlots(clsLine** slots) { ::operator delete(reinterpret_cast<clsLine::Counts*>(slots) - 1); }
  void FreeSlots(clsLine** slots, size_t room) {
    if (room > kMostPooledSlots) {
      FreeLargeSlots(slots);
      return;
    }
    clsLine**& free = free_slots_[std::countr_zero(room)];
    std::memcpy(slots, &free, sizeof(free));
    free = slots;
  }
  static constexpr size_t kMostPooledSlots = 2;

  // A line of another arena in one more slot of this arena's lines.
  void Keep(const clsLine* line) {
    Kept& kept = kept_[line];
    if (kept.slots++ == 0) kept.arena = Of(line)->shared_from_this();
  }
  // In one slot fewer.
  void Drop(const clsLine* line) {
    auto it = kept_.find(line);
    if (--it->second.slots > 0) return;
    std::shared_ptr<LineBlocks> arena = std::move(it->second.arena);
    kept_.erase(it);
    Release(std::move(arena));
  }

  // How many slots of this arena's lines hold a line.
  size_t held = 0;
  // The arenas of the parents that lines of this arena have elsewhere.
  std::unordered_map<const clsLine*, std::weak_ptr<LineBlocks>> parent_arenas;

 private:
  static constexpr size_t kMostLinesPerBlock = 512;
  static_assert(kMostLinesPerBlock <= 512, "a line's place in its block takes 9 bits");
  static constexpr size_t kHeader = sizeof(LineBlocks*);  // before a block's lines
  static_assert(kHeader % alignof(clsLine) == 0);
  static constexpr size_t kFetchAhead = 12;  // lines, when going through them
  struct Kept {
    std::shared_ptr<LineBlocks> arena;
    uint32_t slots = 0;
  };
  std::vector<std::pair<clsLine*, size_t>> blocks_;  // first line, room
  size_t used_ = 0;                                  // lines in the last block
  std::unordered_map<const clsLine*, Kept> kept_;
  static constexpr size_t kSlotChunk = 512;
  std::vector<std::unique_ptr<clsLine*[]>> slot_chunks_;
  clsLine** chunk_next_ = nullptr;
  size_t chunk_left_ = 0;
  size_t chunk_size_ = 1;
  std::array<clsLine**, std::countr_zero(kMostPooledSlots) + 1> free_slots_{};  // by log2 of the room
};

// The arena goes with its lines and their small rooms of slots; what they
// keep elsewhere it releases.
clsLine::~clsLine() {
  if (Large()) LineBlocks::FreeLargeSlots(slots_);
}

LineBlocks* clsLine::Arena() const { return LineBlocks::Of(this); }

std::shared_ptr<clsLine> clsLine::Self() const {
  return std::shared_ptr<clsLine>(Arena()->shared_from_this(), const_cast<clsLine*>(this));
}

std::shared_ptr<clsLine> clsLine::Parent() const {
  if (!parent_) return nullptr;
  if (!parent_elsewhere_) return parent_->Self();
  std::shared_ptr<LineBlocks> arena = Arena()->parent_arenas.at(this).lock();
  return arena ? std::shared_ptr<clsLine>(std::move(arena), parent_) : nullptr;
}

void clsLine::SetParent(clsLine* parent) {
  parent_ = parent;
  LineBlocks* arena = Arena();
  const bool elsewhere = parent && parent->Arena() != arena;
  if (elsewhere) {
    arena->parent_arenas[this] = parent->Arena()->weak_from_this();
  } else if (parent_elsewhere_) {
    arena->parent_arenas.erase(this);
  }
  parent_elsewhere_ = elsewhere;
}

void clsLine::SetCounts(int32_t child_count, size_t slots_size) {
  if (Large()) {
    RoomCounts().child_count = child_count;
    RoomCounts().slots_size = static_cast<uint32_t>(slots_size);
  } else {
    small_count_ = static_cast<uint32_t>(child_count);
    small_size_ = static_cast<uint32_t>(slots_size);
  }
}

void clsLine::Store(size_t index, clsLine* line) {
  clsLine** const slots = Slots();
  clsLine* former = slots[index];
  if (line == former) return;
  LineBlocks* arena = Arena();
  if (line) {
    ++arena->held;
    if (line->Arena() != arena) arena->Keep(line);
  }
  slots[index] = line;
  if (former) {
    --arena->held;
    if (former->Arena() != arena) arena->Drop(former);
  }
}

void clsLine::ResizeSlots(size_t size) {
  const size_t former_size = SlotsSize();
  for (size_t i = size; i < former_size; ++i) Store(i, nullptr);
  if (size > SlotsRoom()) {
    size_t room = std::bit_ceil(std::max({size, kFirstSlots, 2 * SlotsRoom()}));
    const Counts counts{ChildCount(), static_cast<uint32_t>(former_size),
                        static_cast<uint32_t>(Capacity() / kChildGrowth), 0};
    if (room == 1) {  // from no room
      only_child_ = nullptr;
    } else {
      LineBlocks* arena = Arena();
      clsLine** slots = arena->NewSlots(room);
      std::copy_n(Slots(), former_size, slots);
      if (room_bits_ > 1) arena->FreeSlots(slots_, SlotsRoom());
      slots_ = slots;
    }
    room_bits_ = static_cast<uint32_t>(std::countr_zero(room) + 1);
    if (Large()) RoomCounts() = counts;
  }
  clsLine** const slots = Slots();
  std::fill(slots + std::min(former_size, size), slots + size, nullptr);
  SetCounts(ChildCount(), size);
}

void clsLine::ChildCount(int32_t count) {
  if (count < 0 || count >= ChildCount()) return;
  if (static_cast<size_t>(count) < SlotsSize()) ResizeSlots(count);
  SetCounts(count, SlotsSize());
}

std::vector<std::shared_ptr<clsLine>> clsLine::Children() const {
  std::vector<std::shared_ptr<clsLine>> copy(static_cast<size_t>(Capacity()));
  clsLine* const* slots = Slots();
  for (size_t i = 0, size = SlotsSize(); i < size; ++i) {
    if (slots[i]) copy[i] = slots[i]->Self();
  }
  return copy;
}

void clsLine::CheckSlot(int32_t index) const {
  if (index < 0 || index >= Capacity()) throw com::Error(com::kErrSubscriptOutOfRange, u"clsLine", u"Subscript out of range");
}

std::shared_ptr<clsLine> clsLine::Child(int32_t index) const {
  CheckSlot(index);
  if (static_cast<size_t>(index) >= SlotsSize() || !Slots()[index]) return nullptr;
  return Slots()[index]->Self();
}

void clsLine::Child(int32_t index, std::shared_ptr<clsLine> line) {
  CheckSlot(index);
  if (static_cast<size_t>(index) >= SlotsSize()) ResizeSlots(index + 1);
  Store(index, line.get());
}

void clsLine::Add(const std::shared_ptr<clsLine>& line) {
  const int32_t count = ChildCount();
  clsLine* const child = line.get();
  LineBlocks* const arena = Arena();
  // Most children are lines of the same arena, appended while the room has
  // space and no slot is set beyond the children.
  if (child->Arena() == arena && !child->parent_elsewhere_) {
    if (!Large()) {
      if (static_cast<size_t>(count) == small_size_) {
        if (room_bits_ == 0) room_bits_ = 1;
        if (static_cast<size_t>(count) < SlotsRoom()) {
          child->parent_ = this;
          Slots()[count] = child;
          ++arena->held;
          small_count_ = small_size_ = static_cast<uint32_t>(count + 1);
          return;
        }
      }
    } else if (Counts& counts = RoomCounts(); counts.slots_size == static_cast<uint32_t>(count) && static_cast<size_t>(count) < SlotsRoom()) {
      if (count >= Capacity() - 1) ++counts.capacity_steps;
      child->parent_ = this;
      slots_[count] = child;
      ++arena->held;
      counts.child_count = count + 1;
      counts.slots_size = static_cast<uint32_t>(count + 1);
      return;
    }
  }
  if (count >= Capacity() - 1) ++RoomCounts().capacity_steps;  // 49 children or more: the room is large
  line->SetParent(this);
  if (static_cast<size_t>(count) >= SlotsSize()) ResizeSlots(count + 1);
  Store(count, line.get());
  SetCounts(count + 1, SlotsSize());
}

void clsLine::ReorderChildren(std::span<const int32_t> order) {
  clsLine** const slots = Slots();
  std::vector<clsLine*> former(slots, slots + order.size());
  for (size_t k = 0; k < order.size(); ++k) slots[k] = former[static_cast<size_t>(order[k])];
}

void clsLine::ClearChildren() {
  ResizeSlots(0);
  SetCounts(0, 0);
}

std::shared_ptr<clsLine> LineArena::NewLine() {
  if (!blocks_) blocks_ = std::make_shared<LineBlocks>();
  return std::shared_ptr<clsLine>(blocks_, blocks_->New());
}

std::shared_ptr<clsLine> LineArena::NewLineBeside(const clsLine& line) {
  LineBlocks* arena = line.Arena();
  return std::shared_ptr<clsLine>(arena->shared_from_this(), arena->New());
}

size_t LineArena::ChildrenBeside(const clsLine& line) { return line.Arena()->held; }

std::shared_ptr<clsLine> NewLine() { return LineArena().NewLine(); }

std::shared_ptr<clsLine> MakeLine(std::u16string text, std::u16string id) {
  auto line = NewLine();
  line->LCaseContent = com::LCase(text);
  line->LineContent = std::move(text);
  line->LineID = std::move(id);
  return line;
}

}  // namespace engine
