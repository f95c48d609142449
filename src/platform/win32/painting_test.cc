// Painting: what is invalidated, when WM_PAINT comes, erasing, children
// clipped into their top-level window's surface, and the composed screen.
#include "platform/win32/painting.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/win32/constants.h"
#include "platform/win32/menu_tracking.h"
#include "platform/win32/menus.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/test_fixture.h"
#include "platform/win32/timers.h"
#include "platform/win32/visibility.h"

namespace win32 {
namespace {

constexpr gdi::COLORREF kRed = gdi::RGB(255, 0, 0);
constexpr gdi::COLORREF kBlue = gdi::RGB(0, 0, 255);

// Windows made by Painted write to painted in the order they paint, so a test clears the list
// before the step it measures. Showing a window already leaves a first paint pending, and a test
// that counts paints has to run that one first.
class PaintingTest : public Win32Test {
 protected:
  // A window that paints its whole client area (or, asked so, more) in one
  // colour and records the part it was given.
  HWND Painted(HWND parent, LONG x, LONG y, LONG w, LONG h, gdi::COLORREF color) {
    // The colour is captured by value because the procedure runs long after Painted has returned.
    HWND made = MakeWindowWith(parent, x, y, w, h, [this, color](HWND hwnd, LONG msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      painted.push_back({hwnd, ps.rcPaint});
      // Far larger than the windows here and starting at negative coordinates, so only the
      // clipping of the DC keeps the colour inside the window. A clipping error then shows up as a
      // wrong pixel in the parent or a sibling.
      RECT everything{-1000, -1000, 1000, 1000};
      HBRUSH brush = gdi::CreateSolidBrush(color);
      gdi::FillRect(dc, &everything, brush);
      gdi::DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    });
    ShowWindow(made, SW_SHOW);
    return made;
  }

  struct Paint {
    HWND hwnd;
    RECT part;
    friend bool operator==(const Paint&, const Paint&) = default;
  };
  std::vector<Paint> painted;
};

TEST_F(PaintingTest, InvalidatedPartsAddUpUntilPainted) {
  HWND w = MakeWindow();
  RECT update;
  EXPECT_FALSE(GetUpdateRect(w, &update, 0));
  EXPECT_EQ(update, RECT{});
  // The union of the two is {10, 5, 200, 20}. The client area ends at x = 100, which cuts the
  // right edge to 100.
  RECT a{10, 10, 20, 20}, b{30, 5, 200, 15};
  InvalidateRect(w, &a, 0);
  InvalidateRect(w, &b, 0);
  EXPECT_TRUE(GetUpdateRect(w, &update, 0));
  EXPECT_EQ(update, (RECT{10, 5, 100, 20})) << "the union, clipped to the client area";
  // This rectangle misses the client area altogether, so it must leave the pending part as it is.
  // Joined without clipping, it would stretch the bottom from 20 to the client's edge.
  RECT outside{200, 200, 300, 300};
  InvalidateRect(w, &outside, 0);
  GetUpdateRect(w, &update, 0);
  EXPECT_EQ(update, (RECT{10, 5, 100, 20}));
  ValidateRect(w, nullptr);
  EXPECT_FALSE(GetUpdateRect(w, &update, 0));

  EXPECT_FALSE(InvalidateRect(HWND{12345}, nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(PaintingTest, AChildPaintsWhereverItsParentWillAsPartsGrowTogether) {
  HWND parent = Painted(HWND{}, 0, 0, 100, 100, kRed);
  HWND between = Painted(parent, 40, 40, 20, 20, kBlue);
  // Two corners invalidated: the parent's one rectangle spans the child
  // between them, so the child must paint over the parent there again.
  RECT a{0, 0, 10, 10}, b{90, 90, 100, 100};
  InvalidateRect(parent, &a, 0);
  InvalidateRect(parent, &b, 0);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(between, &update, 0));
  // The update rectangle is in the child's own coordinates: the parent's part covers 40 .. 60 both
  // ways, which is 0 .. 20 here.
  EXPECT_EQ(update, (RECT{0, 0, 20, 20}));
  // No messages are pumped before this, so taking the picture has to run the pending paints
  // itself, parent first and child over it.
  std::shared_ptr<gdi::Surface> picture = PictureOfWindow(parent);
  EXPECT_EQ(picture->GetColor(50, 50), kBlue);
}

TEST_F(PaintingTest, PaintComesAfterPostedMessagesAndBeforeTimers) {
  HWND w = MakeWindow();
  ShowWindow(w, SW_SHOW);
  // Clears what showing the window queued, so that just the three messages made below are waiting.
  PumpMessages();
  SetTimer(w, 7, 10, 0);
  // The test clock moves only when told to, and 10 ms makes the timer due at once. The timer is
  // ready first, the invalidation second and the post last, so the expected order cannot come from
  // the order of the calls.
  context.clock().Advance(10);
  InvalidateRect(w, nullptr, 0);
  PostMessageA(w, WM_USER, 1, 0);
  MSG msg;
  std::vector<LONG> order;
  // The bound of three ends the loop even if WM_PAINT were to come again and again for a part that
  // is still invalid.
  for (int i = 0; i < 3 && PeekMessageA(&msg, HWND{}, 0, 0, PM_REMOVE); ++i) {
    order.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(order, (std::vector<LONG>{WM_USER, WM_PAINT, WM_TIMER}));
  // The recording procedure neither painted nor validated: it is not asked again.
  EXPECT_FALSE(PeekMessageA(&msg, HWND{}, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(PaintingTest, BeginPaintErasesWhenAskedAndValidates) {
  WindowSpec spec;
  spec.width = 40;
  spec.height = 30;
  spec.background = gdi::GetSysColorBrush(gdi::COLOR_BTNFACE);
  spec.style = WS_VISIBLE;
  std::vector<BOOL> erase_left;
  spec.proc = [&](HWND hwnd, LONG msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    // The procedure draws nothing itself, so the face colour found at (5, 5) below can only come
    // from the erasing.
    BeginPaint(hwnd, &ps);
    erase_left.push_back(ps.fErase);
    EndPaint(hwnd, &ps);
    return 0;
  };
  HWND w = NewWindow(spec);
  InvalidateRect(w, nullptr, 1);
  EXPECT_EQ(PumpMessages(), 1);
  EXPECT_EQ(PictureOfWindow(w)->GetColor(5, 5), gdi::GetSysColor(gdi::COLOR_BTNFACE));
  // The second round does not ask for erasing. fErase is 0 both times, first because the brush has
  // done the erasing and then because none was wanted.
  InvalidateRect(w, nullptr, 0);
  PumpMessages();
  // A window without a background brush leaves the erasing to its painting.
  HWND plain = MakeWindow(HWND{}, 0, 0, 40, 30);
  EXPECT_EQ(DefWindowProcA(plain, WM_ERASEBKGND, WParamFromHdc(GetDC(plain)), 0), 0);
  EXPECT_EQ(erase_left, (std::vector<BOOL>{0, 0}));
  EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(PaintingTest, ChildrenPaintIntoTheirTopLevelSurfaceClipped) {
  // On the screen the child starts at (120, 60) and ends before (160, 90). The grandchild starts
  // at 100 + 20 + 30 = 150 and 50 + 10 + 20 = 80, which leaves 10 by 10 of its 40 by 40 inside the
  // child.
  HWND top = Painted(HWND{}, 100, 50, 80, 60, kRed);
  HWND child = Painted(top, 20, 10, 40, 30, kBlue);
  HWND grandchild = Painted(child, 30, 20, 40, 40, gdi::RGB(0, 255, 0));  // mostly outside its parent
  EXPECT_EQ(PaintPendingWindows(), 3) << "each was shown";
  painted.clear();
  InvalidateRect(top, nullptr, 1);
  EXPECT_EQ(PaintPendingWindows(), 3);
  EXPECT_EQ(painted, (std::vector<Paint>{{top, {0, 0, 80, 60}}, {child, {0, 0, 40, 30}}, {grandchild, {0, 0, 10, 10}}}))
      << "a parent's invalidation reaches the children it covers, parents paint first";
  std::shared_ptr<gdi::Surface> screen = ComposeScreen();
  // One pixel up and left of the window's corner, so still the desktop.
  EXPECT_EQ(screen->GetColor(99, 49), gdi::GetSysColor(gdi::COLOR_BACKGROUND));
  EXPECT_EQ(screen->GetColor(100, 50), kRed);
  EXPECT_EQ(screen->GetColor(120, 60), kBlue);
  EXPECT_EQ(screen->GetColor(150, 80), gdi::RGB(0, 255, 0));
  // The last pixel of the grandchild's visible part. The next one on the diagonal, (160, 90), is
  // past the child's right and bottom edges and shows the top window.
  EXPECT_EQ(screen->GetColor(159, 89), gdi::RGB(0, 255, 0));
  EXPECT_EQ(screen->GetColor(160, 90), kRed) << "the grandchild is clipped to its parent";
  EXPECT_EQ(screen->GetColor(165, 95), kRed);
  // The picture of a child has its origin at the child's corner. Taken from the top-level
  // surface's corner, this pixel would be red.
  EXPECT_EQ(PictureOfWindow(child)->GetColor(0, 0), kBlue);

  // Moving the child repaints it and the parent where it was.
  painted.clear();
  // The child now covers (100, 50) to (140, 80) on the screen. Its old corner at (159, 89) is
  // uncovered and must turn red again, and the grandchild moves and repaints with it.
  MoveWindow(child, 0, 0, 40, 30, 1);
  EXPECT_EQ(PaintPendingWindows(), 3);
  screen = ComposeScreen();
  EXPECT_EQ(screen->GetColor(159, 89), kRed);
  EXPECT_EQ(screen->GetColor(100, 50), kBlue);
  // So does destroying it.
  DestroyWindow(child);
  screen = ComposeScreen();
  EXPECT_EQ(screen->GetColor(100, 50), kRed);
}

TEST_F(PaintingTest, OnlyVisibleWindowsPaintAndShow) {
  HWND top = Painted(HWND{}, 0, 0, 60, 40, kRed);
  HWND child = Painted(top, 10, 10, 20, 20, kBlue);
  ShowWindow(child, SW_HIDE);
  painted.clear();
  std::shared_ptr<gdi::Surface> screen = ComposeScreen();
  EXPECT_EQ(painted, (std::vector<Paint>{{top, {0, 0, 60, 40}}})) << "hiding it repainted its place, not it";
  EXPECT_EQ(screen->GetColor(15, 15), kRed);
  InvalidateRect(top, nullptr, 0);
  // The hidden child lies inside the invalidated area but is not counted.
  EXPECT_EQ(PaintPendingWindows(), 1);
  ShowWindow(child, SW_SHOW);
  EXPECT_EQ(ComposeScreen()->GetColor(15, 15), kBlue);
  // The child keeps its own shown state here, yet goes from the screen with its parent.
  ShowWindow(top, SW_HIDE);
  EXPECT_EQ(ComposeScreen()->GetColor(15, 15), gdi::GetSysColor(gdi::COLOR_BACKGROUND));
}

TEST_F(PaintingTest, AnOpenMenuLiesOverTheWindowsOnTheScreen) {
  HWND owner = Painted(HWND{}, 0, 0, 200, 150, kRed);
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, 1, "Open");
  std::shared_ptr<gdi::Surface> with_menu;
  RECT at;
  // TrackPopupMenu returns only after the menu has closed, so the screen is composed from a driver
  // step that runs while it is open. The step has to be queued before the key that closes the
  // menu.
  context.scripted_menu_driver().Then([&] {
    at = context.menus().tracker->open()[0].rect;
    with_menu = ComposeScreen();
  });
  context.scripted_menu_driver().Script("esc");
  TrackPopupMenu(m, TPM_RETURNCMD, 20, 30, 0, owner, nullptr);
  // Stops here if the driver step never ran, as the lines below dereference the picture.
  ASSERT_TRUE(with_menu);
  EXPECT_EQ(at.left, 20);
  EXPECT_EQ(with_menu->GetColor(at.left + 5, at.top + 5), gdi::GetSysColor(gdi::COLOR_MENU));
  EXPECT_EQ(with_menu->GetColor(at.right + 2, at.top + 5), kRed);
  EXPECT_EQ(ComposeScreen()->GetColor(at.left + 5, at.top + 5), kRed) << "closed, it is gone";
  DestroyMenu(m);
}

TEST_F(PaintingTest, AWindowOutsideWmPaintDrawsThroughGetDc) {
  HWND top = MakeWindow(HWND{}, 0, 0, 30, 20);
  ShowWindow(top, SW_SHOW);
  // Composing the screen may still send this window a WM_PAINT, but the recording procedure draws
  // nothing and there is no background brush, so the fill stays.
  HDC dc = GetDC(top);
  RECT r{0, 0, 30, 20};
  gdi::FillRect(dc, &r, gdi::GetSysColorBrush(gdi::COLOR_HIGHLIGHT));
  EXPECT_EQ(ReleaseDC(top, dc), 1);
  // The last pixel of the 30 by 20 client area, which shows that the fill reached the far corner.
  EXPECT_EQ(ComposeScreen()->GetColor(29, 19), gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
  EXPECT_EQ(GetDC(HWND{999}), HDC());
  EXPECT_EQ(PictureOfWindow(HWND{999}), nullptr);
}

}  // namespace
}  // namespace win32
