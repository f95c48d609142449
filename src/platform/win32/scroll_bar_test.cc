// The scroll bar: what a press means along it, where the thumb goes for a
// position and back for a drag, and how it is drawn.
#include "platform/win32/scroll_bar.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_support.h"
#include "platform/session/test_environment.h"
#include "platform/win32/packing.h"
#include "platform/win32/test_fixture.h"

namespace win32 {
namespace {

// 16 pixels wide, arrows of 16, a track of 84: positions 1 .. 100 with a
// page of 10 give a thumb of 8 that travels 76 pixels over positions 1 .. 91.
VerticalScrollBar Bar(int32_t pos) {
  VerticalScrollBar bar;
  bar.Place({0, 0, 16, 116});
  bar.SetRange(1, 100, 10);
  bar.SetPos(pos);
  return bar;
}

TEST(VerticalScrollBar, APressMeansTheCodeOfThePartUnderIt) {
  const VerticalScrollBar bar = Bar(46);  // thumb at 16 + 76 * 45 / 90 = 54 .. 62
  struct Case {
    int32_t x, y, code;
  } cases[] = {{8, 0, SB_LINEUP},     {8, 15, SB_LINEUP},    {8, 16, SB_PAGEUP},     {8, 53, SB_PAGEUP},
               {8, 54, SB_THUMBTRACK}, {8, 61, SB_THUMBTRACK}, {8, 62, SB_PAGEDOWN}, {8, 99, SB_PAGEDOWN},
               {8, 100, SB_LINEDOWN}, {8, 115, SB_LINEDOWN}, {16, 50, -1},          {8, 116, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(bar.HitTest(c.x, c.y), c.code);
  }
}

TEST(VerticalScrollBar, ThePositionStaysInsideTheRangeLessThePage) {
  EXPECT_EQ(Bar(500).pos(), 91);
  EXPECT_EQ(Bar(-3).pos(), 1);
  VerticalScrollBar bar = Bar(91);
  bar.SetRange(1, 50, 10);  // shorter content pulls the position back
  EXPECT_EQ(bar.pos(), 41);
  bar.SetRange(1, 5, 10);  // everything fits: one position
  EXPECT_EQ(bar.pos(), 1);
  EXPECT_EQ(bar.max_pos(), 1);
}

TEST(VerticalScrollBar, DraggingTheThumbFollowsThePointer) {
  VerticalScrollBar bar = Bar(1);
  bar.BeginDrag(20);
  EXPECT_TRUE(bar.dragging());
  EXPECT_EQ(bar.DragPos(20), 1);
  EXPECT_EQ(bar.DragPos(20 + 38), 46);  // half the travel, half the positions
  EXPECT_EQ(bar.DragPos(20 + 76), 91);
  EXPECT_EQ(bar.DragPos(500), 91);
  EXPECT_EQ(bar.DragPos(-500), 1);
}

// The owner hears what the person does with the bar as WM_VSCROLL.
TEST_F(Win32Test, AScrollBarTellsItsOwnerWhatThePressesMean) {
  HWND owner = MakeWindow(HWND{}, 0, 0, 16, 116);
  auto scrolls = [&] {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Received& r : Only(WM_VSCROLL)) out.emplace_back(LOWORD(r.wParam), SignedHiWord(r.wParam));
    received.clear();
    return out;
  };
  using Codes = std::vector<std::pair<int32_t, int32_t>>;
  VerticalScrollBar bar = Bar(46);  // thumb at 54 .. 62
  EXPECT_FALSE(bar.ButtonDown(owner, 20, 50));  // beside the bar
  EXPECT_FALSE(bar.ButtonUp(owner));
  EXPECT_EQ(scrolls(), Codes{});

  EXPECT_TRUE(bar.ButtonDown(owner, 8, 5));
  EXPECT_TRUE(bar.ButtonUp(owner));
  EXPECT_EQ(scrolls(), (Codes{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_TRUE(bar.ButtonDown(owner, 8, 90));
  EXPECT_TRUE(bar.ButtonUp(owner));
  EXPECT_EQ(scrolls(), (Codes{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));

  // The thumb grabbed and moved half the travel down: 45 positions on.
  EXPECT_TRUE(bar.ButtonDown(owner, 8, 58));
  EXPECT_TRUE(bar.MouseMove(owner, 8, 58 + 38));
  bar.SetPos(91);  // the owner scrolls as told
  EXPECT_TRUE(bar.ButtonUp(owner));
  EXPECT_FALSE(bar.MouseMove(owner, 8, 100));  // released: moves are the owner's again
  EXPECT_EQ(scrolls(), (Codes{{SB_THUMBTRACK, 91}, {SB_THUMBPOSITION, 91}, {SB_ENDSCROLL, 0}}));
}

// Held down, an arrow repeats after a delay and then quickly, while the
// pointer stays on it; the track repeats until the thumb reaches the pointer.
TEST_F(Win32Test, AHeldPressRepeatsWhileThePointerStaysOnThePart) {
  VerticalScrollBar bar = Bar(46);
  std::vector<int32_t> codes;
  HWND owner = MakeWindowWith(HWND{}, 0, 0, 16, 116, [&](HWND h, LONG msg, WPARAM wParam, LPARAM) -> LRESULT {
    if (msg == WM_VSCROLL && LOWORD(wParam) != SB_ENDSCROLL) {
      codes.push_back(LOWORD(wParam));
      const int32_t step = LOWORD(wParam) == SB_PAGEDOWN ? 10 : LOWORD(wParam) == SB_LINEDOWN ? 1 : 0;
      bar.SetPos(bar.pos() + step);  // the owner scrolls as told
    }
    if (msg == WM_TIMER) bar.Timer(h, wParam);
    return 0;
  });
  auto wait = [&](DWORD ms) {
    context.clock().Advance(ms);
    MSG m;
    while (PeekMessageA(&m, HWND{}, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  };
  using Codes = std::vector<int32_t>;
  bar.ButtonDown(owner, 8, 110);  // the down arrow
  wait(VerticalScrollBar::kRepeatDelay - 1);
  EXPECT_EQ(codes, Codes{SB_LINEDOWN});
  wait(1);
  wait(VerticalScrollBar::kRepeatInterval);
  EXPECT_EQ(codes, (Codes{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
  bar.MouseMove(owner, 30, 110);  // off the bar: no more, until it comes back
  wait(VerticalScrollBar::kRepeatInterval);
  EXPECT_EQ(codes.size(), 3u);
  bar.MouseMove(owner, 8, 110);
  wait(VerticalScrollBar::kRepeatInterval);
  EXPECT_EQ(codes.size(), 4u);
  bar.ButtonUp(owner);
  wait(1000);
  EXPECT_EQ(codes.size(), 4u);
  EXPECT_EQ(bar.pos(), 50);

  // The track below the thumb (at 57 .. 65 for 50), held at 90: pages until
  // the thumb has come to the pointer (at 91 .. 99 for position 90).
  codes.clear();
  bar.ButtonDown(owner, 8, 90);
  for (int i = 0; i < 10; ++i) wait(VerticalScrollBar::kRepeatDelay);
  bar.ButtonUp(owner);
  EXPECT_EQ(codes, (Codes{SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN}));
  EXPECT_EQ(bar.pos(), 90);
}

TEST(VerticalScrollBar, ArrowsTrackAndThumbArePainted) {
  session::TestEnvironment env;
  gdi::testing::Canvas canvas(16, 116);
  const gdi::HDC dc = canvas.dc();
  VerticalScrollBar bar = Bar(91);  // thumb at 92 .. 100
  bar.Paint(dc);
  const gdi::COLORREF text = gdi::GetSysColor(gdi::COLOR_BTNTEXT), face = gdi::GetSysColor(gdi::COLOR_3DFACE);
  // The arrows' tips and bases (a 7 by 4 glyph in the middle of each button).
  EXPECT_EQ(gdi::GetPixel(dc, 7, 6), text);
  EXPECT_EQ(gdi::GetPixel(dc, 6, 6), face);
  EXPECT_EQ(gdi::GetPixel(dc, 4, 9), text);
  EXPECT_EQ(gdi::GetPixel(dc, 7, 109), text);
  EXPECT_EQ(gdi::GetPixel(dc, 4, 106), text);
  // The track checkered white and face, and the thumb's raised edge:
  // light above, dark below.
  EXPECT_EQ(gdi::GetPixel(dc, 8, 50), gdi::GetSysColor(gdi::COLOR_3DHILIGHT));
  EXPECT_EQ(gdi::GetPixel(dc, 9, 50), face);
  EXPECT_EQ(gdi::GetPixel(dc, 8, 51), face);
  EXPECT_EQ(gdi::GetPixel(dc, 8, 92), gdi::GetSysColor(gdi::COLOR_3DLIGHT));
  EXPECT_EQ(gdi::GetPixel(dc, 8, 99), gdi::GetSysColor(gdi::COLOR_3DDKSHADOW));
  // A pressed arrow is drawn sunken, its glyph one pixel lower.
  bar.ButtonDown(HWND{}, 8, 5);
  bar.Paint(dc);
  EXPECT_EQ(gdi::GetPixel(dc, 8, 7), text);
  EXPECT_EQ(gdi::GetPixel(dc, 7, 6), face);
  EXPECT_EQ(gdi::GetPixel(dc, 0, 0), gdi::GetSysColor(gdi::COLOR_3DSHADOW));
}

}  // namespace
}  // namespace win32
