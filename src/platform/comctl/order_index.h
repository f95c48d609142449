// The collection's order with positions in logarithmic time. Every entry
// gets the next slot when it is added; a Fenwick tree over the slots counts
// the live ones, so a position is a prefix count and the k-th entry a
// descent, and a removal is one update instead of renumbering everything
// behind it. Slots are never reused until the owner compacts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace comctl {

class OrderIndex {
 public:
  // A new slot after all others, live.
  uint32_t Append();
  void Erase(uint32_t slot);
  // Position among the live slots, from 1 (the slot must be live).
  int32_t Rank(uint32_t slot) const;
  // The live slot at a position from 1 to live().
  uint32_t SlotAt(int32_t rank) const;
  int32_t live() const { return live_; }
  uint32_t slots() const { return static_cast<uint32_t>(alive_.size()); }
  bool IsLive(uint32_t slot) const { return slot < alive_.size() && alive_[slot]; }
  // Whether enough slots are dead that compaction pays for itself.
  bool WantsCompaction() const;
  // Starts over with `count` live slots 0 .. count - 1.
  void Reset(int32_t count);

 private:
  void Rebuild(size_t capacity);
  void Update(uint32_t slot, int32_t delta);

  std::vector<bool> alive_;
  std::vector<int32_t> tree_;  // 1-based Fenwick tree; size is a power of two plus one
  int32_t live_ = 0;
};

}  // namespace comctl
