/*
 * Checks the drawing helpers by painting on small canvases and reading pixels back. The tests
 * based on GdiTest can also count live objects through ctx_, which shows whether brushes, icons
 * and device contexts are given back. Two tests look into or change the module's State() directly,
 * to prove that a cached colour or bitmap was used rather than made again. The tiling tests share
 * a picture whose pixels encode their own position, and the depth test sets up an environment of
 * its own for each case.
 */
#include "addin/popupmenu/api_and_callbacks.h"

#include <gtest/gtest.h>

#include "platform/gdi/test_support.h"

namespace popupmenu {
namespace {

using namespace gdi;
using gdi::testing::Canvas;
using gdi::testing::GdiTest;
namespace api = mAPIAndCallbacks;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Lengths of the runs of equal colour along a row, from the right edge.
std::vector<int> RunsFromRight(const Canvas& c, int width, int y) {
  std::vector<int> runs;
  // This is not a pixel colour, so the first pixel opens a run and back() is not called on an
  // empty vector.
  COLORREF last = CLR_INVALID;
  for (int x = width - 1; x >= 0; --x) {
    COLORREF px = c.At(x, y);
    if (px == last) {
      ++runs.back();
    } else {
      runs.push_back(1);
      last = px;
    }
  }
  return runs;
}

TEST_F(GdiTest, GradientBandsAreAWidthOver255AtLeastThree) {
  struct Case {
    int width;
    int band;
  };
  // 100 and 600 give less than 3 when divided by 255 and take the minimum; 1020 / 255 is 4.
  for (Case c : {Case{100, 3}, Case{600, 3}, Case{1020, 4}}) {
    SCOPED_TRACE(c.width);
    Canvas canvas(c.width, 2);
    api::GradientFillRect(canvas.dc(), RECT{0, 0, c.width, 2}, kBlack, kWhite, false);
    std::vector<int> runs = RunsFromRight(canvas, c.width, 1);
    // The two bands at the far edge both have the end colour.
    EXPECT_EQ(canvas.At(c.width - 1, 0), kWhite);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0], 2 * c.band);
    // From black to white the colour changes by at least 1 per band even at width 1020 (255 × 4 /
    // 1020), so neighbouring bands do not merge into one run.
    for (size_t i = 1; i + 1 < runs.size(); ++i) ASSERT_EQ(runs[i], c.band) << "band " << i;
    // The near edge cuts the last band: 100 is 33 bands of 3 and 1 pixel over.
    EXPECT_LE(runs.back(), c.band);
    EXPECT_EQ(canvas.At(0, 0), canvas.At(0, 1));
  }
}

// Each channel of `got` within `tolerance` of `want`.
::testing::AssertionResult Near(COLORREF got, COLORREF want, int tolerance) {
  for (int shift : {0, 8, 16}) {
    int a = (got >> shift) & 0xFF;
    int b = (want >> shift) & 0xFF;
    if (std::abs(a - b) > tolerance) return ::testing::AssertionFailure() << std::hex << got << " vs " << want;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(GdiTest, GradientRunsFromTheStartColourToTheEndColour) {
  Canvas canvas(100, 100);
  COLORREF start = RGB(10, 36, 106);
  COLORREF end = GetSysColor(COLOR_MENU);
  api::GradientFillRect(canvas.dc(), RECT{0, 0, 100, 10}, start, end, false);
  // The near-edge band has the colour one band short of the start: 96 / 100 of the way.
  EXPECT_EQ(canvas.At(0, 5), RGB(18, 43, 110));
  EXPECT_TRUE(Near(canvas.At(0, 5), start, 10));
  EXPECT_EQ(canvas.At(99, 5), end);
  EXPECT_EQ(canvas.At(50, 10), kWhite);  // only the rectangle
  // Vertically: from the top to the bottom.
  api::GradientFillRect(canvas.dc(), RECT{0, 20, 10, 100}, kBlack, kWhite, true);
  // 80 rows make 27 bands, and the topmost was computed at f = 75 / 80, which leaves 255 × 5 / 80,
  // about 16, so it is not quite black.
  EXPECT_TRUE(Near(canvas.At(5, 20), kBlack, 20));
  EXPECT_EQ(canvas.At(5, 99), kWhite);
  EXPECT_EQ(canvas.At(5, 19), kWhite);
  EXPECT_EQ(canvas.At(10, 50), kWhite);
  size_t live = ctx_.LiveObjectCount();
  api::GradientFillRect(canvas.dc(), RECT{5, 5, 5, 50}, kBlack, kWhite, false);  // empty
  EXPECT_EQ(ctx_.LiveObjectCount(), live);
}

TEST_F(GdiTest, LightenColourFollowsTheHlsModel) {
  struct Case {
    OLE_COLOR in;
    COLORREF out;
  };
  // Grey 128 becomes 128 × 1.25 = 160. Green 128 stays below half lightness and keeps its zero
  // channels, as its saturation is 1, while pure red and blue pass half lightness and so gain 64
  // in the other channels.
  const Case cases[] = {
      {kWhite, RGB(204, 204, 204)},          // lightness above 0.99 is darkened to 0.8
      {RGB(128, 128, 128), RGB(160, 160, 160)},
      {RGB(255, 0, 0), RGB(255, 64, 64)},
      {RGB(0, 0, 255), RGB(64, 64, 255)},
      {RGB(0, 128, 0), RGB(0, 160, 0)},
      {0x80000000u | COLOR_3DHILIGHT, RGB(204, 204, 204)},
      {0x7F000000u, RGB(204, 204, 204)},     // untranslatable: −1, taken as white
      {kBlack, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(api::LightenColour(c.in), c.out);
    EXPECT_EQ(api::LightenColour(c.in), c.out);  // and from the one-entry cache
  }
}

TEST_F(GdiTest, LightenColourRemembersTheLastInput) {
  EXPECT_EQ(api::LightenColour(RGB(128, 128, 128)), RGB(160, 160, 160));
  // The cache answers for the same input without looking again.
  api::State().last_lighten_result = RGB(1, 2, 3);
  // Computing would give 160, so the planted colour can come only from the cache. The white below
  // is a different input and replaces the entry.
  EXPECT_EQ(api::LightenColour(RGB(128, 128, 128)), RGB(1, 2, 3));
  EXPECT_EQ(api::LightenColour(kWhite), RGB(204, 204, 204));
}

TEST_F(GdiTest, TransparentGlyphChangesOnlyItsDarkPixels) {
  COLORREF bg = RGB(0x40, 0x80, 0xC0);
  Canvas canvas(20, 20, bg);
  SetTextColor(canvas.dc(), kBlack);
  api::DrawFrameControlTransparent(canvas.dc(), RECT{2, 2, 13, 13}, DFC_MENU, DFCS_MENUCHECK);
  // The check of the 11 × 11 glyph starts 2 in: its first row is "......#".
  EXPECT_EQ(canvas.Picture({4, 4, 11, 11}, {{bg, '.'}, {kBlack, '#'}}),
            "......#\n"
            ".....##\n"
            "#...###\n"
            "##.###.\n"
            "#####..\n"
            ".###...\n"
            "..#....\n");
  // One light pixel inside the rectangle and, as right and bottom are exclusive, one just outside
  // it.
  EXPECT_EQ(canvas.At(2, 2), bg);
  EXPECT_EQ(canvas.At(13, 13), bg);
}

TEST_F(GdiTest, GlyphCacheGrowsForLargerGlyphsAndIsReusedForSmaller) {
  Canvas canvas(40, 40);
  mAPIAndCallbacksState& st = api::State();
  api::DrawFrameControlTransparent(canvas.dc(), RECT{0, 0, 15, 15}, DFC_MENU, DFCS_MENUBULLET);
  HBITMAP first = st.glyph_bitmap;
  ASSERT_TRUE(first);
  BITMAP info;
  GetObjectA(first, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(st.glyph_width, 15);
  api::DrawFrameControlTransparent(canvas.dc(), RECT{0, 0, 10, 12}, DFC_MENU, DFCS_MENUCHECK);
  // 10 × 12 fits into 15 × 15, so the bitmap stays, and the recorded size is still the bitmap's,
  // not the last glyph's.
  EXPECT_EQ(st.glyph_bitmap, first);
  EXPECT_EQ(st.glyph_width, 15);
  api::DrawFrameControlTransparent(canvas.dc(), RECT{0, 0, 10, 16}, DFC_MENU, DFCS_MENUCHECK);
  // One row too many is enough for a new bitmap, although the width would fit. The new one has
  // just the size asked for, so it is narrower than the old.
  EXPECT_NE(st.glyph_bitmap, first);
  EXPECT_EQ(st.glyph_height, 16);
  EXPECT_EQ(ctx_.LiveObjectCount(), 4u);  // canvas + glyph DC and bitmap
  api::ReleaseGlyphCache();
  EXPECT_EQ(ctx_.LiveObjectCount(), 2u);
  EXPECT_FALSE(st.glyph_dc);
  // A glyph with no area leaves no cache and paints nothing.
  api::DrawFrameControlTransparent(canvas.dc(), RECT{30, 30, 30, 39}, DFC_MENU, DFCS_MENUCHECK);
  EXPECT_EQ(ctx_.LiveObjectCount(), 2u);
  EXPECT_FALSE(st.glyph_dc);
  EXPECT_EQ(canvas.At(30, 30), kWhite);
}

TEST_F(GdiTest, ImageListIconsDrawnNormallyAndDisabled) {
  HIMAGELIST il = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  {
    Canvas art(16, 16, RGB(255, 0, 255));
    RECT square{4, 4, 8, 8};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(art.dc(), &square, red);
    DeleteObject(red);
    // Magenta becomes the transparent colour. The list keeps its own copy of the image, so the art
    // canvas can go at the end of this block.
    ImageList_AddMasked(il, art.bitmap(), RGB(255, 0, 255));
  }
  Canvas canvas(20, 20, GetSysColor(COLOR_MENU));
  api::ImageListDrawIcon(canvas.dc(), il, 0, 1, 1);
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_MENU));
  Canvas disabled(20, 20, GetSysColor(COLOR_MENU));
  size_t live = ctx_.LiveObjectCount();
  api::ImageListDrawIconDisabled(disabled.dc(), il, 0, 1, 1, 16);
  EXPECT_EQ(ctx_.LiveObjectCount(), live);  // the icon was destroyed
  // The square fills 5 to 8 on the canvas. The highlight copy lies one pixel further down and
  // right, so only it reaches (9, 9).
  EXPECT_EQ(disabled.At(5, 5), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(disabled.At(9, 9), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(disabled.At(1, 1), GetSysColor(COLOR_MENU));
  api::ImageListDrawIconDisabled(disabled.dc(), il, 5, 1, 1, 16);  // no such image: nothing, no leak
  EXPECT_EQ(ctx_.LiveObjectCount(), live);
  ImageList_Destroy(il);
}

class TileTest : public GdiTest {
 protected:
  // A 100 × 10 picture whose pixel x, y has colour RGB(x, y, 7).
  void SetUp() override {
    picture_ = std::make_unique<Canvas>(100, 10);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 100; ++x) SetPixel(picture_->dc(), x, y, RGB(x, y, 7));
    }
  }
  std::unique_ptr<Canvas> picture_;
};

TEST_F(TileTest, TilingIsAnchoredAtTheOriginAndContinuous) {
  Canvas canvas(300, 30);
  api::TileArea(canvas.dc(), 130, 3, 50, 12, picture_->dc(), 100, 10, 0, 0);
  api::TileArea(canvas.dc(), 180, 3, 85, 12, picture_->dc(), 100, 10, 0, 0);
  api::TileArea(canvas.dc(), 130, 15, 135, 9, picture_->dc(), 100, 10, 0, 0);
  EXPECT_EQ(canvas.At(130, 3), RGB(30, 3, 7));  // column 30 of the picture
  // The three areas meet at x = 180 and y = 15; one formula for the whole block shows that there
  // is no seam.
  for (int y = 3; y < 24; ++y) {
    for (int x = 130; x < 265; ++x) {
      ASSERT_EQ(canvas.At(x, y), RGB(x % 100, y % 10, 7)) << x << "," << y;
    }
  }
  EXPECT_EQ(canvas.At(129, 3), kWhite);
  EXPECT_EQ(canvas.At(265, 3), kWhite);
  EXPECT_EQ(canvas.At(130, 24), kWhite);
  EXPECT_EQ(canvas.At(130, 2), kWhite);
}

TEST_F(TileTest, OffsetsShiftThePattern) {
  Canvas canvas(50, 20);
  api::TileArea(canvas.dc(), 10, 0, 30, 20, picture_->dc(), 100, 10, 5, 2);
  // Column 10 + 5 and row 0 + 2 of the picture; at y = 8 the row is 10, which wraps to 0.
  EXPECT_EQ(canvas.At(10, 0), RGB(15, 2, 7));
  EXPECT_EQ(canvas.At(10, 8), RGB(15, 0, 7));
  // A zero width has to return early, as it would be the divisor of a modulo.
  api::TileArea(canvas.dc(), 0, 0, 10, 10, picture_->dc(), 0, 10, 0, 0);  // no picture width: nothing
  EXPECT_EQ(canvas.At(0, 0), kWhite);
}

TEST(HighColour, DisplayDepthIsTestedUntilItSucceeds) {
  struct Case {
    int bits;
    bool high;
  };
  // 9 bits is the lowest depth that counts as high colour and 8 the highest that does not. Each
  // case needs a fresh environment because the answer is kept in session state.
  for (Case c : {Case{32, true}, Case{16, true}, Case{9, true}, Case{8, false}, Case{4, false}}) {
    SCOPED_TRACE(c.bits);
    session::TestEnvironment env;
    env.screen().bits_per_pixel = c.bits;
    EXPECT_EQ(api::IsHighColourDisplay(), c.high);
    env.screen().bits_per_pixel = c.high ? 8 : 32;  // the answer is kept
    EXPECT_EQ(api::IsHighColourDisplay(), c.high);
    EXPECT_EQ(Graphics().LiveObjectCount(), 0u);
  }
  session::TestEnvironment env;
  env.screen().bits_per_pixel = 0;  // the test fails, so it is made again next time
  EXPECT_FALSE(api::IsHighColourDisplay());
  env.screen().bits_per_pixel = 24;
  EXPECT_TRUE(api::IsHighColourDisplay());
}

TEST_F(GdiTest, TranslateOleColourGivesMinusOneOnFailure) {
  // The high byte 0x80 marks the low bits as a system colour index; 0x40 is not a valid one, so
  // that call fails.
  EXPECT_EQ(api::TranslateOleColour(0x80000000u | COLOR_MENU, 0), GetSysColor(COLOR_MENU));
  EXPECT_EQ(api::TranslateOleColour(RGB(1, 2, 3), 0), RGB(1, 2, 3));
  EXPECT_EQ(api::TranslateOleColour(0x80000040u, 0), CLR_INVALID);
  EXPECT_EQ(static_cast<int32_t>(CLR_INVALID), -1);
}

}  // namespace
}  // namespace popupmenu
