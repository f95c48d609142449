/*
 * Tests showing, enabling, point lookup and posted clicks on windows made by the fixture, whose
 * procedure records the messages they get. Expectations cover return values, recorded messages and
 * the session's drawn count, which stands for changes of the screen. Posted clicks need
 * PumpMessages before they can be seen, while messages that are sent arrive at once.
 */
#include "platform/win32/visibility.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/win32/message_queue.h"
#include "platform/win32/painting.h"
#include "platform/win32/packing.h"
#include "platform/win32/test_fixture.h"

namespace win32 {
namespace {

class VisibilityTest : public Win32Test {
 protected:
  // Windows from MakeWindow start hidden, so they must be shown before they can be found by a
  // point.
  HWND Shown(HWND parent, LONG x, LONG y, LONG w, LONG h) {
    HWND hwnd = MakeWindow(parent, x, y, w, h);
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
  }
};

// What the screen shows changes, with nothing painted, when a top-level
// window is hidden, moved or destroyed: a front end must compose it again.
TEST_F(VisibilityTest, TopLevelWindowsLeavingOrMovingCountAsScreenChanges) {
  HWND top = Shown(HWND{}, 10, 10, 100, 80);
  HWND other = Shown(HWND{}, 20, 20, 50, 50);
  HWND child = Shown(top, 0, 0, 20, 20);
  // Pending painting is done first, so that it cannot be mistaken for a change later.
  PaintPendingWindows();
  // Each call compares with the count at the call before and then moves the mark, so an
  // expectation covers only the steps since the last one.
  auto changed = [mark = Current().drawn()]() mutable {
    const uint64_t now = Current().drawn();
    return std::exchange(mark, now) != now;
  };
  ShowWindow(child, SW_HIDE);
  EXPECT_FALSE(changed());  // its parent paints there, which counts then
  // With no repaint asked for, the change can come only from the move itself; the same move again
  // changes nothing.
  MoveWindow(top, 30, 10, 100, 80, 0);
  EXPECT_TRUE(changed());
  MoveWindow(top, 30, 10, 100, 80, 0);
  EXPECT_FALSE(changed());
  ShowWindow(top, SW_HIDE);
  EXPECT_TRUE(changed());
  DestroyWindow(top);  // already hidden
  EXPECT_FALSE(changed());
  DestroyWindow(other);
  EXPECT_TRUE(changed());
}

TEST_F(VisibilityTest, ShowingAndEnablingReportTheOldStateAndNotifyOnChange) {
  HWND w = MakeWindow();
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(ShowWindow(w, SW_SHOW), 0);
  EXPECT_EQ(ShowWindow(w, SW_SHOW), 1);
  EXPECT_TRUE(IsWindowVisible(w));
  HWND child = MakeWindow(w);
  ShowWindow(child, SW_SHOW);
  ShowWindow(w, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));  // a hidden parent hides it
  // Three changes: w shown, child shown, w hidden. The repeated show sends nothing, and neither
  // does the child when its parent is hidden.
  EXPECT_EQ(Only(WM_SHOWWINDOW).size(), 3u);

  SetFocus(child);
  EXPECT_EQ(EnableWindow(child, 0), 0);
  EXPECT_EQ(EnableWindow(child, 0), 1);
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_EQ(GetFocus(), HWND{});  // a disabled window loses the focus
  // The second call found the window disabled already and sent nothing.
  EXPECT_EQ(Only(WM_ENABLE).size(), 1u);
  EXPECT_EQ(ShowWindow(HWND{0x7777}, SW_SHOW), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(VisibilityTest, APointFindsTheDeepestVisibleWindowTheLaterSiblingOnTop) {
  HWND top = Shown(HWND{}, 100, 100, 200, 200);
  HWND under = Shown(top, 10, 10, 100, 100);
  HWND over = Shown(top, 50, 50, 100, 100);
  HWND inner = Shown(under, 5, 5, 20, 20);
  // It would cover 250 to 299 across and 100 to 149 down, so the point (260, 110) must fall
  // through to `top`.
  MakeWindow(top, 150, 0, 50, 50);  // never shown
  // On the screen `under` starts at 110, `inner` at 115 and `over` at 150. So 112 is in `under`
  // alone, 120 in `inner`, and 160 in both siblings, where the later one wins.
  struct Case {
    POINT point;
    HWND expected;
  } cases[] = {
      {{112, 112}, under}, {{120, 120}, inner}, {{160, 160}, over}, {{290, 290}, top},
      {{260, 10 + 100}, top}, {{99, 99}, HWND{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(WindowFromPoint(c.point), c.expected);
  }
}

TEST_F(VisibilityTest, AClickIsPostedInClientCoordinatesUnlessTheWindowTakesNoInput) {
  HWND top = Shown(HWND{}, 100, 100, 200, 200);
  HWND child = Shown(top, 10, 20, 50, 50);
  // The child's corner is at 110, 120 on the screen, so this point is 5, 5 in its client area.
  EXPECT_TRUE(ClickAt({115, 125}));
  PumpMessages();
  ASSERT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Only(WM_LBUTTONDOWN)[0], (Received{child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)}));
  EXPECT_EQ(Only(WM_LBUTTONUP)[0], (Received{child, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)}));
  // Disabling the parent is enough to keep clicks from the child.
  EnableWindow(top, 0);
  received.clear();
  EXPECT_FALSE(ClickAt({115, 125}));
  // This point lies over no window at all.
  EXPECT_FALSE(ClickAt({5, 5}));
  PumpMessages();
  EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
}

}  // namespace
}  // namespace win32
