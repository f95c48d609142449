/*
 * Tests the order of handlers, arguments by reference and by value, and handlers that raise again
 * or disconnect while running.
 */
#include "platform/com/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace com {
namespace {

TEST(EventTest, HandlersRunInOrderAndMaySetOutParameters) {
  Event<int, bool&> changed;
  std::vector<std::string> log;
  changed.Connect([&](int v, bool& cancel) { log.push_back("first " + std::to_string(v)); cancel = true; });
  changed.Connect([&](int v, bool&) { log.push_back("second " + std::to_string(v)); });
  bool cancel = false;
  changed.Raise(7, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(log, (std::vector<std::string>{"first 7", "second 7"}));
}

TEST(EventTest, HandlerMayRaiseAgainAndDisconnectItself) {
  Event<int> event;
  std::vector<int> seen;
  // Declared ahead of Connect because the handler captures it by reference and reads it later.
  Event<int>::Connection self = 0;
  self = event.Connect([&](int depth) {
    seen.push_back(depth);
    if (depth < 3) event.Raise(depth + 1);
    // Reached after the nested raises for 2 and 3 have returned, so the log holds 1, 2, 3.
    if (depth == 1) event.Disconnect(self);
  });
  event.Raise(1);
  event.Raise(10);  // disconnected by now
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(event.HasHandlers());
}

TEST(EventTest, ValueArgumentsReachEveryHandler) {
  Event<std::u16string> event;
  std::vector<std::u16string> seen;
  event.Connect([&](std::u16string s) { seen.push_back(s); });
  event.Connect([&](std::u16string s) { seen.push_back(s); });
  // Each handler must get its own copy; a string moved into the first could reach the second
  // empty.
  event.Raise(u"name");
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"name", u"name"}));
}

}  // namespace
}  // namespace com
