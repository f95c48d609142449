/*
 * Checks FillRect and BitBlt pixel by pixel on small in-memory surfaces. Each test paints into a
 * DC, then reads the result back as a text picture or as single pixels. One-bit patterns, glyphs
 * and masks are built from rows of characters. The tests cover clipping, conversion between
 * one-bit and colour surfaces, the raster operations, and the origin and clip of a DC made over a
 * shared surface.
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
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A monochrome memory DC holding a w × h bitmap from rows of '#' (black)
// and '.' (white).
struct MonoDc {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
  // The first row sets the width, so there must be at least one row. The bitmap is made compatible
  // with a fresh memory DC, which makes it monochrome, and it has to be selected before SetPixel
  // can write to it.
  MonoDc(std::vector<std::string> rows) {
    dc = CreateCompatibleDC(HDC());
    bitmap = CreateCompatibleBitmap(dc, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    previous = SelectObject(dc, bitmap);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
      for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) SetPixel(dc, x, y, rows[y][x] == '#' ? kBlack : kWhite);
    }
  }
  ~MonoDc() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

TEST_F(GdiTest, FillRectPaintsExactlyTheRectangleClipped) {
  Canvas c(6, 4);
  HBRUSH red = CreateSolidBrush(kRed);
  // Clipped to the 6 × 4 canvas, this leaves columns 0 to 2 and rows 1 to 3.
  RECT r{-2, 1, 3, 9};
  EXPECT_EQ(FillRect(c.dc(), &r, red), 1);
  EXPECT_EQ(c.Picture({0, 0, 6, 4}, {{kWhite, '.'}, {kRed, 'r'}}),
            "......\n"
            "rrr...\n"
            "rrr...\n"
            "rrr...\n");
  // COLOR_xxx + 1 stands for the system colour.
  RECT one{5, 0, 6, 1};
  FillRect(c.dc(), &one, HBRUSH(COLOR_HIGHLIGHT + 1));
  EXPECT_EQ(c.At(5, 0), GetSysColor(COLOR_HIGHLIGHT));
  DeleteObject(red);
}

TEST_F(GdiTest, MonochromePatternBrushUsesTextAndBackgroundColours) {
  Canvas c(4, 2);
  MonoDc pattern({"#.", ".#"});
  HBRUSH brush = CreatePatternBrush(pattern.bitmap);
  SetTextColor(c.dc(), kRed);
  SetBkColor(c.dc(), kBlue);
  RECT all{0, 0, 4, 2};
  FillRect(c.dc(), &all, brush);
  // The 2 × 2 pattern repeats across the 4 × 2 area: its black pixels (bit 0) take the text colour
  // red, its white ones the background blue.
  EXPECT_EQ(c.Picture(all, {{kRed, 'r'}, {kBlue, 'b'}}), "rbrb\nbrbr\n");
  DeleteObject(brush);
}

TEST_F(GdiTest, SrcCopyCopiesAndClipsToBothSurfaces) {
  Canvas src(3, 3, kRed);
  Canvas dst(5, 5);
  // From column 1 the source has 2 × 3 pixels left, and the target has 4 × 4 from (1, 1), so only
  // 2 × 3 of the requested 10 × 10 are copied.
  EXPECT_TRUE(BitBlt(dst.dc(), 1, 1, 10, 10, src.dc(), 1, 0, SRCCOPY));
  EXPECT_EQ(dst.Picture({0, 0, 5, 5}, {{kWhite, '.'}, {kRed, 'r'}}),
            ".....\n"
            ".rr..\n"
            ".rr..\n"
            ".rr..\n"
            ".....\n");
}

TEST_F(GdiTest, MonoToColourTakesTextColourForZeroAndBackgroundForOne) {
  MonoDc glyph({"#.", ".."});
  Canvas dst(2, 2, RGB(0x80, 0x80, 0x80));
  SetTextColor(dst.dc(), kRed);
  SetBkColor(dst.dc(), kBlue);
  BitBlt(dst.dc(), 0, 0, 2, 2, glyph.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.Picture({0, 0, 2, 2}, {{kRed, 'r'}, {kBlue, 'b'}}), "rb\nbb\n");
}

TEST_F(GdiTest, SrcAndOfAMonoMaskOnWhiteBackgroundChangesOnlyTheDarkPixels) {
  // The transparent glyph drawing: black on white, ANDed with background white.
  MonoDc glyph({".#.", "###"});
  Canvas dst(3, 2, RGB(0x40, 0x80, 0xC0));
  SetBkColor(dst.dc(), kWhite);
  SetTextColor(dst.dc(), kBlack);
  BitBlt(dst.dc(), 0, 0, 3, 2, glyph.dc, 0, 0, SRCAND);
  COLORREF bg = RGB(0x40, 0x80, 0xC0);
  EXPECT_EQ(dst.Picture({0, 0, 3, 2}, {{bg, '.'}, {kBlack, '#'}}), ".#.\n###\n");
}

TEST_F(GdiTest, ColourToMonoGivesOneWhereTheSourceBackgroundColourIs) {
  Canvas src(3, 1, kRed);
  SetPixel(src.dc(), 1, 0, kBlue);
  SetBkColor(src.dc(), kRed);
  // The target starts all black, so the white results at 0 and 2 can only come from the copy.
  MonoDc dst({"###"});
  BitBlt(dst.dc, 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(dst.dc, 2, 0), kWhite);
}

TEST_F(GdiTest, RasterOperationsByTheirTruthTables) {
  struct Case {
    uint32_t rop;
    COLORREF expected;
  };
  // Source 0x0F0F0F over destination 0x333333, brush 0x550055.
  const Case cases[] = {
      {SRCCOPY, RGB(0x0F, 0x0F, 0x0F)}, {SRCAND, RGB(0x03, 0x03, 0x03)}, {SRCPAINT, RGB(0x3F, 0x3F, 0x3F)},
      {SRCINVERT, RGB(0x3C, 0x3C, 0x3C)}, {NOTSRCCOPY, RGB(0xF0, 0xF0, 0xF0)}, {PATCOPY, RGB(0x55, 0x00, 0x55)},
      {DSTINVERT, RGB(0xCC, 0xCC, 0xCC)}, {BLACKNESS, kBlack}, {WHITENESS, kWhite},
  };
  Canvas src(1, 1, RGB(0x0F, 0x0F, 0x0F));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    // Each operation gets a fresh target, since the one before has overwritten its pixel. Per
    // channel, 0x0F AND 0x33 is 0x03, OR gives 0x3F and XOR gives 0x3C.
    Canvas dst(1, 1, RGB(0x33, 0x33, 0x33));
    HBRUSH brush = CreateSolidBrush(RGB(0x55, 0x00, 0x55));
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, c.rop));
    EXPECT_EQ(dst.At(0, 0), c.expected);
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
  }
  // Operations without a source do not need a source DC.
  Canvas dst(1, 1);
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, HDC(), 0, 0, BLACKNESS));
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 1, 1, HDC(), 0, 0, SRCCOPY));
}

TEST_F(GdiTest, SurfaceDcPaintsAtItsOriginWithinItsClip) {
  auto surface = std::make_shared<Surface>(6, 3, Surface::Format::kColor32);
  surface->Fill(surface->Bounds(), kWhite);
  HDC dc = CreateSurfaceDC(surface, POINT{2, 1}, RECT{2, 1, 5, 3});
  HBRUSH red = CreateSolidBrush(kRed);
  RECT big{-10, -10, 10, 10};
  FillRect(dc, &big, red);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(surface->GetColor(1, 1), kWhite);
  EXPECT_EQ(surface->GetColor(2, 1), kRed);
  EXPECT_EQ(surface->GetColor(5, 1), kWhite);
  EXPECT_EQ(surface->GetColor(2, 0), kWhite);
  // Pattern brushes start at the DC's own origin.
  MonoDc pattern({"#.", ".#"});
  HBRUSH brush = CreatePatternBrush(pattern.bitmap);
  SetTextColor(dc, kBlack);
  SetBkColor(dc, kWhite);
  RECT all{0, 0, 3, 2};
  FillRect(dc, &all, brush);
  // Counted from the surface's corner, this pixel (2, 1) would fall on the start of the pattern's
  // second row, which is white. Black shows that the pattern is counted from the DC's origin.
  EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
  EXPECT_EQ(GetPixel(dc, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(dc, 1, 1), kBlack);
  DeleteObject(brush);
  DeleteObject(red);
  DeleteDC(dc);
}

}  // namespace
}  // namespace gdi
