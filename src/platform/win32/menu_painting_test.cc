#include <gtest/gtest.h>

#include <filesystem>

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
  context.scripted_menu_driver().Script("down");
  context.scripted_menu_driver().Then([&] {
    const OpenPopup& p = context.menus().tracker->open()[0];
    gdi::HDC dc = HdcFromValue(p.hdc);
    const RECT first = p.entries[0], third = p.entries[2];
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
  std::vector<int32_t> hdcs;
  WindowSpec window_spec;
  window_spec.proc = [&](HWND, LONG msg, WPARAM, LPARAM lParam) -> LRESULT {
    if (msg == WM_MEASUREITEM) {
      auto* mis = StructFromLParam<MEASUREITEMSTRUCT>(lParam);
      mis->itemWidth = 50;
      mis->itemHeight = 20;
    }
    if (msg == WM_DRAWITEM) {
      const auto* dis = StructFromLParam<DRAWITEMSTRUCT>(lParam);
      hdcs.push_back(dis->hDC);
      gdi::RECT r{dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom};
      gdi::HBRUSH red = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
      gdi::FillRect(HdcFromValue(dis->hDC), &r, red);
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
    inside = gdi::GetPixel(HdcFromValue(p.hdc), 10, 10);
  });
  context.scripted_menu_driver().Script("esc");
  TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
  ASSERT_EQ(hdcs.size(), 1u);
  EXPECT_NE(hdcs[0], 0);
  EXPECT_EQ(inside, gdi::RGB(255, 0, 0));
}

}  // namespace
}  // namespace win32
