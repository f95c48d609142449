// The owner drawing as a shown menu uses it: the default height from the
// menu font, the DrawItem event, disabled items under mouse and keys, and
// the pattern bitmap from the add-in's module.
#include "addin/popupmenu/drawing_handlers.h"

#include <gtest/gtest.h>

#include "addin/popupmenu/popup_test_fixture.h"
#include "platform/gdi/font.h"
#include "platform/win32/gdi_menu_painter.h"
#include "platform/win32/menu_tracking.h"

namespace popupmenu {
namespace {

using namespace win32;

// Reads pixels of an open menu from inside its tracking loop. ShowPopupMenu runs the queued
// script, so steps and colour probes are queued before the call and the results are read after it
// returns.
class OwnerDrawingTest : public PopupMenuTest {
 protected:
  // The colour near the right end of an entry of the innermost open menu,
  // read when the script gets there.
  void ColourOfEntry(int entry, gdi::COLORREF* out) {
    driver().Then([this, entry, out] {
      const OpenPopup& p = context.menus().tracker->open().back();
      // Entries share the popup's coordinates; subtracting its corner gives a position on its own
      // surface.
      const RECT& e = p.entries[static_cast<size_t>(entry)];
      *out = gdi::GetPixel(p.hdc, e.right - p.rect.left - 3, e.top - p.rect.top + 3);
    });
  }
  void SetMenuFontHeight(int32_t height) {
    gdi_context.settings().nonclient.lfMenuFont = gdi::MakeLogFont(gdi::kBuiltinFontFace, height);
  }
  const gdi::COLORREF highlight = gdi::GetSysColor(gdi::COLOR_HIGHLIGHT);
  const gdi::COLORREF normal = gdi::GetSysColor(gdi::COLOR_MENU);
};

TEST_F(OwnerDrawingTest, TheDefaultHeightFollowsTheMenuFontAndItsChanges) {
  EXPECT_EQ(menu->DefaultItemHeight(), 22);
  SetMenuFontHeight(20);
  // Setting the owner clears the items and measures the font again. Text 20 high gives 20 + 6 =
  // 26; at 13 the result falls back to the minimum of 22.
  menu->hWndOwner(owner);
  EXPECT_EQ(menu->DefaultItemHeight(), 26);
  menu->AddItem(u"One");
  menu->AddItem(u"-Head");
  SetMenuFontHeight(13);
  RememberProc();
  menu->CreateSubClass(owner);
  // Reaches the menu through the subclassed window and leads to SettingsChanged, with no new owner
  // set.
  SendMessageA(owner, WM_WININICHANGE, 0, 0);
  EXPECT_EQ(menu->DefaultItemHeight(), 22);
  driver().Script("esc");
  menu->ShowPopupMenu(0, 0);
  EXPECT_EQ(menu->MenuItemHeight(1), 22);
  // A header gets three quarters of the default: 3 * 22 / 4 = 16 in whole numbers.
  EXPECT_EQ(menu->MenuItemHeight(2), 16);
  menu->DestroySubClass();
}

TEST_F(OwnerDrawingTest, AnOwnerDrawItemIsPaintedOnlyWithDoDefault) {
  AddAll({{u"Mine", 0}});
  menu->OwnerDraw(1, true);
  bool do_default = false;
  int raised = 0;
  menu->DrawItem.Connect([&](int32_t hdc, int32_t index, int32_t&, int32_t&, int32_t&, int32_t&, bool, bool, bool,
                             bool& bDoDefault) {
    EXPECT_NE(hdc, 0);
    EXPECT_EQ(index, 1);
    ++raised;
    // Captured by reference, so the second showing sees the changed value through the same
    // handler.
    bDoDefault = do_default;
  });
  gdi::COLORREF plain = 0, painted = 0;
  driver().Script("down");
  ColourOfEntry(0, &plain);
  driver().Script("esc");
  menu->ShowPopupMenu(0, 0);
  do_default = true;
  driver().Script("down");
  ColourOfEntry(0, &painted);
  driver().Script("esc");
  menu->ShowPopupMenu(0, 0);
  EXPECT_GT(raised, 0);
  EXPECT_EQ(plain, normal);  // the loop's frame colour, nothing of ours
  EXPECT_EQ(painted, highlight);
}

TEST_F(OwnerDrawingTest, ADisabledItemShowsTheHighlightOnlyFromTheKeys) {
  AddAll({{u"One", 0}, {u"Off", 0}, {u"Three", 0}});
  menu->Enabled(2, false);
  gdi::COLORREF hovered = 0, keyed = 0, left = 0;
  // Script entries count from 0 and menu items from 1, so entry 1 is the disabled item 2.
  driver().Script("hover entry 1");
  ColourOfEntry(1, &hovered);
  // Starting on entry 0 makes the key, not the mouse, move the selection onto the disabled entry.
  driver().Script("hover entry 0, down");
  ColourOfEntry(1, &keyed);
  driver().Script("down");
  ColourOfEntry(1, &left);
  driver().Script("esc");
  menu->ShowPopupMenu(0, 0);
  EXPECT_EQ(hovered, normal);
  EXPECT_EQ(keyed, highlight);
  EXPECT_EQ(left, normal);
}

TEST_F(OwnerDrawingTest, ThePatternBitmapComesFromTheModule) {
  // The pattern is used on displays of 256 colours or fewer, which 8 bits per pixel gives.
  env.screen().bits_per_pixel = 8;
  gdi::HINSTANCE module = gdi::CreateModule("addin");
  const uint32_t green[] = {0xFF00FF00u};
  gdi::HBITMAP bitmap = gdi::CreateBitmap(1, 1, 1, 32, green);
  gdi::AddBitmapResource(module, kCheckedPatternResource, bitmap);
  // The module's resource still supplies the pattern after this handle is gone.
  gdi::DeleteObject(bitmap);
  menu = cPopupMenu::Create(MakeOwnerDrawing(module));
  menu->hWndOwner(owner);
  menu->AddItem(u"Checked", u"", 0, 0, -1, true);
  gdi::COLORREF square = 0;
  driver().Then([&] {
    const OpenPopup& p = context.menus().tracker->open().back();
    const RECT& e = p.entries[0];
    square = gdi::GetPixel(p.hdc, e.left - p.rect.left + 1, e.top - p.rect.top + 3);
  });
  driver().Script("esc");
  menu->ShowPopupMenu(0, 0);
  EXPECT_EQ(square, gdi::RGB(0, 255, 0));
  // Turning highlighting off frees the pattern and releasing the menu frees the rest, so no object
  // remains.
  menu->HighlightCheckedItems(false);
  menu.reset();
  EXPECT_EQ(gdi_context.LiveObjectCount(), 0u);
}

}  // namespace
}  // namespace popupmenu
