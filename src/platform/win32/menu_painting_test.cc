/*
 * Checks what the menu loop paints by reading pixels from an open menu's surface. The tests queue
 * scripted steps first and then call TrackPopupMenu, which returns only when the loop has ended. A
 * Then step runs in between, while the menu is open, and copies what it sees into locals that are
 * checked afterwards; the closing "esc" ends the loop. Surface coordinates are screen coordinates
 * less the menu's top-left corner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/gdi/test_support.h"
#include "platform/win32/context.h"
#include "platform/win32/gdi_menu_painter.h"
#include "platform/win32/menus.h"
#include "platform/win32/test_fixture.h"

namespace win32 {
namespace {

using MenuPaintingTest = Win32Test;

// The loop paints string entries itself: the highlighted one in the
// highlight colour, the others in the menu colour, and a separator etched.
TEST_F(MenuPaintingTest, StringEntriesArePaintedWhileTheLoopRuns) {
  HWND owner = MakeWindow();
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, 1, "&Open");
  AppendMenuA(m, MF_SEPARATOR, 0, "");
  AppendMenuA(m, MF_STRING | MF_CHECKED, 2, "Save");
  gdi::COLORREF highlighted = 0, plain = 0;
  std::string picture;
  // Highlights entry 0 before the sampling step, as steps play in the order they were queued.
  context.scripted_menu_driver().Script("down");
  context.scripted_menu_driver().Then([&] {
    // The tracker and its surface exist only while the loop runs, so the pixels have to be read
    // inside this step.
    const OpenPopup& p = context.menus().tracker->open()[0];
    gdi::HDC dc = p.hdc;
    const RECT first = p.entries[0], third = p.entries[2];
    // Two pixels in from the entry's top-right corner, where background rather than caption is
    // expected.
    highlighted = gdi::GetPixel(dc, first.right - p.rect.left - 2, first.top - p.rect.top + 2);
    plain = gdi::GetPixel(dc, third.right - p.rect.left - 2, third.top - p.rect.top + 2);
    std::filesystem::create_directories(FERNWICK_BINARY_DIR "/test-output");
    gdi::PngResult written = gdi::WritePng(dc, FERNWICK_BINARY_DIR "/test-output/menu_loop.png");
    EXPECT_TRUE(written.ok) << written.error;
  });
  context.scripted_menu_driver().Script("esc");
  TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
  EXPECT_EQ(highlighted, gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
  EXPECT_EQ(plain, gdi::GetSysColor(gdi::COLOR_MENU));
  EXPECT_EQ(gdi::Graphics().LiveObjectCount(), 0u);  // every surface went with its menu
}

// Owner-drawn entries get the surface's device context.
TEST_F(MenuPaintingTest, OwnerDrawnEntriesPaintIntoTheMenusSurface) {
  std::vector<HDC> hdcs;
  WindowSpec window_spec;
  window_spec.proc = [&](HWND, LONG msg, WPARAM, LPARAM lParam) -> LRESULT {
    if (msg == WM_MEASUREITEM) {
      // The answer is written into the loop's own struct, which Measure reads once the message
      // returns.
      auto* mis = StructFromLParam<MEASUREITEMSTRUCT>(lParam);
      mis->itemWidth = 50;
      mis->itemHeight = 20;
    }
    if (msg == WM_DRAWITEM) {
      const auto* dis = StructFromLParam<DRAWITEMSTRUCT>(lParam);
      hdcs.push_back(dis->hDC);
      // rcItem is already relative to the menu's surface, so it is filled without any shift.
      gdi::RECT r{dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom};
      gdi::HBRUSH red = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
      gdi::FillRect(dis->hDC, &r, red);
      gdi::DeleteObject(red);
    }
    return 0;
  };
  HWND owner = NewWindow(window_spec);
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_OWNERDRAW, 1, 0);
  gdi::COLORREF inside = 0;
  context.scripted_menu_driver().Then([&] {
    const OpenPopup& p = context.menus().tracker->open()[0];
    // Inside the frame of 3 the lone entry spans y from 3 to 23 and x from 3 to at least 53, so
    // (10, 10) falls within it.
    inside = gdi::GetPixel(p.hdc, 10, 10);
  });
  context.scripted_menu_driver().Script("esc");
  TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
  // Nothing highlights the entry, so it is drawn once on opening and never again for a selection.
  ASSERT_EQ(hdcs.size(), 1u);
  EXPECT_TRUE(hdcs[0]);
  EXPECT_EQ(inside, gdi::RGB(255, 0, 0));
}

// A MF_MENUBARBREAK column is set off by an etched line down the whole
// menu; a MF_MENUBREAK column gets none.
TEST_F(MenuPaintingTest, ABarBreakDrawsAnEtchedDividingLine) {
  HWND owner = MakeWindow();
  for (UINT flag : {MF_MENUBARBREAK, MF_MENUBREAK}) {
    SCOPED_TRACE(flag);
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 1, "Left");
    AppendMenuA(m, MF_STRING, 2, "Two");
    AppendMenuA(m, MF_STRING | flag, 3, "Right");
    std::string row, column;
    context.scripted_menu_driver().Then([&] {
      const OpenPopup& p = context.menus().tracker->open()[0];
      const gdi::HDC dc = p.hdc;
      // The third entry begins where the 4-pixel gap ends, so this is the gap's first column. With
      // MF_MENUBREAK there is no gap, and the same four pixels are the right end of the first
      // column.
      const int32_t gap = p.entries[2].left - p.rect.left - 4, height = p.rect.bottom - p.rect.top;
      auto code = [&](int32_t x, int32_t y) {
        const gdi::COLORREF c = gdi::GetPixel(dc, x, y);
        return c == gdi::GetSysColor(gdi::COLOR_3DSHADOW) ? 's' : c == gdi::GetSysColor(gdi::COLOR_3DHILIGHT) ? 'h' : '.';
      };
      for (int32_t x = gap; x < gap + 4; ++x) row += code(x, height / 2);
      // One pixel into the gap, from just below the top frame to just above the bottom one.
      for (int32_t y = 3; y < height - 3; ++y) column += code(gap + 1, y);
    });
    context.scripted_menu_driver().Script("esc");
    TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
    if (flag == MF_MENUBARBREAK) {
      // Across the gap: a plain pixel, the shadow line, the highlight line, a plain pixel.
      EXPECT_EQ(row, ".sh.");
      // Compared with a string of its own length, so the line must be unbroken whatever the menu's
      // height.
      EXPECT_EQ(column, std::string(column.size(), 's'));
    } else {
      EXPECT_EQ(row.find_first_of("sh"), std::string::npos) << row;
    }
    DestroyMenu(m);
  }
}

// The system draws the arrow of an entry that holds a sub-menu, owner-drawn
// or not, at its right edge, in the colour of the entry's text, leaving
// what the owner painted around it.
TEST_F(MenuPaintingTest, EntriesHoldingASubMenuGetAnArrow) {
  WindowSpec window_spec;
  window_spec.proc = [&](HWND, LONG msg, WPARAM, LPARAM lParam) -> LRESULT {
    if (msg == WM_MEASUREITEM) {
      auto* mis = StructFromLParam<MEASUREITEMSTRUCT>(lParam);
      mis->itemWidth = 60;
      mis->itemHeight = 20;
    }
    if (msg == WM_DRAWITEM) {
      const auto* dis = StructFromLParam<DRAWITEMSTRUCT>(lParam);
      gdi::RECT r{dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom};
      gdi::HBRUSH red = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
      gdi::FillRect(dis->hDC, &r, red);
      gdi::DeleteObject(red);
    }
    return 0;
  };
  HWND owner = NewWindow(window_spec);
  HMENU m = CreatePopupMenu(), sub = CreatePopupMenu(), other = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 10, "x");
  AppendMenuA(other, MF_STRING, 11, "y");
  // With MF_POPUP the identifier argument carries the sub-menu's handle.
  AppendMenuA(m, MF_OWNERDRAW | MF_POPUP, sub, 0);
  AppendMenuA(m, MF_STRING | MF_POPUP, other, "Plain");
  // Owner-drawn like the first entry but without a sub-menu, to show that the arrow depends on the
  // sub-menu alone.
  AppendMenuA(m, MF_OWNERDRAW, 1, 0);
  const gdi::COLORREF red = gdi::RGB(255, 0, 0), text = gdi::GetSysColor(gdi::COLOR_MENUTEXT),
                      selected = gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT);
  // The arrow column of each entry, as characters.
  std::vector<std::string> before, after;
  auto take = [&](std::vector<std::string>* out) {
    // `out` is captured by value because the step runs long after this call has returned; a
    // reference to the parameter would dangle.
    context.scripted_menu_driver().Then([&, out] {
      const OpenPopup& p = context.menus().tracker->open()[0];
      const gdi::HDC dc = p.hdc;
      for (const RECT& e : p.entries) {
        std::string column;
        // Reads the last 13 pixels of every row, so an entry 20 high gives 260 characters.
        for (int32_t y = e.top; y < e.bottom; ++y)
          for (int32_t x = e.right - 13; x < e.right; ++x) {
            const gdi::COLORREF c = gdi::GetPixel(dc, x - p.rect.left, y - p.rect.top);
            column += c == red ? 'r' : c == text ? 't' : c == selected ? 'w' : '.';
          }
        out->push_back(column);
      }
    });
  };
  take(&before);
  context.scripted_menu_driver().Script("down");
  // Queued after "down", so it samples the same pixels with the first entry highlighted.
  take(&after);
  context.scripted_menu_driver().Script("esc");
  TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
  // Fatal checks, since the lines below index into both vectors.
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(after.size(), 3u);
  auto has = [](const std::string& s, char c) { return s.find(c) != std::string::npos; };
  // The arrow goes from the menu text colour to the highlighted text colour, while the owner's red
  // stays around it in both states.
  EXPECT_TRUE(has(before[0], 't') && has(before[0], 'r') && !has(before[0], 'w')) << before[0];
  EXPECT_TRUE(has(after[0], 'w') && has(after[0], 'r') && !has(after[0], 't')) << after[0];
  EXPECT_TRUE(has(before[1], 't')) << before[1];
  EXPECT_FALSE(has(before[2], 't')) << before[2];  // no sub-menu, no arrow
  // 16 is what a solid triangle with columns of 7, 5, 3 and 1 pixels holds.
  EXPECT_EQ(std::count(before[0].begin(), before[0].end(), 't'), 16);  // the 4 x 7 glyph
}

}  // namespace
}  // namespace win32
