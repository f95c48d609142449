// The menu primitives together as owner drawing uses them, against a
// committed picture.
#include <gtest/gtest.h>

#include "addin/popupmenu/api_and_callbacks.h"
#include "addin/popupmenu/background_picture.h"
#include "platform/gdi/test_support.h"

namespace popupmenu {
namespace {

using namespace gdi;
using gdi::testing::Canvas;
using gdi::testing::GdiTest;
using gdi::testing::MatchesGolden;
namespace api = mAPIAndCallbacks;

TEST_F(GdiTest, MenuPrimitivesMatchGolden) {
  Canvas c(160, 92, GetSysColor(COLOR_MENU));
  HDC dc = c.dc();
  const int h = 22;

  // A selected item: gradient from the highlight colour to the menu colour.
  api::GradientFillRect(dc, RECT{h, 0, 160, h}, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_MENU), false);

  // A checked item: lightened check square, transparent tick, sunken frame.
  RECT square{0, h + 2, h - 1, 2 * h};
  HBRUSH light = CreateSolidBrush(api::LightenColour(0x80000000u | COLOR_BTNFACE));
  FillRect(dc, &square, light);
  DeleteObject(light);
  int x = (h - 18) / 2;
  int s = GetSystemMetrics(SM_CYMENU);
  SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
  api::DrawFrameControlTransparent(dc, RECT{x + 1, h + 4, x + 1 + s - 4, h + 4 + s - 4}, DFC_MENU, DFCS_MENUCHECK);
  DrawEdge(dc, &square, BDR_SUNKENOUTER, BF_RECT);

  // A radio item: the bullet glyph.
  api::DrawFrameControlTransparent(dc, RECT{x + 1, 2 * h + 4, x + 1 + s - 4, 2 * h + 4 + s - 4}, DFC_MENU,
                                   DFCS_MENUBULLET);

  // An icon, enabled and disabled.
  HIMAGELIST il = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  {
    Canvas art(16, 16, RGB(255, 0, 255));
    HBRUSH red = CreateSolidBrush(RGB(200, 30, 30));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT body{2, 3, 14, 13};
    RECT window{5, 6, 11, 10};
    FillRect(art.dc(), &body, red);
    FillRect(art.dc(), &window, white);
    DeleteObject(red);
    DeleteObject(white);
    ImageList_AddMasked(il, art.bitmap(), RGB(255, 0, 255));
  }
  api::ImageListDrawIcon(dc, il, 0, 30, h + 3);
  api::ImageListDrawIconDisabled(dc, il, 0, 52, h + 3, 16);
  ImageList_Destroy(il);

  // Two neighbouring items with a tiled background picture.
  {
    Canvas tile(10, 10, RGB(230, 230, 250));
    HBRUSH dot = CreateSolidBrush(RGB(180, 180, 220));
    RECT d1{0, 0, 5, 5};
    RECT d2{5, 5, 10, 10};
    FillRect(tile.dc(), &d1, dot);
    FillRect(tile.dc(), &d2, dot);
    DeleteObject(dot);
    BackgroundPictureCopy picture;
    picture.Set(tile.bitmap());
    // The copy is taken while the tile is selected in its canvas: it fails.
    EXPECT_FALSE(picture.HasPicture());
    SelectObject(tile.dc(), ctx_.stock_bitmap());
    picture.Set(tile.bitmap());
    SelectObject(tile.dc(), tile.bitmap());
    ASSERT_TRUE(picture.HasPicture());
    picture.Tile(dc, RECT{80, 3 * h, 160, 3 * h + 7});
    picture.Tile(dc, RECT{80, 3 * h + 7, 160, 92});
  }
  api::ReleaseGlyphCache();
  EXPECT_EQ(ctx_.LiveObjectCount(), 2u);
  EXPECT_TRUE(MatchesGolden(*SurfaceOf(dc), "popupmenu/primitives"));
}

}  // namespace
}  // namespace popupmenu
