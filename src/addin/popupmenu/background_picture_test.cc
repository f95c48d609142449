/*
 * Checks the copy through pixels, sizes and the live GDI object count of the test context. The
 * counts show who owns what: a filled copy holds two objects, a caller's bitmap adds one and a
 * canvas two.
 */
#include "addin/popupmenu/background_picture.h"

#include <gtest/gtest.h>

#include "platform/gdi/test_support.h"

namespace popupmenu {
namespace {

using namespace gdi;
using gdi::testing::Canvas;
using gdi::testing::GdiTest;

// A caller's picture: a bitmap not selected anywhere, x, y → RGB(x, y, 1).
HBITMAP MakePicture(int w, int h) {
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bm);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetPixel(dc, x, y, RGB(x, y, 1));
  }
  // Takes the bitmap out of this DC, since Set must select it into a DC of its own.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteDC(screen);
  return bm;
}

TEST_F(GdiTest, TheCopyOutlivesTheCallersPicture) {
  BackgroundPictureCopy copy;
  HBITMAP picture = MakePicture(8, 4);
  copy.Set(picture);
  DeleteObject(picture);
  ASSERT_TRUE(copy.HasPicture());
  EXPECT_EQ(copy.width(), 8);
  EXPECT_EQ(copy.height(), 4);
  EXPECT_EQ(GetPixel(copy.dc(), 7, 3), RGB(7, 3, 1));
  EXPECT_EQ(ctx_.LiveObjectCount(), 2u);  // its DC and bitmap
  Canvas canvas(20, 10);
  copy.Tile(canvas.dc(), RECT{10, 5, 20, 10});
  // With an 8 by 4 picture, 10 mod 8 is 2 and 5 mod 4 is 1.
  EXPECT_EQ(canvas.At(10, 5), RGB(2, 1, 1));  // anchored at 0, 0
  EXPECT_EQ(canvas.At(9, 5), RGB(255, 255, 255));
  copy.Clear();
  EXPECT_FALSE(copy.HasPicture());
  EXPECT_EQ(copy.width(), 0);
  EXPECT_EQ(ctx_.LiveObjectCount(), 2u);  // the canvas only
}

TEST_F(GdiTest, SettingAgainReplacesAndBadPicturesLeaveNone) {
  BackgroundPictureCopy copy;
  HBITMAP a = MakePicture(3, 3);
  HBITMAP b = MakePicture(5, 2);
  copy.Set(a);
  copy.Set(b);
  EXPECT_EQ(copy.width(), 5);
  // Two caller bitmaps plus the DC and bitmap of the second copy; the first copy's pair is gone.
  EXPECT_EQ(ctx_.LiveObjectCount(), 4u);
  // A picture selected into the caller's DC cannot be copied.
  HDC callers = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(callers, a);
  // Set clears before it tries to copy, so the copy of b goes too.
  copy.Set(a);
  EXPECT_FALSE(copy.HasPicture());
  SelectObject(callers, old);
  DeleteDC(callers);
  DeleteObject(a);
  DeleteObject(b);
  copy.Set(a);  // stale
  EXPECT_FALSE(copy.HasPicture());
  EXPECT_EQ(ctx_.LiveObjectCount(), 0u);
  copy.Set(b);
  copy.Clear();
  // Clearing an empty copy does nothing, as its handles are already null.
  copy.Clear();
}

TEST_F(GdiTest, ReleasingTheCopyDeletesItsObjects) {
  HBITMAP picture = MakePicture(2, 2);
  {
    BackgroundPictureCopy copy;
    copy.Set(picture);
    // The caller's bitmap plus the copy's two objects.
    EXPECT_EQ(ctx_.LiveObjectCount(), 3u);
  }
  EXPECT_EQ(ctx_.LiveObjectCount(), 1u);
  DeleteObject(picture);
}

}  // namespace
}  // namespace popupmenu
