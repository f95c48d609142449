/*
 * Keeps the slot counts in partial sums, where the entry at index i covers as many slots as the
 * lowest set bit of i. Rank strips that bit to add up a prefix, while Update adds it to reach each
 * entry covering a slot. Append, Erase and Reset keep alive_, live_ and the sums in step, and the
 * queries rely on that.
 */
#include "platform/comctl/order_index.h"

namespace comctl {

uint32_t OrderIndex::Append() {
  uint32_t slot = slots();
  // Must run before push_back: Rebuild counts what alive_ holds, and Update then adds the new slot
  // once.
  if (slot + 1 >= tree_.size()) Rebuild(tree_.size() < 2 ? 64 : (tree_.size() - 1) * 2);
  alive_.push_back(true);
  ++live_;
  Update(slot, 1);
  return slot;
}

void OrderIndex::Erase(uint32_t slot) {
  if (!IsLive(slot)) return;
  alive_[slot] = false;
  --live_;
  Update(slot, -1);
}

int32_t OrderIndex::Rank(uint32_t slot) const {
  int32_t sum = 0;
  for (size_t i = slot + 1; i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

uint32_t OrderIndex::SlotAt(int32_t rank) const {
  size_t pos = 0;
  size_t size = tree_.size() - 1;
  for (size_t step = size; step > 0; step >>= 1) {
    // The strict comparison stops just before the wanted entry. With slots 0 and 2 live, rank 2
    // passes two indexes holding one entry and ends at slot 2.
    if (pos + step <= size && tree_[pos + step] < rank) {
      pos += step;
      rank -= tree_[pos];
    }
  }
  return static_cast<uint32_t>(pos);  // pos + 1 is the 1-based index, slot = pos
}

bool OrderIndex::WantsCompaction() const {
  // The floor of 1024 spares small collections; the second bound makes compaction wait until dead
  // slots outnumber live ones.
  size_t dead = alive_.size() - static_cast<size_t>(live_);
  return dead > 1024 && dead > static_cast<size_t>(live_);
}

void OrderIndex::Reset(int32_t count) {
  alive_.assign(static_cast<size_t>(count), true);
  live_ = count;
  size_t capacity = 64;
  while (capacity <= static_cast<size_t>(count)) capacity *= 2;
  Rebuild(capacity);
}

void OrderIndex::Rebuild(size_t capacity) {
  // Linear construction: each node passes its sum to its Fenwick parent.
  tree_.assign(capacity + 1, 0);
  for (size_t i = 0; i < alive_.size(); ++i) tree_[i + 1] = alive_[i] ? 1 : 0;
  for (size_t i = 1; i <= capacity; ++i) {
    size_t parent = i + (i & (~i + 1));
    if (parent <= capacity) tree_[parent] += tree_[i];
  }
}

void OrderIndex::Update(uint32_t slot, int32_t delta) {
  for (size_t i = slot + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

}  // namespace comctl
