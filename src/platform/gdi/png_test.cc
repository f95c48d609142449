/*
 * Checks PNG reading and writing through real files: a round trip, monochrome output, alpha turned
 * into an image list mask, and the refusal of bad input. The fixture hands out paths in one
 * directory that these tests share, so two tests using the same file name would overwrite each
 * other's output. Nothing here deletes the files afterwards, which leaves them open to inspection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/gdi/test_support.h"

namespace gdi {
namespace {

using testing::Canvas;
using testing::GdiTest;

class PngTest : public GdiTest {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(FERNWICK_BINARY_DIR) / "test-output" / "png_test";
    // Succeeds as well when the directory is left from an earlier run.
    std::filesystem::create_directories(dir_);
  }
  std::string Path(const char* name) { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(PngTest, ABitmapSurvivesTheRoundTrip) {
  Canvas c(3, 2, RGB(1, 2, 3));
  // The marked pixel is the last column of the last row and has three different channel values, so
  // swapped axes or swapped channels would show.
  SetPixel(c.dc(), 2, 1, RGB(200, 100, 50));
  std::string path = Path("round.png");
  PngResult w = WritePng(c.dc(), path);
  ASSERT_TRUE(w.ok) << w.error;
  std::string error;
  HBITMAP back = ReadPng(path, &error);
  ASSERT_TRUE(back) << error;
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, back);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(200, 100, 50));
  BITMAP info;
  GetObjectA(back, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  // The bitmap is taken out of the DC before it is deleted, as GDI does not delete a bitmap that
  // is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(back);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(PngTest, MonochromeBitmapsAreWrittenBlackAndWhite) {
  // The highest bit is the leftmost pixel, so 0x80 means white, then black. The second byte pads
  // the row to 16 bits, as CreateBitmap expects.
  uint8_t bits[] = {0x80, 0x00};
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  std::string path = Path("mono.png");
  ASSERT_TRUE(WritePng(mono, path).ok);
  Surface s(1, 1, Surface::Format::kColor32);
  std::string error;
  ASSERT_TRUE(ReadPngSurface(path, &s, &error)) << error;
  EXPECT_EQ(s.GetColor(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(s.GetColor(1, 0), RGB(0, 0, 0));
  DeleteObject(mono);
}

TEST_F(PngTest, AlphaOfAPictureBecomesTheImageListMask) {
  // 4 × 4, pixel x, y = RGB(60x, 60y, 100) with alpha 30 (x + y).
  std::string path = std::string(FERNWICK_SOURCE_DIR) + "/fuzz/seeds/png/rgba_4x4.png";
  std::string error;
  HBITMAP picture = ReadPng(path, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_TRUE(SurfaceOf(picture)->has_alpha());
  HIMAGELIST il = ImageList_Create(4, 4, ILC_COLOR32, 1, 1);
  ASSERT_EQ(ImageList_Add(il, picture, HBITMAP()), 0);
  Canvas c(4, 4, RGB(0, 0, 0));
  ImageList_Draw(il, 0, c.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 0));          // alpha 0
  // The source pixel is RGB(60, 180, 100), yet black remains: alpha 120 counts as masked out.
  EXPECT_EQ(c.At(1, 3), RGB(0, 0, 0));          // alpha 120
  // Drawn at full strength, not blended: alpha 150 over black would give about 106 for red instead
  // of 180.
  EXPECT_EQ(c.At(3, 2), RGB(180, 120, 100));    // alpha 150
  ImageList_Destroy(il);
  DeleteObject(picture);
}

TEST_F(PngTest, BadFilesAreRefusedWithTheirName) {
  std::string garbage = Path("garbage.png");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(garbage) << "not a picture at all";
  // A real PNG cut short after its header.
  Canvas c(40, 40, RGB(9, 9, 9));
  std::string whole = Path("whole.png");
  ASSERT_TRUE(WritePng(c.dc(), whole).ok);
  std::string cut = Path("cut.png");
  {
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Sixty bytes cover the 8-byte signature and the 25-byte IHDR chunk but stop before the
    // closing chunk, so the file starts as a valid PNG.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 60);
  }
  for (const std::string& path : {Path("missing.png"), garbage, cut}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(ReadPng(path, &error));
    EXPECT_NE(error.find("cannot read " + path), std::string::npos) << error;
  }
  // The three refused reads must not have added a bitmap to the handle table.
  EXPECT_EQ(ctx_.LiveObjectCount(), 2u);  // only the canvas

  // The temporary file cannot be created in a missing folder, and the message must still name the
  // path that was asked for.
  PngResult r = WritePng(c.dc(), Path("no-such-folder/x.png"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("no-such-folder/x.png"), std::string::npos) << r.error;
  EXPECT_FALSE(WritePng(HDC(), Path("x.png")).ok);
}

}  // namespace
}  // namespace gdi
