/*
 * Exercises the system queries through their public functions: colour translation, the metrics
 * record with its size check, and settings that a test changes itself. The expected fonts are
 * those of the ForTests scheme, the expected colours those of Classic. The last test writes to the
 * session's settings and expects the following queries to see the change, so those functions must
 * not answer from values cached earlier.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_support.h"

namespace gdi {
namespace {

using testing::GdiTest;

TEST_F(GdiTest, OleTranslateColorResolvesSystemColours) {
  struct Case {
    OLE_COLOR in;
    HRESULT hr;
    COLORREF out;
  };
  // Index 31 is one past COLOR_MENUBAR, the last colour. 0x80000100 has a low byte of 0 and would
  // pass as the scroll bar colour if only that byte were read.
  const Case cases[] = {
      {0x00123456, S_OK, 0x00123456},
      {0x80000000u | COLOR_HIGHLIGHT, S_OK, RGB(10, 36, 106)},
      {0x80000000u | COLOR_MENU, S_OK, RGB(212, 208, 200)},
      {0x80000000u | 31, E_INVALIDARG, 0xDEAD},
      {0x80000100u, E_INVALIDARG, 0xDEAD},
      {0x02123456, S_OK, 0x00123456},
      {0x01000003, E_INVALIDARG, 0xDEAD},  // a palette index, with no palette
      {0xFFFFFFFF, E_INVALIDARG, 0xDEAD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // The preset value shows that a refused colour leaves the output alone.
    COLORREF out = 0xDEAD;
    EXPECT_EQ(OleTranslateColor(c.in, 0, &out), c.hr);
    EXPECT_EQ(out, c.out);
  }
}

TEST_F(GdiTest, NonClientMetricsNeedTheAnsiRecordSize) {
  NONCLIENTMETRICSA ncm;
  // Ten 4-byte integers and five 60-byte LOGFONTA records: 40 + 300 = 340.
  ncm.cbSize = 340;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &ncm, 0));
  EXPECT_EQ(ncm.cbSize, 340u);
  EXPECT_EQ(ncm.iMenuHeight, 18);
  EXPECT_STREQ(ncm.lfMenuFont.lfFaceName, kBuiltinFontFace);
  EXPECT_EQ(ncm.lfCaptionFont.lfWeight, FW_BOLD);

  NONCLIENTMETRICSA wrong;
  wrong.cbSize = 500;  // the wide record's size
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &wrong, 0));
  // A refused call must not have written to the record.
  EXPECT_EQ(wrong.iMenuHeight, 0);

  LOGFONTA lf;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, 0, &lf, 0));
  EXPECT_EQ(lf.lfHeight, 13);
  // The buffer is valid here, so the unknown action alone causes the failure.
  EXPECT_FALSE(SystemParametersInfoA(12345, 0, &lf, 0));
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, 0, nullptr, 0));
}

TEST_F(GdiTest, SettingsAreWhatTheTestFixed) {
  ctx_.settings().colors[COLOR_MENU] = RGB(1, 2, 3);
  ctx_.settings().metrics[SM_CYMENU] = 25;
  env_.screen().bits_per_pixel = 8;
  ctx_.settings().nonclient_available = false;
  EXPECT_EQ(GetSysColor(COLOR_MENU), RGB(1, 2, 3));
  LOGBRUSH lb;
  // The brush must carry the colour set above, not the scheme's original one.
  ASSERT_GT(GetObjectA(GetSysColorBrush(COLOR_MENU), sizeof lb, &lb), 0);
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 25);
  EXPECT_EQ(GetSystemMetrics(9999), 0);
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
  DeleteDC(screen);
  // The deleted handle no longer resolves, and the query answers 0.
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 0);
  NONCLIENTMETRICSA ncm;
  // The size is right this time, so the refusal comes from nonclient_available.
  ncm.cbSize = 340;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &ncm, 0));
  EXPECT_FALSE(CreateDCA("PRINTER", nullptr, nullptr, nullptr));
  EXPECT_EQ(GetSysColorBrush(99), HBRUSH());
}

}  // namespace
}  // namespace gdi
