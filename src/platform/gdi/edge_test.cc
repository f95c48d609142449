/*
 * Checks edges, frame controls and disabled icons, mostly by comparing small canvases with
 * pictures made of letters. A legend maps each expected colour to a letter; a test draws into a
 * canvas, reads it back through the legend and compares the text. The table-driven tests use a new
 * canvas for each case, so nothing drawn earlier can hide a missing pixel. The pictures also pin
 * down which line owns a corner and how a centred glyph is rounded.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_support.h"

namespace gdi {
namespace {

using testing::Canvas;
using testing::GdiTest;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class EdgeTest : public GdiTest {
 protected:
  // The canvases start red, which is none of the edge colours, so '.' marks a pixel that DrawEdge
  // left alone.
  std::vector<std::pair<COLORREF, char>> Legend() {
    return {{kRed, '.'},
            {GetSysColor(COLOR_3DSHADOW), 'S'},
            {GetSysColor(COLOR_3DHILIGHT), 'H'},
            {GetSysColor(COLOR_3DDKSHADOW), 'D'},
            {GetSysColor(COLOR_3DLIGHT), 'L'}};
  }
};

TEST_F(EdgeTest, EdgesInTheClassicColours) {
  struct Case {
    UINT edge;
    UINT flags;
    const char* picture;
  };
  // EDGE_ETCHED is a sunken outer and a raised inner ring, so along the top alone it gives a
  // shadow row with a highlight row below. In EDGE_RAISED the outer ring fills the border of the 4
  // × 4 square and the inner one the 2 × 2 middle. Bottom and right lines are drawn last, which is
  // why the first row ends in D and the last one begins with D.
  const Case cases[] = {
      {EDGE_ETCHED, BF_TOP, "SSSS\nHHHH\n....\n....\n"},
      {BDR_SUNKENOUTER, BF_RECT, "SSSH\nS..H\nS..H\nHHHH\n"},
      {BDR_RAISEDINNER, BF_RECT, "HHHS\nH..S\nH..S\nSSSS\n"},
      {EDGE_RAISED, BF_RECT, "LLLD\nLHSD\nLSSD\nDDDD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    Canvas canvas(4, 4, kRed);
    RECT r{0, 0, 4, 4};
    EXPECT_TRUE(DrawEdge(canvas.dc(), &r, c.edge, c.flags));
    EXPECT_EQ(canvas.Picture({0, 0, 4, 4}, Legend()), c.picture);
  }
}

TEST_F(EdgeTest, AdjustShrinksTheRectangleByTheBorders) {
  Canvas canvas(10, 10, kRed);
  RECT r{0, 0, 10, 10};
  // EDGE_SUNKEN has two rings of one pixel each, so all four sides move in by 2; the single ring
  // below has only a top line and moves only the top.
  DrawEdge(canvas.dc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(r, (RECT{2, 2, 8, 8}));
  RECT top_only{0, 0, 10, 10};
  DrawEdge(canvas.dc(), &top_only, BDR_SUNKENOUTER, BF_TOP | BF_ADJUST);
  EXPECT_EQ(top_only, (RECT{0, 1, 10, 10}));
}

TEST_F(GdiTest, MenuGlyphsAreBlackOnWhite) {
  struct Case {
    UINT state;
    std::string picture;
  };
  const Case cases[] = {
      {DFCS_MENUCHECK,
       ".........\n"
       ".......#.\n"
       "......##.\n"
       ".#...###.\n"
       ".##.###..\n"
       ".#####...\n"
       "..###....\n"
       "...#.....\n"
       ".........\n"},
      // Inactive glyphs are drawn alike: the caller decides their colour.
      {DFCS_MENUCHECK | DFCS_INACTIVE,
       ".........\n"
       ".......#.\n"
       "......##.\n"
       ".#...###.\n"
       ".##.###..\n"
       ".#####...\n"
       "..###....\n"
       "...#.....\n"
       ".........\n"},
      {DFCS_MENUBULLET,
       ".........\n"
       "...##....\n"
       "..####...\n"
       ".######..\n"
       ".######..\n"
       "..####...\n"
       "...##....\n"
       ".........\n"
       ".........\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Canvas canvas(11, 11, kRed);
    // The scale is 1, since 11 / 14 rounds down to 0 and is raised to 1. The 7-pixel check starts
    // at 1 + (11 - 7) / 2 = 3, which is column 1 of a picture read from 2. The 6-pixel bullet
    // starts there too, because 5 / 2 rounds down to 2.
    RECT r{1, 1, 12, 12};  // 11 × 11, glyph centred at +2
    EXPECT_TRUE(DrawFrameControl(canvas.dc(), &r, DFC_MENU, c.state));
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.Picture({2, 2, 11, 11}, {{kWhite, '.'}, {kBlack, '#'}}), c.picture);
  }
  Canvas canvas(4, 4);
  RECT r{0, 0, 4, 4};
  // These two kinds have no drawing code, so the call must report FALSE.
  EXPECT_FALSE(DrawFrameControl(canvas.dc(), &r, DFC_SCROLL, 0x2 /* DFCS_SCROLLLEFT */));
  EXPECT_FALSE(DrawFrameControl(canvas.dc(), &r, DFC_BUTTON, 0x10 /* DFCS_BUTTONRADIOIMAGE */));
}

TEST_F(GdiTest, DrawFrameControlDrawsCheckBoxesInTheirStates) {
  // Sunken: shadow and dark shadow above and left, light and white below
  // and right; white inside with the black tick; greyed and disabled boxes
  // are face-coloured inside with a grey tick.
  const std::vector<std::pair<COLORREF, char>> legend = {
      {RGB(255, 255, 255), 'w'}, {RGB(212, 208, 200), '.'}, {RGB(128, 128, 128), 's'},
      {RGB(64, 64, 64), 'd'},    {RGB(0, 0, 0), 'X'},
  };
  // The letters stand for colours, not roles: '.' is both the light edge and the button face, 'w'
  // both the highlight and the window, and 's' both the shadow and the grey tick.
  struct Case {
    UINT state;
    const char* picture;
  } cases[] = {
      {DFCS_BUTTONCHECK,
       "ssssssssssssw\n"
       "sdddddddddd.w\n"
       "sdwwwwwwwww.w\n"
       "sdwwwwwwwww.w\n"
       "sdwwwwwwwww.w\n"
       "sdwwwwwwwww.w\n"
       "sdwwwwwwwww.w\n"
       "sdwwwwwwwww.w\n"
       "sdwwwwwwwww.w\n"
       "sdwwwwwwwww.w\n"
       "sdwwwwwwwww.w\n"
       "s...........w\n"
       "wwwwwwwwwwwww\n"},
      {DFCS_BUTTONCHECK | DFCS_CHECKED,
       "ssssssssssssw\n"
       "sdddddddddd.w\n"
       "sdwwwwwwwww.w\n"
       "sdwwwwwwwXw.w\n"
       "sdwwwwwwXXw.w\n"
       "sdwXwwwXXXw.w\n"
       "sdwXXwXXXww.w\n"
       "sdwXXXXXwww.w\n"
       "sdwwXXXwwww.w\n"
       "sdwwwXwwwww.w\n"
       "sdwwwwwwwww.w\n"
       "s...........w\n"
       "wwwwwwwwwwwww\n"},
      {DFCS_BUTTON3STATE | DFCS_CHECKED,
       "ssssssssssssw\n"
       "sdddddddddd.w\n"
       "sd..........w\n"
       "sd.......s..w\n"
       "sd......ss..w\n"
       "sd.s...sss..w\n"
       "sd.ss.sss...w\n"
       "sd.sssss....w\n"
       "sd..sss.....w\n"
       "sd...s......w\n"
       "sd..........w\n"
       "s...........w\n"
       "wwwwwwwwwwwww\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Canvas canvas(13, 13);
    RECT r{0, 0, 13, 13};
    EXPECT_TRUE(DrawFrameControl(canvas.dc(), &r, DFC_BUTTON, c.state));
    EXPECT_EQ(canvas.Picture({0, 0, 13, 13}, legend), c.picture);
  }
  // Disabled and checked looks like greyed.
  Canvas greyed(13, 13), disabled(13, 13);
  RECT r{0, 0, 13, 13};
  DrawFrameControl(greyed.dc(), &r, DFC_BUTTON, DFCS_BUTTON3STATE | DFCS_CHECKED);
  DrawFrameControl(disabled.dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
  EXPECT_EQ(disabled.Picture({0, 0, 13, 13}, legend), greyed.Picture({0, 0, 13, 13}, legend));
}

TEST_F(GdiTest, DrawFrameControlDrawsTheCloseButtonRaisedOrPushed) {
  const std::vector<std::pair<COLORREF, char>> legend = {
      {RGB(255, 255, 255), 'w'}, {RGB(212, 208, 200), '.'}, {RGB(128, 128, 128), 's'},
      {RGB(64, 64, 64), 'd'},    {RGB(0, 0, 0), 'X'},
  };
  Canvas up(16, 14), down(16, 14);
  RECT r{0, 0, 16, 14};
  EXPECT_TRUE(DrawFrameControl(up.dc(), &r, DFC_CAPTION, DFCS_CAPTIONCLOSE));
  EXPECT_TRUE(DrawFrameControl(down.dc(), &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED));
  EXPECT_EQ(up.Picture(r, legend),
            "...............d\n"
            ".wwwwwwwwwwwwwsd\n"
            ".w............sd\n"
            ".w..XX....XX..sd\n"
            ".w...XX..XX...sd\n"
            ".w....XXXX....sd\n"
            ".w.....XX.....sd\n"
            ".w....XXXX....sd\n"
            ".w...XX..XX...sd\n"
            ".w..XX....XX..sd\n"
            ".w............sd\n"
            ".w............sd\n"
            ".ssssssssssssssd\n"
            "dddddddddddddddd\n");
  // Pushed: sunken, the cross one pixel down and right.
  EXPECT_EQ(down.At(0, 0), RGB(128, 128, 128));
  // In the raised button (5, 4) is black too, so (4, 3) below is the pixel that tells the two
  // apart: black when raised, face-coloured when pushed.
  EXPECT_EQ(down.At(5, 4), RGB(0, 0, 0));
  EXPECT_EQ(down.At(4, 3), RGB(212, 208, 200));
}

TEST_F(GdiTest, DrawStateDisabledEmbossesTheIconShape) {
  HIMAGELIST il = ImageList_Create(3, 2, ILC_COLOR32 | ILC_MASK, 1, 1);
  {
    // The inner scope ends this canvas before the live objects are counted, while the image list
    // goes on being used. Magenta is the mask colour, so only the three pixels set below belong to
    // the icon.
    Canvas src(3, 2, RGB(255, 0, 255));
    SetPixel(src.dc(), 0, 0, kRed);
    SetPixel(src.dc(), 1, 0, kWhite);  // white is not part of the shape
    SetPixel(src.dc(), 0, 1, kBlack);
    ASSERT_EQ(ImageList_AddMasked(il, src.bitmap(), RGB(255, 0, 255)), 0);
  }
  HICON icon = ImageList_GetIcon(il, 0, ILD_NORMAL);
  ASSERT_TRUE(icon);
  Canvas normal(5, 4, RGB(0, 255, 0));
  EXPECT_TRUE(DrawStateA(normal.dc(), HBRUSH(), nullptr, icon.value, 0, 1, 1, 0, 0, DST_ICON | DSS_NORMAL));
  const std::vector<std::pair<COLORREF, char>> legend = {{RGB(0, 255, 0), '.'}, {kRed, 'r'}, {kWhite, 'w'},
                                                         {kBlack, 'k'}, {GetSysColor(COLOR_3DSHADOW), 'S'}};
  EXPECT_EQ(normal.Picture({0, 0, 5, 4}, legend), ".....\n.rw..\n.k...\n.....\n");

  Canvas disabled(5, 4, RGB(0, 255, 0));
  // The red and black pixels at (0, 0) and (0, 1) form the shape. With the icon placed at (1, 1),
  // it shows in the shadow colour there and in white one pixel further down and right; the icon's
  // white pixel leaves no trace.
  EXPECT_TRUE(DrawStateA(disabled.dc(), HBRUSH(), nullptr, icon.value, 0, 1, 1, 3, 2, DST_ICON | DSS_DISABLED));
  EXPECT_EQ(disabled.Picture({0, 0, 5, 4}, legend), ".....\n.S...\n.Sw..\n..w..\n");
  EXPECT_TRUE(DestroyIcon(icon));
  // The handle of a destroyed icon must be refused, with FALSE as the result.
  EXPECT_FALSE(DrawStateA(disabled.dc(), HBRUSH(), nullptr, icon.value, 0, 1, 1, 3, 2, DST_ICON | DSS_DISABLED));
  ImageList_Destroy(il);
  EXPECT_EQ(ctx_.LiveObjectCount(), 4u);  // the two canvases' DCs and bitmaps
}

}  // namespace
}  // namespace gdi
