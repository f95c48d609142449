/*
 * Checks the rules for object lifetime: what is counted, what may be selected or deleted, and what
 * a saved DC state brings back. The tests call the Win32-named functions and read the fixture's
 * ctx_, which is the current session's graphics state, to see the effect on the object table.
 * Several end by deleting everything and expecting a live count of 0, so a forgotten delete shows
 * up as a failure.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_support.h"

namespace gdi {
namespace {

using testing::GdiTest;

// Also checks that GetObjectA returns the full record size, so a bad handle fails here and not
// only in the caller's comparisons.
BITMAP InfoOf(HBITMAP bm) {
  BITMAP info;
  EXPECT_EQ(GetObjectA(bm, sizeof info, &info), static_cast<int>(sizeof info));
  return info;
}

TEST_F(GdiTest, BitmapCompatibleWithAMemoryDcIsMonochrome) {
  // With no device and with the display as reference alike: a fresh memory
  // DC holds a 1 × 1 monochrome bitmap, and compatible bitmaps follow it.
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  for (HDC ref : {HDC(), screen}) {
    SCOPED_TRACE(ref.value);
    HDC mem = CreateCompatibleDC(ref);
    ASSERT_TRUE(mem);
    HBITMAP bm = CreateCompatibleBitmap(mem, 7, 5);
    BITMAP info = InfoOf(bm);
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 5);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_TRUE(DeleteDC(mem));
  }
  // The display is a device DC, so its compatible bitmaps are 32-bit without any bitmap being
  // selected.
  HBITMAP colour = CreateCompatibleBitmap(screen, 3, 2);
  EXPECT_EQ(InfoOf(colour).bmBitsPixel, 32);
  DeleteObject(colour);
  DeleteDC(screen);
  EXPECT_EQ(ctx_.LiveObjectCount(), 0u);
}

// Display DCs measure text with no surface of their own, and draw on one
// screen-sized surface that every display DC shares.
TEST_F(GdiTest, DisplayDcsMeasureAndShareTheScreen) {
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(screen, "Wide", 4, &size));
  EXPECT_GT(size.cx, 0);
  RECT calc{0, 0, 0, 0};
  // Measuring through DrawTextA and through GetTextExtentPoint32A has to give the same size for a
  // single line.
  EXPECT_EQ(DrawTextA(screen, "Wide", 4, &calc, DT_CALCRECT), size.cy);
  EXPECT_EQ(calc.right, size.cx);
  const int w = GetDeviceCaps(screen, HORZRES), h = GetDeviceCaps(screen, VERTRES);
  // The first read creates the shared surface, filled with the background colour; the last valid
  // pixel is at w - 1, h - 1.
  EXPECT_EQ(GetPixel(screen, w - 1, h - 1), GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(SetPixel(screen, w - 1, h - 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  // One column past the right edge.
  EXPECT_EQ(GetPixel(screen, w, h - 1), CLR_INVALID);
  HDC other = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // The pixel written through the first DC is visible through the second.
  EXPECT_EQ(GetPixel(other, w - 1, h - 1), RGB(1, 2, 3));
  DeleteDC(other);
  DeleteDC(screen);
}

TEST_F(GdiTest, LiveObjectsAreCountedUntilDeleted) {
  EXPECT_EQ(ctx_.LiveObjectCount(), 0u);
  HDC dc = CreateCompatibleDC(HDC());
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  LOGFONTA lf = MakeLogFont(kBuiltinFontFace, 13);
  HFONT font = CreateFontIndirectA(&lf);
  // The DC, the brush and the font; the stock objects the DC starts with are left out.
  EXPECT_EQ(ctx_.LiveObjectCount(), 3u);
  EXPECT_EQ(ctx_.LiveObjectCount(ObjectKind::kBrush), 1u);
  // System colour brushes belong to the system.
  EXPECT_TRUE(GetSysColorBrush(COLOR_MENU));
  EXPECT_EQ(ctx_.LiveObjectCount(), 3u);
  DeleteObject(brush);
  DeleteObject(font);
  DeleteDC(dc);
  EXPECT_EQ(ctx_.LiveObjectCount(), 0u);
}

TEST_F(GdiTest, SelectedObjectsCannotBeDeleted) {
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
  HBRUSH brush = CreateSolidBrush(0);
  // The DC was new, so what comes back is the stock bitmap, and likewise the stock brush below.
  HGDIOBJ old_bitmap = SelectObject(dc, bm);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  EXPECT_EQ(old_bitmap, HGDIOBJ(ctx_.stock_bitmap()));
  EXPECT_EQ(old_brush, HGDIOBJ(ctx_.stock_brush()));
  EXPECT_FALSE(DeleteObject(bm));
  EXPECT_FALSE(DeleteObject(brush));
  // Selecting something else returns the object that was selected.
  EXPECT_EQ(SelectObject(dc, old_bitmap), HGDIOBJ(bm));
  EXPECT_EQ(SelectObject(dc, old_brush), HGDIOBJ(brush));
  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_TRUE(DeleteObject(brush));
  DeleteDC(dc);
}

TEST_F(GdiTest, DeletingADcReleasesWhatWasSelectedIntoIt) {
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
  SelectObject(dc, bm);
  DeleteDC(dc);
  // Succeeds only if DeleteDC lowered the bitmap's selection count; otherwise it would still count
  // as selected.
  EXPECT_TRUE(DeleteObject(bm));
}

TEST_F(GdiTest, ABitmapIsSelectedIntoOneDcAtATime) {
  HDC a = CreateCompatibleDC(HDC());
  HDC b = CreateCompatibleDC(HDC());
  HBITMAP bm = CreateCompatibleBitmap(a, 2, 2);
  EXPECT_TRUE(SelectObject(a, bm));
  EXPECT_FALSE(SelectObject(b, bm));
  // Selecting the stock bitmap into the first DC clears the owner recorded on bm, so the second DC
  // may take it.
  SelectObject(a, ctx_.stock_bitmap());
  EXPECT_TRUE(SelectObject(b, bm));
  DeleteDC(a);
  DeleteDC(b);
  // Has to follow DeleteDC(b), as bm is selected there until then.
  DeleteObject(bm);
}

TEST_F(GdiTest, StaleAndWrongKindHandlesAreRefused) {
  HDC dc = CreateCompatibleDC(HDC());
  HBRUSH brush = CreateSolidBrush(0);
  DeleteObject(brush);
  RECT r{0, 0, 1, 1};
  // The stale handle is 0x100 or above, so it cannot be taken for one of the small system colour
  // values that FillRect accepts.
  EXPECT_EQ(FillRect(dc, &r, brush), 0);
  EXPECT_FALSE(SelectObject(dc, brush));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(GetObjectA(brush, 0, nullptr), 0);
  // A DC handle is not a graphics object, and a brush is not a DC.
  EXPECT_FALSE(DeleteObject(HGDIOBJ(dc)));
  HBRUSH live = CreateSolidBrush(0);
  EXPECT_FALSE(DeleteDC(HDC(HGDIOBJ(live))));
  // Null is a valid reference DC, but a live handle of another kind is not.
  EXPECT_EQ(CreateCompatibleDC(HDC(HGDIOBJ(live))), HDC());
  DeleteDC(dc);
  // A second delete finds nothing, because the first removed the table entry.
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(SetBkMode(dc, OPAQUE), 0);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  DeleteObject(live);
}

TEST_F(GdiTest, SizesBelowOneAreRefused) {
  HDC dc = CreateCompatibleDC(HDC());
  // The last pair has valid sides but 10^10 pixels, so it tests the pixel limit and the 64-bit
  // product.
  for (auto [cx, cy] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {4, -3}, {100000, 100000}}) {
    SCOPED_TRACE(std::to_string(cx) + "x" + std::to_string(cy));
    EXPECT_FALSE(CreateCompatibleBitmap(dc, cx, cy));
    EXPECT_FALSE(CreateBitmap(cx, cy, 1, 32, nullptr));
  }
  // The size is fine here; 8 bits per pixel is refused because only 1 and 32 are supported.
  EXPECT_FALSE(CreateBitmap(4, 4, 1, 8, nullptr));
  EXPECT_FALSE(BitBlt(dc, 0, 0, 0, 5, dc, 0, 0, SRCCOPY));
  DeleteDC(dc);
  EXPECT_EQ(ctx_.LiveObjectCount(), 0u);
}

TEST_F(GdiTest, GetObjectReportsRecordsAndChecksTheBufferSize) {
  LOGFONTA lf = MakeLogFont(kBuiltinFontFace, -20, FW_BOLD);
  lf.lfItalic = 1;
  HFONT font = CreateFontIndirectA(&lf);
  LOGFONTA back;
  EXPECT_EQ(GetObjectA(font, sizeof back, &back), 60);
  EXPECT_EQ(back.lfHeight, -20);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfItalic, 1);
  EXPECT_STREQ(back.lfFaceName, kBuiltinFontFace);
  // One byte short of the 60-byte record, so nothing is delivered.
  EXPECT_EQ(GetObjectA(font, 59, &back), 0);
  EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
  DeleteObject(font);

  uint8_t bits[] = {0xA0, 0x00, 0x40, 0x00};  // 3 × 2, rows padded to 16 bits
  HBITMAP mono = CreateBitmap(3, 2, 1, 1, bits);
  BITMAP info;
  ASSERT_EQ(GetObjectA(mono, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(info.bmBitsPixel, 1);
  // (3 + 15) / 16 × 2 = 2 bytes per row.
  EXPECT_EQ(info.bmWidthBytes, 2);
  DeleteObject(mono);
}

TEST_F(GdiTest, RestoreDcPutsBackObjectsAndColours) {
  HDC dc = CreateCompatibleDC(HDC());
  HBRUSH a = CreateSolidBrush(RGB(1, 1, 1));
  HBRUSH b = CreateSolidBrush(RGB(2, 2, 2));
  SelectObject(dc, a);
  SetTextColor(dc, RGB(9, 9, 9));
  EXPECT_EQ(SaveDC(dc), 1);
  // From here brush a is held only by the saved level, with a selection count of 0.
  SelectObject(dc, b);
  SetTextColor(dc, RGB(7, 7, 7));
  SetBkMode(dc, TRANSPARENT);
  EXPECT_EQ(SaveDC(dc), 2);
  EXPECT_TRUE(RestoreDC(dc, 1));  // both levels go
  EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_TRUE(DeleteObject(b));   // no longer selected
  EXPECT_FALSE(DeleteObject(a));  // selected again
  // No level is left, so -1 works out as 0 - 1 + 1 = 0, below the first level.
  EXPECT_FALSE(RestoreDC(dc, -1));
  // Zero is refused at any depth, since levels are numbered from 1.
  EXPECT_FALSE(RestoreDC(dc, 0));
  DeleteDC(dc);
  // DeleteDC released the brush that RestoreDC had selected again.
  EXPECT_TRUE(DeleteObject(a));
}

TEST_F(GdiTest, FunctionsActOnTheCurrentSession) {
  session::Session other;
  {
    session::Scope inner(other);
    HBRUSH brush = CreateSolidBrush(0);
    // The brush is counted in the inner session alone; the outer one stays at 0.
    EXPECT_EQ(Graphics().LiveObjectCount(), 1u);
    EXPECT_EQ(ctx_.LiveObjectCount(), 0u);
    DeleteObject(brush);
  }
  // Leaving the block ends the inner scope and makes the fixture's session current again.
  EXPECT_EQ(&Graphics(), &ctx_);
}

// A plain TEST, because the GdiTest fixture would make a session current.
TEST(GdiWithoutSession, IsAProgrammingError) {
  EXPECT_THROW(CreateSolidBrush(0), std::logic_error);
}

}  // namespace
}  // namespace gdi
