/*
 * Draws list images, icons and resource bitmaps, then reads single pixels back to check what the
 * mask lets through and which colours are mapped. The list tests share a fixture that cuts one
 * magenta strip into two images, so expected positions follow from the square's place in its image
 * plus the drawing offset. Object counts and repeated destroy calls check who owns what. The
 * resource test changes the session's system colours between storing a bitmap and loading it.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_support.h"

namespace gdi {
namespace {

using testing::Canvas;
using testing::GdiTest;

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

class ImageListTest : public GdiTest {
 protected:
  void SetUp() override {
    list_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
    // Two 16 × 16 images in one strip: a red and a blue square on magenta.
    Canvas strip(32, 16, kMagenta);
    HBRUSH red = CreateSolidBrush(kRed);
    HBRUSH blue = CreateSolidBrush(kBlue);
    RECT a{2, 2, 6, 6};
    // Columns 18 to 21 of the strip are columns 2 to 5 of the second image, so both squares sit at
    // the same place in their images.
    RECT b{18, 2, 22, 6};
    FillRect(strip.dc(), &a, red);
    FillRect(strip.dc(), &b, blue);
    DeleteObject(red);
    DeleteObject(blue);
    ASSERT_EQ(ImageList_AddMasked(list_, strip.bitmap(), kMagenta), 0);
  }
  void TearDown() override { ImageList_Destroy(list_); }
  HIMAGELIST list_;
};

TEST_F(ImageListTest, TransparentDrawingLeavesMaskedPixelsAlone) {
  EXPECT_EQ(ImageList_GetImageCount(list_), 2);
  Canvas c(20, 20, kGreen);
  EXPECT_TRUE(ImageList_Draw(list_, 1, c.dc(), 3, 3, ILD_TRANSPARENT));
  // Drawn at 3, 3, the square covers 5 to 8 on both axes. The checks take its two opposite corners
  // and the pixels just outside them.
  EXPECT_EQ(c.At(5, 5), kBlue);
  EXPECT_EQ(c.At(8, 8), kBlue);
  EXPECT_EQ(c.At(4, 4), kGreen);
  EXPECT_EQ(c.At(9, 9), kGreen);
  // ILD_NORMAL paints the list's background colour where the mask is.
  ImageList_SetBkColor(list_, kRed);
  EXPECT_TRUE(ImageList_Draw(list_, 1, c.dc(), 3, 3, ILD_NORMAL));
  EXPECT_EQ(c.At(4, 4), kRed);
  // The image spans 3 to 18, so 18, 18 is its last background pixel and 19, 19 must stay
  // untouched.
  EXPECT_EQ(c.At(18, 18), kRed);
  EXPECT_EQ(c.At(19, 19), kGreen);
  // Index 2 equals the image count, the first value past the end.
  EXPECT_FALSE(ImageList_Draw(list_, 2, c.dc(), 0, 0, ILD_TRANSPARENT));
  EXPECT_FALSE(ImageList_Draw(list_, -1, c.dc(), 0, 0, ILD_TRANSPARENT));
}

TEST_F(ImageListTest, IconsAreCopiesTheCallerDestroys) {
  size_t before = ctx_.LiveObjectCount();
  HICON icon = ImageList_GetIcon(list_, 0, ILD_NORMAL);
  ASSERT_TRUE(icon);
  EXPECT_EQ(ctx_.LiveObjectCount(ObjectKind::kIcon), 1u);
  Canvas c(16, 16, kGreen);
  // The icon is passed as its bare handle value in the data argument.
  EXPECT_TRUE(DrawStateA(c.dc(), HBRUSH(), nullptr, icon.value, 0, 0, 0, 16, 16, DST_ICON));
  EXPECT_EQ(c.At(3, 3), kRed);
  EXPECT_EQ(c.At(0, 0), kGreen);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(ImageList_GetIcon(list_, 7, ILD_NORMAL));
  EXPECT_EQ(ctx_.LiveObjectCount(), before + 2);  // just the canvas
}

TEST_F(ImageListTest, MonochromeMaskMarksTransparentPixelsWithOne) {
  HIMAGELIST il = ImageList_Create(2, 1, ILC_MASK, 1, 1);
  Canvas image(2, 1, kRed);
  // 0x40 is 01000000 in binary: the leftmost bit, for the first pixel, is 0 and the next is 1. The
  // second byte only pads the row to 16 bits.
  uint8_t mask_bits[] = {0x40, 0x00};  // ".#": the second pixel is transparent
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, mask_bits);
  EXPECT_EQ(ImageList_Add(il, image.bitmap(), mask), 0);
  Canvas c(2, 1, kGreen);
  ImageList_Draw(il, 0, c.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(c.At(0, 0), kRed);
  EXPECT_EQ(c.At(1, 0), kGreen);
  // An image narrower than the list's images adds nothing.
  Canvas narrow(1, 1);
  // The width 1 / 2 comes to 0 whole images, hence −1 and not an index.
  EXPECT_EQ(ImageList_Add(il, narrow.bitmap(), HBITMAP()), -1);
  DeleteObject(mask);
  ImageList_Destroy(il);
  EXPECT_FALSE(ImageList_Destroy(il));
  EXPECT_FALSE(ImageList_Create(0, 16, 0, 1, 1));
}

TEST_F(GdiTest, LoadImageOfAModuleBitmapResource) {
  HINSTANCE module = CreateModule("addin");
  EXPECT_FALSE(LoadImageA(module, 49, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));  // it carries none
  {
    Canvas art(3, 1, RGB(192, 192, 192));
    SetPixel(art.dc(), 0, 0, RGB(128, 128, 128));
    SetPixel(art.dc(), 2, 0, RGB(1, 2, 3));
    ASSERT_TRUE(AddBitmapResource(module, 49, art.bitmap()));
  }
  // Set after the resource was stored, which shows that the greys are mapped at load time with the
  // colours then in force.
  ctx_.settings().colors[COLOR_3DFACE] = RGB(10, 20, 30);
  ctx_.settings().colors[COLOR_3DSHADOW] = RGB(40, 50, 60);
  HBITMAP bm = HBITMAP(LoadImageA(module, 49, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  ASSERT_TRUE(bm);
  // The one live object is the loaded bitmap; the module is not counted.
  EXPECT_EQ(ctx_.LiveObjectCount(), 1u);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bm);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(40, 50, 60));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(10, 20, 30));
  // This colour is none of the three greys, so it comes through unchanged even with the mapping
  // flag.
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(1, 2, 3));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bm);
  EXPECT_FALSE(LoadImageA(HINSTANCE(), 49, IMAGE_BITMAP, 0, 0, 0));
  EXPECT_FALSE(LoadImageA(module, 49, 1 /* IMAGE_ICON */, 0, 0, 0));
}

}  // namespace
}  // namespace gdi
