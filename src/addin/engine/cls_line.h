// One node of the logic-flow tree: a statement, or a synthetic line such as
// an error message, with its display text, processed text, colour, sort key
// and children.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "addin/engine/line_id.h"
#include "addin/engine/shared_text.h"
#include "platform/com/object.h"

namespace engine {

// The colour of each kind of line, as OLE colours (0x00BBGGRR).
enum useColors : int32_t {
  defaultColor = 0,
  errColor = 255,
  endColor = 12632256,
  dimColor = 8388608,
  constColor = 6316128,
  compilerColor = 13394016,
  startColor = 16711680,
};

class LineArena;
class LineBlocks;

// Lines live in arenas (see LineArena); a reference to a line keeps its
// whole arena alive. Links between lines of one arena cost no count: the
// arena keeps both ends. A child from another arena is kept by this
// line's arena while a slot holds it.
class clsLine final : public com::Object {
 public:
  clsLine(const clsLine&) = delete;
  clsLine& operator=(const clsLine&) = delete;
  ~clsLine() override;

  std::u16string_view TypeName() const override { return u"clsLine"; }

  LineIdText LineID;
  SharedText LineContent;
  SharedText LCaseContent;
  SharedText SortBy;
  int32_t LineColour = 0;

  // Empty once the parent is gone.
  std::shared_ptr<clsLine> Parent() const;
  void Parent(const std::shared_ptr<clsLine>& parent) { SetParent(parent.get()); }

  int32_t ChildCount() const { return Large() ? RoomCounts().child_count : static_cast<int32_t>(small_count_); }
  // Lowering releases the children in the slots from `count` upward; a
  // value above the current count is ignored.
  void ChildCount(int32_t count);

  // A copy of the child array, as large as its capacity: slots 0 to
  // ChildCount() - 1 hold the children, further slots are empty.
  std::vector<std::shared_ptr<clsLine>> Children() const;
  // The same children without the copy, to read while this line lives.
  std::span<clsLine* const> ChildList() const { return {Slots(), static_cast<size_t>(ChildCount())}; }

  // The child in slot `index`; empty beyond the children. Setting replaces
  // the reference and changes nothing else (neither ChildCount nor the
  // child's Parent). Throws com::Error 9 outside the array.
  std::shared_ptr<clsLine> Child(int32_t index) const;
  void Child(int32_t index, std::shared_ptr<clsLine> line);

  // Appends `line` as the last child and makes this line its parent.
  void Add(const std::shared_ptr<clsLine>& line);
  void ClearChildren();

  int32_t Capacity() const { return static_cast<int32_t>(kChildGrowth * (Large() ? RoomCounts().capacity_steps : 1)); }

  // A reference to this line that keeps it alive.
  std::shared_ptr<clsLine> Self() const;

 private:
  friend class LineArena;
  friend class LineBlocks;
  clsLine() = default;

  static constexpr int32_t kChildGrowth = 50;
  static constexpr size_t kFirstSlots = 1;  // many blocks hold one line; the room doubles from there

  // The sort puts the child of slot order[k] in slot k, for each of the
  // first slots that `order` permutes; nothing else changes.
  friend void SortLines(clsLine& line);
  void ReorderChildren(std::span<const int32_t> order);

  void CheckSlot(int32_t index) const;
  void SetParent(clsLine* parent);
  // Puts `line` in an existing slot; a line of another arena is kept by
  // this line's arena while a slot holds it.
  void Store(size_t index, clsLine* line);
  void ResizeSlots(size_t size);

  // The counts of a line with a large room of slots (more than
  // LineBlocks::kMostPooledSlots), kept at the start of that room rather
  // than in every line. A smaller room holds at most two slots, so the
  // line keeps its counts in two bits each, and its capacity is one step:
  // it grows past the first step only at 49 children.
  struct Counts {
    int32_t child_count;
    uint32_t slots_size;     // slots stored: the children and any set beyond them
    uint32_t capacity_steps; // the capacity in steps of kChildGrowth
    uint32_t unused;
  };
  bool Large() const { return room_bits_ > 2; }
  const Counts& RoomCounts() const { return reinterpret_cast<const Counts*>(slots_)[-1]; }
  Counts& RoomCounts() { return reinterpret_cast<Counts*>(slots_)[-1]; }
  size_t SlotsSize() const { return Large() ? RoomCounts().slots_size : small_size_; }
  void SetCounts(int32_t child_count, size_t slots_size);
  size_t SlotsRoom() const { return room_bits_ == 0 ? 0 : size_t{1} << (room_bits_ - 1); }
  // The arena, found from the line's place in its block of lines.
  LineBlocks* Arena() const;

  // These fill the room beside LineColour, so that a line takes 96 bytes.
  uint32_t room_bits_ : 5 = 0;  // the room of slots_, a power of two, as 1 + its logarithm (0: no room)
  uint32_t parent_elsewhere_ : 1 = 0;
  uint32_t block_index_ : 9 = 0;  // the line's place in its block
  uint32_t small_count_ : 2 = 0;  // the counts while the room is small
  uint32_t small_size_ : 2 = 0;
  // A parent in this line's arena lives as long as the line; whether one
  // in another arena still lives, the arena's table of them tells.
  clsLine* parent_ = nullptr;
  // Only the slots in use (and any set beyond them) are stored, in room the
  // arena gives, or for a room of one slot in the line itself; the capacity
  // is kept as a number so Children() reports it as VB would.
  union {
    clsLine** slots_ = nullptr;
    clsLine* only_child_;  // while the room is one slot
  };
  clsLine** Slots() { return room_bits_ == 1 ? &only_child_ : slots_; }
  clsLine* const* Slots() const { return room_bits_ == 1 ? &only_child_ : slots_; }
};
static_assert(sizeof(clsLine) <= 96);

// The lines one build makes, side by side in blocks rather than one
// allocation each, counted together: a reference to any line of the arena
// keeps all of them, and the blocks go with the last reference. A line
// released early leaves its room unused until then.
class LineArena {
 public:
  LineArena() = default;
  LineArena(const LineArena&) = delete;
  LineArena& operator=(const LineArena&) = delete;
  ~LineArena() = default;

  std::shared_ptr<clsLine> NewLine();
  // A new line in the arena of `line`, so that links between the two cost
  // no count and never keep two arenas alive through each other.
  static std::shared_ptr<clsLine> NewLineBeside(const clsLine& line);
  // How many children the lines of `line`'s arena hold in their slots: the
  // size of a tree read from one text, or more.
  static size_t ChildrenBeside(const clsLine& line);

 private:
  std::shared_ptr<LineBlocks> blocks_;
};

// A new line of its own: an empty one, or with the text, its lower-case
// form and the id.
std::shared_ptr<clsLine> NewLine();
std::shared_ptr<clsLine> MakeLine(std::u16string text, std::u16string id);

}  // namespace engine
