// Larger renders of the primitives together, against committed pictures.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_support.h"

namespace gdi {
namespace {

using testing::Canvas;
using testing::GdiTest;
using testing::MatchesGolden;

// Draws edges, menu glyphs and text on one canvas, so that a change in any of their pixels shows
// up in a single comparison. The built-in font keeps the picture independent of the font files
// installed.
TEST_F(GdiTest, PrimitivesPanelMatchesGolden) {
  Canvas c(120, 72, GetSysColor(COLOR_MENU));
  HDC dc = c.dc();
  LOGFONTA lf = MakeLogFont(kBuiltinFontFace, 13);
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);

  RECT raised{4, 4, 24, 24};
  DrawEdge(dc, &raised, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  RECT sunken{28, 4, 48, 24};
  DrawEdge(dc, &sunken, BDR_SUNKENOUTER, BF_RECT);
  RECT glyph{30, 6, 46, 22};
  DrawFrameControl(dc, &glyph, DFC_MENU, DFCS_MENUCHECK);
  RECT bullet{52, 4, 68, 20};
  DrawFrameControl(dc, &bullet, DFC_MENU, DFCS_MENUBULLET);
  RECT etched{4, 30, 116, 32};
  DrawEdge(dc, &etched, EDGE_ETCHED, BF_TOP);

  RECT text{4, 36, 116, 52};
  SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
  // The single ampersand underlines the O, and the doubled one prints as one ampersand.
  DrawTextA(dc, "&Open && Save", -1, &text, DT_SINGLELINE | DT_VCENTER);
  RECT caption{4, 54, 116, 70};
  FillRect(dc, &caption, GetSysColorBrush(COLOR_INACTIVECAPTION));
  SetTextColor(dc, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
  DrawTextA(dc, " Header ", -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

  // The font has to leave the DC first, since DeleteObject refuses a selected object.
  SelectObject(dc, old_font);
  DeleteObject(font);
  EXPECT_TRUE(MatchesGolden(*SurfaceOf(dc), "gdi/primitives"));
}

// A 4 × 4 surface cannot match the 120 × 72 panel, so the comparison must fail, and its message
// must name the file holding the actual picture.
TEST_F(GdiTest, GoldenMismatchWritesTheActualPicture) {
  Surface s(4, 4, Surface::Format::kColor32);
  s.Fill(s.Bounds(), RGB(1, 2, 3));
  ::testing::AssertionResult r = MatchesGolden(s, "gdi/primitives");
  ASSERT_FALSE(r);
  std::string message = r.message();
  EXPECT_NE(message.find("primitives.actual.png"), std::string::npos) << message;
}

}  // namespace
}  // namespace gdi
