// How a message of a subclassed window reaches the clients and the
// window's previous procedure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/subclass/msubclass.h"
#include "addin/subclass/test_client.h"

namespace subclass {
namespace {

using namespace win32;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr LONG kMsg = WM_USER + 5;
constexpr LONG kOther = WM_USER + 6;
const std::string M = std::to_string(kMsg);

// The window is subclassed here, but for kOther only. The dispatcher finds a client count of 0 for
// kMsg and passes the message straight on, so the answer is that of the previous procedure, 1000
// plus the message number.
TEST_F(SubclassTest, AMessageNoClientAttachedGoesToThePreviousProcedure) {
  HWND h = MakeWindow();
  MSubclass::AddMessageClient(Client("a"), h, kOther);
  EXPECT_EQ(SendMessageA(h, kMsg, 1, 2), 1000 + kMsg);
  EXPECT_THAT(log, ElementsAre("orig:" + M));
}

// With a single client, slot 1 is both first and last, so the same client is asked about
// preprocessing before it runs and about postprocessing after it. Preprocessing drops the previous
// procedure's answer, even when the client returns 0, while postprocessing lets that answer
// replace the client's 5.
TEST_F(SubclassTest, OneClientResponses) {
  struct Case {
    const char* name;
    EMsgResponse response;
    int32_t client_result;
    std::vector<std::string> expected_log;
    LRESULT expected_result;
  } cases[] = {
      {"preprocess", emrPreprocess, 5, {"orig:" + M, "a:" + M}, 5},
      {"preprocess, client answers 0", emrPreprocess, 0, {"orig:" + M, "a:" + M}, 0},
      {"postprocess", emrPostProcess, 5, {"a:" + M, "orig:" + M}, 1000 + kMsg},
      {"consume", emrConsume, 5, {"a:" + M}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    HWND h = MakeWindow();
    auto a = Client("a", c.response);
    a->result = c.client_result;
    MSubclass::AddMessageClient(a, h, kMsg);
    EXPECT_EQ(SendMessageA(h, kMsg, 0, 0), c.expected_result);
    EXPECT_THAT(log, ElementsAreArray(c.expected_log));
    MSubclass::RemoveMessageClient(a.get(), h, kMsg);
  }
}

TEST_F(SubclassTest, AConsumingClientReachesThePreviousProcedureOnlyThroughCallPreviousProc) {
  HWND h = MakeWindow();
  auto a = Client("a", emrConsume);
  // Adding 1 to the previous answer proves that the client's result is what the sender gets, and
  // the single orig entry in the log proves that the dispatcher made no call of its own.
  a->on_message = [](HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) {
    return MSubclass::CallPreviousProc(hWnd, iMsg, wParam, lParam) + 1;
  };
  MSubclass::AddMessageClient(a, h, kMsg);
  EXPECT_EQ(SendMessageA(h, kMsg, 0, 0), 1000 + kMsg + 1);
  EXPECT_THAT(log, ElementsAre("a:" + M, "orig:" + M));
}

// Only slot 1 is asked about preprocessing and only the last slot about postprocessing. The client
// in slot 2 returns 2, which is the result unless a postprocessing call replaces it. In the last
// case the call made before slot 1 uses up the one permitted, so b's request for postprocessing
// has no effect and 2 stands.
TEST_F(SubclassTest, TwoClientsRunInAttachOrderFirstDecidesPreLastDecidesPost) {
  struct Case {
    const char* name;
    EMsgResponse first, second;
    std::vector<std::string> expected_log;
    LRESULT expected_result;
  } cases[] = {
      {"both consume", emrConsume, emrConsume, {"a:" + M, "b:" + M}, 2},
      {"preprocess at 2 makes no pre-call", emrConsume, emrPreprocess, {"a:" + M, "b:" + M}, 2},
      {"preprocess at 1", emrPreprocess, emrConsume, {"orig:" + M, "a:" + M, "b:" + M}, 2},
      {"postprocess at 2", emrConsume, emrPostProcess, {"a:" + M, "b:" + M, "orig:" + M}, 1000 + kMsg},
      {"postprocess at 1 is not asked", emrPostProcess, emrConsume, {"a:" + M, "b:" + M}, 2},
      {"pre at 1 then post at 2: called once", emrPreprocess, emrPostProcess,
       {"orig:" + M, "a:" + M, "b:" + M}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    HWND h = MakeWindow();
    auto a = Client("a", c.first), b = Client("b", c.second);
    a->result = 1;
    b->result = 2;
    MSubclass::AddMessageClient(a, h, kMsg);
    MSubclass::AddMessageClient(b, h, kMsg);
    EXPECT_EQ(SendMessageA(h, kMsg, 0, 0), c.expected_result);
    EXPECT_THAT(log, ElementsAreArray(c.expected_log));
  }
}

TEST_F(SubclassTest, ANestedDispatchToAnotherWindowLeavesCallPreviousProcOnTheRightWindow) {
  HWND outer = MakeWindow("A");
  HWND inner = MakeWindow("B");
  auto a = Client("a", emrConsume), b = Client("b", emrPreprocess);
  a->on_message = [&](HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) {
    EXPECT_EQ(SendMessageA(inner, kOther, 0, 0), 0);  // b answers 0 after B's procedure ran
    // The dispatcher does not restore the outer message after a nested one, so a client that needs
    // it should use its iMsg argument.
    EXPECT_EQ(MSubclass::CurrentMessage(), kOther);     // left by the nested dispatch
    return MSubclass::CallPreviousProc(hWnd, iMsg, wParam, lParam);
  };
  MSubclass::AddMessageClient(a, outer, kMsg);
  MSubclass::AddMessageClient(b, inner, kOther);

  EXPECT_EQ(SendMessageA(outer, kMsg, 0, 0), 1000 + kMsg);
  const std::string O = std::to_string(kOther);
  // b preprocesses, so B's procedure logs before b does. A's procedure comes last because it runs
  // only when a calls CallPreviousProc, which finds it by window handle and not by the latest
  // dispatch.
  EXPECT_THAT(log, ElementsAre("a:" + M, "origB:" + O, "b:" + O, "origA:" + M));
  // The current message is set again before every call into the client.
  EXPECT_THAT(a->current_messages, ElementsAre(kMsg, kMsg, kMsg));
  // Three entries for each client: the response asked before the call, the call itself, and the
  // response asked after it.
  EXPECT_THAT(b->current_messages, ElementsAre(kOther, kOther, kOther));
}

TEST_F(SubclassTest, AClientMaySendToItsOwnWindowWhileItHandlesAMessage) {
  HWND h = MakeWindow();
  auto a = Client("a", emrPostProcess);
  a->on_message = [&](HWND hWnd, int32_t iMsg, int32_t, int32_t) {
    // The nested send yields 1000 + kOther, as the client's 40 gives way to postprocessing. The 1
    // added here is lost in the same way when the outer dispatch finishes.
    if (iMsg == kMsg) return SendMessageA(hWnd, kOther, 0, 0) + 1;
    return 40;
  };
  MSubclass::AddMessageClient(a, h, kMsg);
  MSubclass::AddMessageClient(a, h, kOther);

  EXPECT_EQ(SendMessageA(h, kMsg, 0, 0), 1000 + kMsg);  // post-processing: the previous answer
  const std::string O = std::to_string(kOther);
  EXPECT_THAT(log, ElementsAre("a:" + M, "a:" + O, "orig:" + O, "orig:" + M));
}

TEST_F(SubclassTest, AClientDetachingDuringTheDispatchLeavesAnEmptySlot) {
  HWND h = MakeWindow();
  auto a = Client("a"), b = Client("b");
  a->on_message = [&](HWND hWnd, int32_t iMsg, int32_t, int32_t) {
    // Removal shifts b from slot 2 to slot 1 while the dispatcher, which fixed its count at 2, is
    // still working on slot 1.
    MSubclass::RemoveMessageClient(a.get(), hWnd, iMsg);
    return 1;
  };
  b->result = 2;
  MSubclass::AddMessageClient(a, h, kMsg);
  MSubclass::AddMessageClient(b, h, kMsg);

  // b moved to slot 1, so slot 2 is missing: the previous procedure
  // answers for it.
  EXPECT_EQ(SendMessageA(h, kMsg, 0, 0), 1000 + kMsg);
  // b misses this message altogether. From the next one on the count is 1 and b is found in slot
  // 1.
  EXPECT_THAT(log, ElementsAre("a:" + M, "orig:" + M));
  log.clear();
  EXPECT_EQ(SendMessageA(h, kMsg, 0, 0), 2);
  EXPECT_THAT(log, ElementsAre("b:" + M));
}

}  // namespace
}  // namespace subclass
