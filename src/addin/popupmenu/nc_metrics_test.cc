/*
 * Checks the metrics object against a graphics state whose system settings each test can change.
 * The tests set the records first and call GetMetrics after, because the object works on the
 * copies it read then. Fonts are checked by reading their LOGFONT back, and ownership by counting
 * live objects, so a test that leaves a font behind fails at its final count.
 */
#include "addin/popupmenu/nc_metrics.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/error.h"
#include "platform/gdi/test_support.h"

namespace popupmenu {
namespace {

using gdi::testing::GdiTest;

// 60 is the full size of a LOGFONTA: five 4-byte numbers, eight single bytes and a 32-byte face
// name.
gdi::LOGFONTA LogFontOf(gdi::HFONT font) {
  gdi::LOGFONTA lf;
  EXPECT_EQ(gdi::GetObjectA(font, sizeof lf, &lf), 60);
  return lf;
}

TEST_F(GdiTest, BeforeGetMetricsSizesAreZeroAndFontsComeFromZeroLogFonts) {
  cNCMetrics m;
  for (int32_t size : {m.CaptionHeight(), m.CaptionWIdth(), m.MenuHeight(), m.MenuWidth(), m.ScrollHeight(),
                       m.ScrollWidth(), m.SMCaptionHeight(), m.SMCaptionWIdth(), m.BorderWidth()}) {
    EXPECT_EQ(size, 0);
  }
  gdi::HFONT font = m.FontHandle(MenuFOnt);
  ASSERT_TRUE(font) << ctx_.last_font_error();
  gdi::LOGFONTA zero;
  gdi::LOGFONTA got = LogFontOf(font);
  // The whole record is compared, so a stray value in any field would show.
  EXPECT_EQ(std::memcmp(&got, &zero, sizeof zero), 0);
}

// Each size gets a different number, so a getter that returned its neighbour's field would be
// caught.
TEST_F(GdiTest, GetMetricsReadsTheSystemRecordAndIconTitleFont) {
  gdi::NONCLIENTMETRICSA& n = ctx_.settings().nonclient;
  n.iBorderWidth = 2;
  n.iScrollWidth = 17;
  n.iScrollHeight = 18;
  n.iCaptionWidth = 19;
  n.iCaptionHeight = 20;
  n.iSmCaptionWidth = 21;
  n.iSmCaptionHeight = 22;
  n.iMenuWidth = 23;
  n.iMenuHeight = 24;
  ctx_.settings().icon_title_font = gdi::MakeLogFont(gdi::kBuiltinFontFace, 17);
  cNCMetrics m;
  EXPECT_TRUE(m.GetMetrics());
  EXPECT_EQ(m.BorderWidth(), 2);
  EXPECT_EQ(m.ScrollWidth(), 17);
  EXPECT_EQ(m.ScrollHeight(), 18);
  EXPECT_EQ(m.CaptionWIdth(), 19);
  EXPECT_EQ(m.CaptionHeight(), 20);
  EXPECT_EQ(m.SMCaptionWIdth(), 21);
  EXPECT_EQ(m.SMCaptionHeight(), 22);
  EXPECT_EQ(m.MenuWidth(), 23);
  EXPECT_EQ(m.MenuHeight(), 24);
  EXPECT_EQ(LogFontOf(m.FontHandle(IconFont)).lfHeight, 17);
  EXPECT_EQ(LogFontOf(m.FontHandle(CaptionFont)).lfWeight, gdi::FW_BOLD);
}

// The icon font is read second: when only that fails, the menu height has already been filled in.
TEST_F(GdiTest, GetMetricsFailsWhenEitherRecordCannotBeRead) {
  cNCMetrics m;
  ctx_.settings().icon_title_font_available = false;
  EXPECT_FALSE(m.GetMetrics());
  EXPECT_EQ(m.MenuHeight(), 18);  // the first record was read
  ctx_.settings().icon_title_font_available = true;
  ctx_.settings().nonclient_available = false;
  EXPECT_FALSE(m.GetMetrics());
}

TEST_F(GdiTest, FontHandleIsCachedUntilClearUp) {
  {
    cNCMetrics m;
    m.GetMetrics();
    gdi::HFONT first = m.FontHandle(MenuFOnt);
    ASSERT_TRUE(first);
    EXPECT_EQ(m.FontHandle(MenuFOnt), first);
    EXPECT_NE(m.FontHandle(SMCaptionFont), first);
    // Three calls leave two fonts, because the second request for the menu font came from the
    // cache.
    EXPECT_EQ(ctx_.LiveObjectCount(gdi::ObjectKind::kFont), 2u);
    EXPECT_TRUE(m.ClearUp().IsEmpty());
    EXPECT_EQ(ctx_.LiveObjectCount(gdi::ObjectKind::kFont), 0u);
    gdi::HFONT again = m.FontHandle(MenuFOnt);
    EXPECT_NE(again, first);
    // GetMetrics starts with ClearUp.
    m.GetMetrics();
    EXPECT_EQ(ctx_.LiveObjectCount(gdi::ObjectKind::kFont), 0u);
    // Leaves one font in the cache at the end of the scope, so that the destructor has something
    // to free.
    m.FontHandle(StatusFont);
  }
  // The object owns its cached fonts.
  EXPECT_EQ(ctx_.LiveObjectCount(), 0u);
}

TEST_F(GdiTest, FontTypeOutsideOneToSixIsACallerError) {
  cNCMetrics m;
  for (int32_t type : {0, 7, -1}) {
    SCOPED_TRACE(type);
    try {
      m.FontHandle(static_cast<CNCMetricsFontTypes>(type));
      ADD_FAILURE() << "no error raised";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.number(), 9);
    }
  }
}

TEST_F(GdiTest, BoldenedFontHandleRaisesTheWeight) {
  struct Case {
    int32_t weight;
    int32_t bold;
  };
  // 699 and 700 sit on either side of the limit: anything below 700 becomes 700, anything from
  // there on 900.
  const Case cases[] = {{0, 700}, {400, 700}, {699, 700}, {700, 900}, {800, 900}, {900, 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    ctx_.settings().nonclient.lfMenuFont = gdi::MakeLogFont(gdi::kBuiltinFontFace, 13, c.weight);
    cNCMetrics m;
    m.GetMetrics();
    gdi::HFONT bold = m.BoldenedFontHandle(MenuFOnt);
    EXPECT_EQ(LogFontOf(bold).lfWeight, c.bold);
    EXPECT_EQ(LogFontOf(bold).lfHeight, 13);
    EXPECT_NE(bold, m.FontHandle(MenuFOnt));
    gdi::DeleteObject(bold);  // the caller's
  }
  cNCMetrics m;
  // Unlike FontHandle, an unknown type raises no error here: it starts from a zeroed LOGFONT,
  // whose weight 0 becomes 700.
  gdi::HFONT outside = m.BoldenedFontHandle(static_cast<CNCMetricsFontTypes>(9));
  ASSERT_TRUE(outside);
  EXPECT_EQ(LogFontOf(outside).lfWeight, 700);
  gdi::DeleteObject(outside);
  EXPECT_EQ(ctx_.LiveObjectCount(), 0u);
}

}  // namespace
}  // namespace popupmenu
