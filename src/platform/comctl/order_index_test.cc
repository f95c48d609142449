#include "platform/comctl/order_index.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace comctl {
namespace {

// Against a plain list of live slots: every rank and every k-th lookup
// agree after random appends, erasures and compactions.
TEST(OrderIndexTest, RanksFollowAppendsAndErasures) {
  OrderIndex index;
  std::vector<uint32_t> live;
  std::mt19937 rng(7);
  for (int step = 0; step < 5000; ++step) {
    if (live.empty() || rng() % 3 != 0) {
      live.push_back(index.Append());
    } else {
      size_t victim = rng() % live.size();
      index.Erase(live[victim]);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(victim));
    }
    if (step % 1000 == 999) {
      // Compaction renumbers the live slots 0, 1, 2, ... in order.
      index.Reset(static_cast<int32_t>(live.size()));
      for (size_t i = 0; i < live.size(); ++i) live[i] = static_cast<uint32_t>(i);
    }
  }
  ASSERT_EQ(index.live(), static_cast<int32_t>(live.size()));
  for (size_t i = 0; i < live.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(index.Rank(live[i]), static_cast<int32_t>(i + 1));
    EXPECT_EQ(index.SlotAt(static_cast<int32_t>(i + 1)), live[i]);
  }
}

TEST(OrderIndexTest, ErasingTwiceCountsOnce) {
  OrderIndex index;
  uint32_t a = index.Append();
  uint32_t b = index.Append();
  index.Erase(a);
  index.Erase(a);
  EXPECT_EQ(index.live(), 1);
  EXPECT_EQ(index.Rank(b), 1);
  EXPECT_FALSE(index.IsLive(a));
}

}  // namespace
}  // namespace comctl
