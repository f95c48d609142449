/*
 * Tests how a session makes, hands out and drops one state per type, and how Scope, Require and
 * Ref settle which session is current. The helper states record their destruction through g_log,
 * and the teardown tests read that log once the block holding the session has closed.
 */
#include "platform/session/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/session/test_environment.h"

namespace session {
namespace {

// Points at a test's local vector, so a test that sets it must null it before returning, or a
// later ~Lower would write to a dead log.
std::vector<std::string>* g_log = nullptr;

struct Lower {
  ~Lower() {
    if (g_log) g_log->push_back("~Lower");
  }
  int value = 7;
};

// A state that needs Lower while it goes, so it makes Lower first.
struct Upper {
  explicit Upper(Session& s) : lower(s.State<Lower>()) {}
  ~Upper() { g_log->push_back("~Upper sees " + std::to_string(lower.value)); }
  Lower& lower;
};

// A state whose destructor makes another one.
struct Late {
  ~Late() { State<Lower>(); }
};

TEST(Session, StatesAreMadeOnceAndDroppedNewestFirst) {
  std::vector<std::string> log;
  g_log = &log;
  {
    Session s;
    Scope scope(s);
    EXPECT_EQ(s.FindState<Upper>(), nullptr);
    Upper& upper = State<Upper>();
    EXPECT_EQ(&State<Upper>(), &upper);
    EXPECT_EQ(s.FindState<Lower>(), &upper.lower);
  }
  // Upper was asked for first, but Lower was finished first, inside Upper's constructor, so Lower
  // is the older and goes last.
  EXPECT_EQ(log, (std::vector<std::string>{"~Upper sees 7", "~Lower"}));
  g_log = nullptr;
}

TEST(Session, StateMadeWhileDroppingIsDroppedToo) {
  std::vector<std::string> log;
  g_log = &log;
  {
    Session s;
    Scope scope(s);
    // The scope closes before the session does, so ~Late finds a current session only if the
    // session makes itself current while dropping.
    State<Late>();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"~Lower"}));
  g_log = nullptr;
}

TEST(Session, EachSessionHasItsOwnStates) {
  Session a, b;
  Scope outer(a);
  State<Lower>().value = 1;
  {
    Scope inner(b);
    EXPECT_EQ(Session::Current(), &b);
    EXPECT_EQ(State<Lower>().value, 7);
  }
  EXPECT_EQ(Session::Current(), &a);
  EXPECT_EQ(State<Lower>().value, 1);
}

TEST(Session, NoneCurrentIsAProgrammingError) {
  ASSERT_EQ(Session::Current(), nullptr);
  EXPECT_THROW(Session::Require(), std::logic_error);
  EXPECT_THROW(Ref(), std::logic_error);
}

TEST(Session, RefRunsInItsSessionUntilItEnds) {
  auto made = std::make_unique<Session>();
  Ref ref(*made);
  Session other;
  Scope scope(other);
  Session* seen = nullptr;
  EXPECT_TRUE(ref.Run([&] { seen = Session::Current(); }));
  EXPECT_EQ(seen, made.get());
  EXPECT_EQ(Session::Current(), &other);
  made.reset();
  EXPECT_FALSE(ref);
  // Run must skip the callback here: had it run, seen would be null. The stale pointer is only
  // compared, not followed.
  EXPECT_FALSE(ref.Run([&] { seen = nullptr; }));
  EXPECT_NE(seen, nullptr);
}

TEST(TestEnvironment, IsCurrentWithTheTestSettings) {
  TestEnvironment env;
  EXPECT_EQ(Session::Current(), &env.session());
  EXPECT_TRUE(env.session().options().builtin_fonts);
  env.clock().Advance(5);
  EXPECT_EQ(Session::Require().clock().Now(), 1005u);
}

}  // namespace
}  // namespace session
