// What a shown menu looks like with the owner drawing: painted into the
// loop's surface while the menu is open, compared with a golden picture.
#include <gtest/gtest.h>

#include "addin/popupmenu/popup_test_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/test_support.h"
#include "platform/win32/gdi_menu_painter.h"
#include "platform/win32/menu_tracking.h"

namespace popupmenu {
namespace {

using namespace win32;

class MenuPictureTest : public PopupMenuTest {
 protected:
  // The surface of the innermost open menu, copied at that moment.
  void CaptureSurface() {
    driver().Then([this] {
      const OpenPopup& p = context.menus().tracker->open().back();
      surface = gdi::SurfaceOf(p.hdc);
      if (surface) copy = std::make_unique<gdi::Surface>(*surface);
      rect = p.rect;
      entries = p.entries;
    });
  }
  std::shared_ptr<gdi::Surface> surface;
  std::unique_ptr<gdi::Surface> copy;
  RECT rect;
  std::vector<RECT> entries;
};

TEST_F(MenuPictureTest, MenuWithHeaderSeparatorShortcutAndCheck) {
  menu->AddItem(u"-Explorer");
  menu->AddItem(u"&Open\tCtrl+O");
  menu->AddItem(u"Save &As", u"", 0, 0, -1, true);
  menu->AddItem(u"-");
  menu->AddItem(u"Remove", u"", 0, 0, -1, false, false);
  driver().Script("down");
  CaptureSurface();
  driver().Script("esc");
  menu->ShowPopupMenu(0, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(gdi::testing::MatchesGolden(*copy, "popupmenu/owner_menu"));
  // The highlighted entry is in the highlight colour, the header in the
  // caption colour.
  auto at = [&](int entry) {
    const RECT& e = entries[static_cast<size_t>(entry)];
    return copy->GetColor(e.right - rect.left - 3, e.top - rect.top + 2);
  };
  EXPECT_EQ(at(1), gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
  EXPECT_EQ(at(0), gdi::GetSysColor(gdi::COLOR_INACTIVECAPTION));
  EXPECT_EQ(at(2), gdi::GetSysColor(gdi::COLOR_MENU));
  menu.reset();
  EXPECT_EQ(gdi_context.LiveObjectCount(), 0u);
}

TEST_F(MenuPictureTest, ABackgroundPictureIsTiledBehindUnselectedItems) {
  const uint32_t green = 0xFF00FF00u;
  const uint32_t pixels[] = {green, green, green, green};
  gdi::HBITMAP picture = gdi::CreateBitmap(2, 2, 1, 32, pixels);
  menu->BackgroundPicture(picture);
  gdi::DeleteObject(picture);  // the object keeps its own copy
  AddAll({{u"One", 0}, {u"Two", 0}});
  driver().Script("down");
  CaptureSurface();
  driver().Script("esc");
  menu->ShowPopupMenu(0, 0);
  ASSERT_NE(copy, nullptr);
  auto at = [&](int entry) {
    const RECT& e = entries[static_cast<size_t>(entry)];
    return copy->GetColor(e.right - rect.left - 3, e.top - rect.top + 2);
  };
  EXPECT_EQ(at(0), gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
  EXPECT_EQ(at(1), gdi::RGB(0, 255, 0));
  menu->ClearBackgroundPicture();
  menu.reset();
  EXPECT_EQ(gdi_context.LiveObjectCount(), 0u);
}

}  // namespace
}  // namespace popupmenu
