/*
 * Drives windows through the public calls and compares the exact messages their procedures
 * receive, in order. Windows from the fixture's MakeWindow log what reaches them in `received`, so
 * tests that set up focus, timers or children clear that list before the step they check. Tests
 * that need a procedure of their own pass one to the new window or swap it in with SetWindowLongA.
 * Handles are kept after their windows are destroyed, to show that later calls refuse them.
 */
#include "platform/win32/window_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/keyboard.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/packing.h"
#include "platform/win32/properties.h"
#include "platform/win32/test_fixture.h"
#include "platform/win32/timers.h"
#include "platform/win32/visibility.h"

namespace win32 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Runs a table of bad handles against a table of calls, so a new call that takes a window needs
// just one more row. The match on `received` at the end proves that the refused calls reached no
// procedure: it holds nothing but the two messages from destroying `gone` at the start.
TEST_F(Win32Test, HandlesThatNameNoWindowAreRefused) {
  HWND gone = MakeWindow();
  DestroyWindow(gone);
  // A handle that was really given out, but for a hook: the calls must refuse it because it names
  // no window, not because its number is unknown.
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, [](int32_t, WPARAM, LPARAM) { return 0; }, 0, GetCurrentThreadId());
  struct Handle {
    const char* name;
    HWND hwnd;
  } handles[] = {{"none", HWND{}}, {"destroyed", gone}, {"never made", HWND{0x7777}},
                 {"a hook handle", HWND{HandleValue(hook)}}};
  struct Call {
    const char* name;
    std::function<int32_t(HWND)> call;
  } calls[] = {
      {"IsWindow", [](HWND h) { return IsWindow(h); }},
      {"DestroyWindow", [](HWND h) { return DestroyWindow(h); }},
      {"GetParent", [](HWND h) { return HandleValue(GetParent(h)); }},
      {"GetWindowLongA", [](HWND h) { return GetWindowLongA(h, GWL_WNDPROC); }},
      {"SetWindowLongA", [](HWND h) { return SetWindowLongA(h, GWL_USERDATA, 5); }},
      {"SendMessageA", [](HWND h) { return SendMessageA(h, WM_USER, 0, 0); }},
      {"SetPropA", [](HWND h) { return SetPropA(h, "x", 1); }},
      {"GetPropA", [](HWND h) { return GetPropA(h, "x"); }},
      {"RemovePropA", [](HWND h) { return RemovePropA(h, "x"); }},
      {"GetWindowThreadProcessId", [](HWND h) { return static_cast<int32_t>(GetWindowThreadProcessId(h, nullptr)); }},
      {"ClientToScreen", [](HWND h) { POINT p; return ClientToScreen(h, &p); }},
      {"ScreenToClient", [](HWND h) { POINT p; return ScreenToClient(h, &p); }},
      {"GetWindowRect", [](HWND h) { RECT r; return GetWindowRect(h, &r); }},
      {"GetClientRect", [](HWND h) { RECT r; return GetClientRect(h, &r); }},
      {"MoveWindow", [](HWND h) { return MoveWindow(h, 0, 0, 1, 1, 1); }},
      {"SetActiveWindow", [](HWND h) { return HandleValue(SetActiveWindow(h)); }},
  };
  for (const Handle& handle : handles) {
    for (const Call& call : calls) {
      SCOPED_TRACE(std::string(handle.name) + " " + call.name);
      // Cleared for each pair, or the error left by the previous call would pass for this one's.
      SetLastError(0);
      EXPECT_EQ(call.call(handle.hwnd), 0);
      // The 0 from IsWindow is an answer and not a failure, so its last error is left unchecked.
      if (std::string(call.name) != "IsWindow") {
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
      }
    }
    EXPECT_EQ(PostMessageA(handle.hwnd, WM_USER, 0, 0), handle.hwnd == HWND{} ? 1 : 0);  // 0 posts to the thread
    if (handle.hwnd != HWND{}) {
      EXPECT_EQ(SetTimer(handle.hwnd, 1, 100), 0);
    }
  }
  EXPECT_THAT(received, ElementsAre(Received{gone, WM_DESTROY, 0, 0}, Received{gone, WM_NCDESTROY, 0, 0}));
}

// Subclassing as a program does it: keep the old address, install a new procedure and forward to
// the old one with CallWindowProcA. The refused calls that follow must leave the replacement
// installed.
TEST_F(Win32Test, SetWindowLongReplacesTheProcedureAndReturnsThePreviousOne) {
  HWND h = MakeWindow(HWND{}, 0, 0, 10, 10, 7);
  LONG original = GetWindowLongA(h, GWL_WNDPROC);
  LONG replacement = AddressOf([&](HWND hwnd, LONG msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(original, hwnd, msg, wParam, lParam) * 10;
  });
  EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, replacement), original);
  // The window made with reply 7 answers 7 through the original procedure, and the replacement
  // multiplies it: 7 * 10 = 70. The original still sees the message once, with its parameters
  // unchanged.
  EXPECT_EQ(SendMessageA(h, WM_USER, 1, 2), 70);
  EXPECT_THAT(received, ElementsAre(Received{h, WM_USER, 1, 2}));

  // Refused: an address that names no procedure, an unknown index.
  EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, 0x1234), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SetWindowLongA(h, -99, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), replacement);
  EXPECT_EQ(CallWindowProcA(0x1234, h, WM_USER, 0, 0), 0);

  // Another process's procedure cannot be replaced; its other longs can.
  WindowSpec window_spec;
  // Any id other than the current one makes the window external; adding 4 guarantees a different
  // one.
  window_spec.process_id = GetCurrentProcessId() + 4;
  window_spec.thread_id = 0x999;
  HWND external = NewWindow(window_spec);
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(external, &pid), 0x999u);
  EXPECT_EQ(pid, GetCurrentProcessId() + 4);
  EXPECT_EQ(SetWindowLongA(external, GWL_WNDPROC, replacement), 0);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DestroyWindow(external), 0);  // nor can it be destroyed from here
}

// A procedure must stay alive until its running calls return, even when the window no longer
// points to it. Here three nested calls of the same closure are on the stack when the innermost
// one replaces it.
TEST_F(Win32Test, AProcedureReplacedWhileItRunsFinishesItsCall) {
  HWND h = MakeWindow();
  int depth = 0;
  LONG self = 0;
  self = AddressOf([&](HWND hwnd, LONG msg, WPARAM wParam, LPARAM) -> LRESULT {
    if (msg != WM_USER) return 0;
    ++depth;
    // Sends to itself, then replaces itself: the running call goes on.
    LRESULT inner = wParam > 0 ? SendMessageA(hwnd, WM_USER, wParam - 1, 0) : 100;
    // Comes after the nested send on purpose: replaced earlier, the inner message would go to the
    // new procedure and answer -1 instead of counting down.
    SetWindowLongA(hwnd, GWL_WNDPROC, AddressOf(WindowProcedure([](HWND, LONG, WPARAM, LPARAM) { return -1; })));
    return inner + 1;
  });
  SetWindowLongA(h, GWL_WNDPROC, self);
  // wParam goes 2, 1, 0. The innermost call starts from 100 and returns 101, the next 102 and the
  // outermost 103, which makes a depth of 3.
  EXPECT_EQ(SendMessageA(h, WM_USER, 2, 0), 103);
  EXPECT_EQ(depth, 3);
  EXPECT_EQ(SendMessageA(h, WM_USER, 2, 0), -1);
}

// WM_DESTROY travels from the parent down while the whole tree still exists, and WM_NCDESTROY
// comes back from the deepest child up. The grandchild holds the focus, yet no WM_KILLFOCUS is
// expected; focus and active window are simply empty afterwards.
TEST_F(Win32Test, DestroyingAWindowDestroysItsChildrenAndForgetsIt) {
  HWND top = MakeWindow();
  HWND child = MakeWindow(top);
  HWND grandchild = MakeWindow(child);
  SetFocus(grandchild);
  SetTimer(child, 1, 10);
  PostMessageA(child, WM_USER, 0, 0);
  // Drops the messages that SetFocus caused, so the list below holds the destruction alone.
  received.clear();

  EXPECT_EQ(DestroyWindow(top), 1);
  EXPECT_THAT(received, ElementsAre(Received{top, WM_DESTROY, 0, 0}, Received{child, WM_DESTROY, 0, 0},
                                    Received{grandchild, WM_DESTROY, 0, 0},
                                    Received{grandchild, WM_NCDESTROY, 0, 0},
                                    Received{child, WM_NCDESTROY, 0, 0}, Received{top, WM_NCDESTROY, 0, 0}));
  for (HWND h : {top, child, grandchild}) EXPECT_EQ(IsWindow(h), 0);
  EXPECT_EQ(GetFocus(), HWND{});
  EXPECT_EQ(GetActiveWindow(), HWND{});

  received.clear();
  // Far past the timer's interval of 10, so a timer that had survived its window would fire in the
  // pump.
  context.clock().Advance(1000);
  PumpMessages();  // the posted message and the timer went with the window
  EXPECT_THAT(received, IsEmpty());
}

// The inner DestroyWindow returns 0 while the outer one is under way, which stops the recursion:
// one WM_DESTROY is delivered and the outer call still succeeds.
TEST_F(Win32Test, AWindowDestroyedFromItsOwnDestroyMessageIsDestroyedOnce) {
  WindowSpec window_spec;
  int destroys = 0;
  window_spec.proc = [&](HWND h, LONG msg, WPARAM, LPARAM) {
    if (msg == WM_DESTROY) {
      ++destroys;
      EXPECT_EQ(IsWindow(h), 1);  // still a window while it hears WM_DESTROY
      EXPECT_EQ(DestroyWindow(h), 0);
    }
    return 0;
  };
  HWND h = NewWindow(window_spec);
  EXPECT_EQ(DestroyWindow(h), 1);
  EXPECT_EQ(destroys, 1);
}

TEST_F(Win32Test, AWindowThatRefusesCreationIsNotMade) {
  WindowSpec window_spec;
  HWND seen{};
  window_spec.proc = [&](HWND h, LONG msg, WPARAM, LPARAM) {
    // The handle is already assigned when WM_CREATE arrives. NewWindow returns 0 after a refusal,
    // so this is the test's one chance to learn it and check that the window is gone.
    if (msg == WM_CREATE) seen = h;
    return msg == WM_CREATE ? -1 : 0;
  };
  EXPECT_EQ(NewWindow(window_spec), HWND{});
  EXPECT_EQ(IsWindow(seen), 0);
  window_spec.parent = HWND{0x7777};
  EXPECT_EQ(NewWindow(window_spec), HWND{});
}

// Positions add up along the parents. The child sits at (10, 20) inside a window at (100, 200), so
// its origin on the screen is (110, 220).
TEST_F(Win32Test, ClientAndScreenCoordinates) {
  HWND top = MakeWindow(HWND{}, 100, 200, 400, 300);
  HWND child = MakeWindow(top, 10, 20, 50, 40);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetParent(top), HWND{});

  POINT p{5, 6};
  ASSERT_EQ(ClientToScreen(child, &p), 1);
  // 100 + 10 + 5 = 115 and 200 + 20 + 6 = 226. Taking the top window's origin off again leaves
  // (15, 26), the same point in the parent's coordinates.
  EXPECT_EQ(p, (POINT{115, 226}));
  ASSERT_EQ(ScreenToClient(top, &p), 1);
  EXPECT_EQ(p, (POINT{15, 26}));
  RECT r;
  GetWindowRect(child, &r);
  // Right and bottom are origin plus size: 110 + 50 = 160 and 220 + 40 = 260.
  EXPECT_EQ(r, (RECT{110, 220, 160, 260}));
  GetClientRect(child, &r);
  EXPECT_EQ(r, (RECT{0, 0, 50, 40}));

  received.clear();
  MoveWindow(child, 0, 0, 50, 40, 1);  // same size: no WM_SIZE
  MoveWindow(child, 0, 0, 70, 30, 1);
  EXPECT_THAT(received, ElementsAre(Received{child, WM_SIZE, 0, MAKELPARAM(70, 30)}));
  GetWindowRect(child, &r);
  EXPECT_EQ(r, (RECT{100, 200, 170, 230}));
}

// Each focus message names the other window in wParam: WM_KILLFOCUS the one that gains the focus,
// WM_SETFOCUS the one that lost it. SetFocus and SetActiveWindow return the previous holder.
TEST_F(Win32Test, FocusMovesWithMessagesAndMakesItsTopLevelWindowActive) {
  HWND top = MakeWindow();
  HWND a = MakeWindow(top);
  HWND b = MakeWindow(top);
  HWND other = MakeWindow();
  SetFocus(a);
  received.clear();

  EXPECT_EQ(SetFocus(b), a);
  EXPECT_THAT(received, ElementsAre(Received{a, WM_KILLFOCUS, HandleValue(b), 0},
                                    Received{b, WM_SETFOCUS, HandleValue(a), 0}));
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(GetActiveWindow(), top);

  // Activating a window also moves the focus to it, out of the window that was active.
  EXPECT_EQ(SetActiveWindow(other), top);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(GetFocus(), other);
  // A refused handle returns 0 and leaves the focus where it was.
  EXPECT_EQ(SetFocus(HWND{0x7777}), HWND{});
  EXPECT_EQ(GetFocus(), other);
}

// The application going to the background and back: the active window is
// told, and the window that had the focus gets it back.
TEST_F(Win32Test, TheApplicationDeactivatedAndActivatedGivesTheFocusBack) {
  // Forwards to DefWindowProcA because that is what hands the focus back on WM_ACTIVATE; a
  // procedure that swallowed the message would leave the focus empty.
  auto recording = [this](HWND hwnd, LONG msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg != WM_CREATE) received.push_back({hwnd, msg, wParam, lParam});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  };
  HWND top = MakeWindowWith(HWND{}, 0, 0, 200, 100, recording);
  HWND a = MakeWindowWith(top, 0, 0, 50, 50, recording);
  HWND b = MakeWindowWith(top, 50, 0, 50, 50, recording);
  // Shown first, since a hidden window does not get the focus back.
  for (HWND h : {top, a, b}) ShowWindow(h, SW_SHOW);
  SetFocus(a);
  received.clear();

  SetApplicationActive(false);
  // WM_KILLFOCUS carries 0 because no window of the session gains the focus.
  EXPECT_THAT(received, ElementsAre(Received{top, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0},
                                    Received{a, WM_KILLFOCUS, 0, 0}));
  EXPECT_EQ(GetFocus(), HWND{});
  EXPECT_EQ(GetActiveWindow(), HWND{});
  received.clear();
  SetApplicationActive(false);  // already in the background: nothing
  EXPECT_TRUE(received.empty());

  SetApplicationActive(true);
  EXPECT_THAT(received, ElementsAre(Received{top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0},
                                    Received{a, WM_SETFOCUS, 0, 0}));
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(GetActiveWindow(), top);

  // A focus window that went away meanwhile leaves the focus to the window.
  SetApplicationActive(false);
  DestroyWindow(a);
  received.clear();
  SetApplicationActive(true);
  // Compares WM_SETFOCUS alone, as the top window hears WM_ACTIVATE too.
  EXPECT_THAT(Only(WM_SETFOCUS), ElementsAre(Received{top, WM_SETFOCUS, 0, 0}));
  EXPECT_EQ(GetFocus(), top);
}

// Setting a name again in another case changes the value but keeps the first spelling and place:
// "ALPHA" turns "Alpha" from 5 to 6. An empty name is refused. Removing returns the old value, or
// 0 when the name is not set.
TEST_F(Win32Test, WindowPropertiesAreNamedValuesOfOneWindow) {
  HWND h = MakeWindow();
  HWND other = MakeWindow();
  EXPECT_EQ(SetPropA(h, "Alpha", 5), 1);
  EXPECT_EQ(SetPropA(h, "beta", -7), 1);
  EXPECT_EQ(SetPropA(h, "ALPHA", 6), 1);  // names ignore case
  EXPECT_EQ(SetPropA(h, "", 1), 0);
  EXPECT_EQ(GetPropA(h, "alpha"), 6);
  EXPECT_EQ(GetPropA(other, "alpha"), 0);
  EXPECT_EQ(GetPropA(h, "gamma"), 0);
  EXPECT_THAT(WindowProperties(h), ElementsAre(Pair("Alpha", 6), Pair("beta", -7)));
  EXPECT_EQ(RemovePropA(h, "BETA"), -7);
  EXPECT_EQ(RemovePropA(h, "beta"), 0);
  EXPECT_THAT(WindowProperties(h), ElementsAre(Pair("Alpha", 6)));
}

}  // namespace
}  // namespace win32
