#include "platform/win32/message_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/win32/test_fixture.h"
#include "platform/win32/timers.h"

namespace win32 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(Win32Test, PostedMessagesWaitForThePumpInOrder) {
  HWND a = MakeWindow();
  HWND b = MakeWindow();
  PostMessageA(a, WM_USER, 1, 0);
  PostMessageA(b, WM_USER, 2, 0);
  PostMessageA(a, WM_USER + 1, 3, 0);
  EXPECT_THAT(received, IsEmpty());

  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE));  // filtered by window, left in place
  EXPECT_EQ(msg.wParam, 2);
  ASSERT_TRUE(PeekMessageA(&msg, HWND{}, WM_USER + 1, WM_USER + 1, PM_REMOVE));  // by range
  EXPECT_EQ(msg.wParam, 3);
  EXPECT_FALSE(PeekMessageA(&msg, HWND{}, WM_USER + 1, WM_USER + 1, PM_REMOVE));

  EXPECT_EQ(PumpMessages(), 2);
  EXPECT_THAT(received, ElementsAre(Received{a, WM_USER, 1, 0}, Received{b, WM_USER, 2, 0}));
}

TEST_F(Win32Test, AModalLoopRunsOnDriverInputUntilQuit) {
  // The loop of a modal window: a timer ticks each time the person "waits",
  // and the third tick ends the loop.
  int ticks = 0;
  WindowSpec window_spec;
  window_spec.proc = [&](HWND, LONG m, WPARAM, LPARAM) {
    if (m == WM_TIMER && ++ticks == 3) PostQuitMessage(42);
    return 0;
  };
  HWND h = NewWindow(window_spec);
  SetTimer(h, 9, 30);
  context.scripted_driver().OnWait([&] {
    context.clock().Advance(30);
    return true;
  });

  MSG msg;
  BOOL got;
  while ((got = GetMessageA(&msg, HWND{}, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(got, 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 42);
  EXPECT_EQ(ticks, 3);

  // With no input to come, the wait ends instead of hanging.
  context.scripted_driver().OnWait(nullptr);
  KillTimer(h, 9);
  EXPECT_EQ(GetMessageA(&msg, HWND{}, 0, 0), -1);
}

TEST_F(Win32Test, TimersFireOnTheTestClockAndCoalesce) {
  HWND h = MakeWindow();
  EXPECT_EQ(SetTimer(h, 5, 30), 5);
  EXPECT_EQ(PumpMessages(), 0);
  context.clock().Advance(29);
  EXPECT_EQ(PumpMessages(), 0);
  context.clock().Advance(1);
  EXPECT_EQ(PumpMessages(), 1);
  EXPECT_THAT(Only(WM_TIMER), ElementsAre(Received{h, WM_TIMER, 5, 0}));

  context.clock().Advance(95);  // three intervals: one message
  EXPECT_EQ(PumpMessages(), 1);
  context.clock().Advance(29);
  EXPECT_EQ(PumpMessages(), 0);  // next due 30 ms after the last delivery
  context.clock().Advance(1);
  EXPECT_EQ(PumpMessages(), 1);

  EXPECT_EQ(KillTimer(h, 5), 1);
  EXPECT_EQ(KillTimer(h, 5), 0);
  context.clock().Advance(1000);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(Only(WM_TIMER).size(), 3u);
}

TEST_F(Win32Test, ATimerWithAProcedureCallsIt) {
  std::vector<Received> calls;
  LONG proc = AddressOf([&](HWND hwnd, LONG m, WPARAM id, LPARAM time) {
    calls.push_back({hwnd, m, id, time});
    return 0;
  });
  WPARAM id = SetTimer(HWND{}, 0, 50, proc);
  EXPECT_NE(id, 0);
  EXPECT_NE(SetTimer(HWND{}, 0, 50, proc), id);  // each thread timer gets its own id
  context.clock().Advance(50);
  PumpMessages();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (Received{HWND{}, WM_TIMER, id, static_cast<LPARAM>(GetTickCount())}));
}

}  // namespace
}  // namespace win32
