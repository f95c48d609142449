/*
 * Checks text measurement and drawing through rectangles and pixels read back from a canvas. The
 * built-in font has fixed cells, so its tests expect exact numbers, while the DejaVu outlines are
 * held to small tolerances. A typical test selects a font into a canvas DC, measures with
 * DT_CALCRECT or draws, and then looks at single pixels or a text picture of a few rows. The
 * remaining tests cover the choice of a font file, a missing file and the font folder setting.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_support.h"

namespace gdi {
namespace {

using testing::Canvas;
using testing::GdiTest;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Owns the fonts a test makes. TearDown deletes them after the test body has ended, when the
// canvases local to it are already gone.
class DrawTextTest : public GdiTest {
 protected:
  HFONT Font(const char* face, int32_t height, int32_t weight = FW_NORMAL) {
    LOGFONTA lf = MakeLogFont(face, height, weight);
    HFONT f = CreateFontIndirectA(&lf);
    // Kept in creation order, so fonts_[0] is the first font of a test; two tests select it into
    // their second canvas.
    fonts_.push_back(f);
    return f;
  }
  void TearDown() override {
    for (HFONT f : fonts_) DeleteObject(f);
  }
  // Starts from an empty rectangle at (10, 20), so callers subtract 10 from right and 20 from
  // bottom. The offset also shows that measuring leaves the top left corner in place.
  RECT Measure(HDC dc, const char* text, UINT format = 0) {
    RECT r{10, 20, 10, 20};
    DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
    return r;
  }
  std::vector<HFONT> fonts_;
};

TEST_F(DrawTextTest, BuiltinFontMeasuresExactly) {
  Canvas c(10, 10);
  struct Case {
    int32_t height;
    const char* text;
    UINT format;
    int32_t width;
    int32_t rect_height;
  };
  // At height 13 a character cell is 6 by 13. "a&&b" shows three characters, 3 * 6 = 18.
  // "ab\r\ncde" is as wide as "cde" and two lines high, 2 * 13 = 26; as a single line its five
  // letters give 30, the line break adding no width.
  const Case cases[] = {
      {13, "yY", 0, 12, 13},
      {20, "yY", 0, 24, 20},       // scale 2
      {-13, "yY", 0, 12, 13},      // negative heights measure alike
      {13, "&File", 0, 24, 13},    // the prefix is not counted
      {13, "&File", DT_NOPREFIX, 30, 13},
      {13, "a&&b", 0, 18, 13},     // "&&" is one literal "&"
      {13, "ab\r\ncde", 0, 18, 26},
      {13, "ab\r\ncde", DT_SINGLELINE, 30, 13},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.text) + " @" + std::to_string(k.height));
    HGDIOBJ old = SelectObject(c.dc(), Font(kBuiltinFontFace, k.height));
    RECT r = Measure(c.dc(), k.text, k.format);
    EXPECT_EQ(r, (RECT{10, 20, 10 + k.width, 20 + k.rect_height}));
    SelectObject(c.dc(), old);
  }
}

TEST_F(DrawTextTest, TextOutDrawsWhatTheExtentMeasures) {
  Canvas c(40, 20);
  SelectObject(c.dc(), Font(kBuiltinFontFace, 13));
  SIZE size;
  // Length -1 takes the whole terminated string: three characters of 6 pixels.
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "H&i", -1, &size));
  EXPECT_EQ(size.cx, 18);  // no prefix processing here
  EXPECT_EQ(size.cy, 13);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  // Only two characters, "H&", are drawn: the box covers x 2 to 13 and y 3 to 15, so (13, 15) is
  // its last pixel and (14, 3) lies outside.
  EXPECT_TRUE(TextOutA(c.dc(), 2, 3, "H&i", 2));
  EXPECT_EQ(c.At(2, 3), RGB(0, 0, 255));
  EXPECT_EQ(c.At(13, 15), RGB(0, 0, 255));
  EXPECT_EQ(c.At(14, 3), kWhite);
  EXPECT_EQ(c.At(2, 5), kBlack);  // the H's left stem
  SelectObject(c.dc(), ctx_.stock_font());
}

TEST_F(DrawTextTest, BoldBuiltinFontIsWider) {
  Canvas c(10, 10);
  SelectObject(c.dc(), Font(kBuiltinFontFace, 13, FW_BOLD));
  // Two pixels more than the 12 of the same text in normal weight.
  EXPECT_EQ(Measure(c.dc(), "yY").right - 10, 14);
  SelectObject(c.dc(), ctx_.stock_font());
}

TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacterOnly) {
  Canvas c(30, 13);
  SelectObject(c.dc(), Font(kBuiltinFontFace, 13));
  // Without a background fill, everything that is not white is ink or underline. The cells of a, b
  // and c start at x 0, 6 and 12, which puts the underline of "b" at columns 6 to 11.
  SetBkMode(c.dc(), TRANSPARENT);
  RECT r{0, 0, 30, 13};
  DrawTextA(c.dc(), "a&bc", -1, &r, 0);
  // Ascent is 2 + 7 = 9: the underline is row 9, just below the letters, under "b" only.
  EXPECT_EQ(c.Picture({0, 9, 18, 10}, {{kWhite, '.'}, {kBlack, '#'}}), "......######......\n");
  RECT r2{0, 0, 30, 13};
  Canvas d(30, 13);
  SelectObject(d.dc(), fonts_[0]);
  // The "&" still disappears from the text, but no underline is drawn, so the same row stays
  // blank.
  DrawTextA(d.dc(), "a&bc", -1, &r2, DT_HIDEPREFIX);
  EXPECT_EQ(d.Picture({0, 9, 18, 10}, {{kWhite, '.'}, {kBlack, '#'}}), "..................\n");
  SelectObject(c.dc(), ctx_.stock_font());
  SelectObject(d.dc(), ctx_.stock_font());
}

TEST_F(DrawTextTest, CentredSingleLineAndBackgroundModes) {
  Canvas c(40, 21);
  SelectObject(c.dc(), Font(kBuiltinFontFace, 13));
  SetBkColor(c.dc(), RGB(0, 0, 255));
  RECT r{0, 0, 40, 21};
  // Centring gives (40 - 6) / 2 = 17 and (21 - 13) / 2 = 4. DT_VCENTER takes effect only together
  // with DT_SINGLELINE.
  DrawTextA(c.dc(), "I", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // "I" is 6 wide, 13 high: box at x 17..23, y 4..17 in the background colour.
  EXPECT_EQ(c.At(17, 4), RGB(0, 0, 255));
  EXPECT_EQ(c.At(16, 4), kWhite);
  EXPECT_EQ(c.At(22, 16), RGB(0, 0, 255));
  EXPECT_EQ(c.At(23, 17), kWhite);
  // The I's bar: row 0 of the glyph is ".###." at y 4 + 2.
  EXPECT_EQ(c.Picture({17, 6, 23, 7}, {{RGB(0, 0, 255), '.'}, {kBlack, '#'}}), ".###..\n");

  // The same placement without the fill: the corner of the cell stays white and only the glyph is
  // black.
  Canvas t(40, 21);
  SelectObject(t.dc(), fonts_[0]);
  SetBkMode(t.dc(), TRANSPARENT);
  DrawTextA(t.dc(), "I", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(t.At(17, 4), kWhite);
  EXPECT_EQ(t.At(18, 6), kBlack);
  SelectObject(c.dc(), ctx_.stock_font());
  SelectObject(t.dc(), ctx_.stock_font());
}

TEST_F(DrawTextTest, TextIsClippedToItsRectangle) {
  Canvas c(20, 13);
  SelectObject(c.dc(), Font(kBuiltinFontFace, 13));
  // Three columns for a text that needs 18: without DT_NOCLIP nothing may be painted from column 3
  // on.
  RECT r{0, 0, 3, 13};
  SetBkMode(c.dc(), TRANSPARENT);
  DrawTextA(c.dc(), "MMM", -1, &r, 0);
  for (int x = 3; x < 20; ++x) {
    for (int y = 0; y < 13; ++y) ASSERT_EQ(c.At(x, y), kWhite) << x << "," << y;
  }
  SelectObject(c.dc(), ctx_.stock_font());
}

TEST(FontMapping, FaceNamesMapToDejaVuFiles) {
  struct Case {
    const char* face;
    int32_t weight;
    bool italic;
    const char* file;
  };
  // Covers a lower-case face, a weight above bold, and an empty face with weight 0, which falls
  // back to the regular sans file. The built-in face maps to no file, whatever the bold weight
  // asks for.
  const Case cases[] = {
      {"MS Sans Serif", 400, false, "DejaVuSans.ttf"},
      {"Tahoma", 700, false, "DejaVuSans-Bold.ttf"},
      {"arial", 400, true, "DejaVuSans-Oblique.ttf"},
      {"Segoe UI", 800, true, "DejaVuSans-BoldOblique.ttf"},
      {"", 0, false, "DejaVuSans.ttf"},
      {"Courier New", 400, false, "DejaVuSansMono.ttf"},
      {"Times New Roman", 700, true, "DejaVuSerif-BoldItalic.ttf"},
      {kBuiltinFontFace, 700, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    LOGFONTA lf = MakeLogFont(c.face, -11, c.weight);
    lf.lfItalic = c.italic;
    EXPECT_EQ(FontLibrary::FileFor(lf), c.file);
  }
}

// Ink bounds of what was drawn: columns and rows that changed.
RECT InkBounds(const Canvas& c, int w, int h) {
  // Starts inside out, so the first inked pixel sets all four sides; a blank canvas returns {w, h,
  // 0, 0}. Right and bottom are exclusive: a single pixel at (5, 7) gives {5, 7, 6, 8}.
  RECT b{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (c.At(x, y) == kWhite) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x + 1);
      b.bottom = std::max(b.bottom, y + 1);
    }
  }
  return b;
}

TEST_F(DrawTextTest, DejaVuMeasurementAgreesWithRendering) {
  Canvas c(200, 40);
  HFONT regular = Font("Tahoma", -11);
  ASSERT_TRUE(regular) << ctx_.last_font_error();
  SelectObject(c.dc(), regular);
  SetBkMode(c.dc(), TRANSPARENT);
  RECT m = Measure(c.dc(), "Hello, World");
  int32_t width = m.right - m.left;
  int32_t height = m.bottom - m.top;
  EXPECT_GT(width, 40);
  EXPECT_GE(height, 11);
  EXPECT_LE(height, 16);
  RECT r{0, 0, 200, 40};
  DrawTextA(c.dc(), "Hello, World", -1, &r, 0);
  RECT ink = InkBounds(c, 200, 40);
  EXPECT_GE(ink.left, 0);
  // The measured width and the last inked column need not coincide, so the ink may end one pixel
  // beyond the width or up to three short of it.
  EXPECT_LE(ink.right, width + 1);
  EXPECT_GE(ink.right, width - 3);
  EXPECT_LE(ink.bottom, height);
  // Bold takes the bold face and is wider; cell heights are honoured.
  SelectObject(c.dc(), Font("Tahoma", -11, FW_BOLD));
  EXPECT_GT(Measure(c.dc(), "Hello, World").right - 10, width);
  SelectObject(c.dc(), Font("Arial", 20));
  int32_t cell = Measure(c.dc(), "Hy").bottom - 20;
  // A positive height asks for the whole cell, here 20, with one pixel of leeway either way.
  EXPECT_GE(cell, 19);
  EXPECT_LE(cell, 21);
  SelectObject(c.dc(), ctx_.stock_font());
}

// Builds its own environment instead of using the fixture, because the font folder has to be set
// in the options beforehand.
TEST(FontFiles, AMissingFontFileFailsCleanly) {
  session::Options options = session::Options::ForTests();
  options.font_dir = "/nonexistent/fonts";
  session::TestEnvironment env(options);
  GraphicsState& ctx = Graphics();
  LOGFONTA lf = MakeLogFont("Tahoma", -11);
  EXPECT_FALSE(CreateFontIndirectA(&lf));
  EXPECT_EQ(ctx.last_font_error(), "cannot open the font file /nonexistent/fonts/DejaVuSans.ttf");
  // The built-in font needs no file.
  LOGFONTA builtin = MakeLogFont(kBuiltinFontFace, 13);
  HFONT f = CreateFontIndirectA(&builtin);
  EXPECT_TRUE(f);
  // A successful creation also clears the error left by the failed one.
  EXPECT_EQ(ctx.last_font_error(), "");
  DeleteObject(f);
}

TEST(FontFiles, FontFolderComesFromTheEnvironment) {
  ::setenv("FERNWICK_FONT_DIR", "/some/where", 1);
  // Both lookups run in one process, so the variable has to be read at each call; a cached folder
  // would fail the second check.
  EXPECT_EQ(FontLibrary::DefaultFontDir(), "/some/where");
  ::unsetenv("FERNWICK_FONT_DIR");
  EXPECT_EQ(FontLibrary::DefaultFontDir(), "/usr/share/fonts/truetype/dejavu");
}

}  // namespace
}  // namespace gdi
