// Message packing, key flags, structures by lParam, and twips.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/session/test_environment.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/messages.h"
#include "platform/win32/packing.h"
#include "platform/win32/screen.h"

namespace win32 {
namespace {

TEST(PackingTest, HalvesRoundTrip) {
  struct Case {
    int32_t low, high;
  } cases[] = {{0, 0}, {1, 2}, {0xFFFF, 0}, {0, 0xFFFF}, {0x1234, 0x8001}, {-1, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.low << "," << c.high);
    LPARAM packed = MAKELPARAM(c.low, c.high);
    // Each half keeps 16 bits only: -1 reads back as 0xFFFF unsigned and as -1 signed, while
    // 0x8001 reads back signed as -32767.
    EXPECT_EQ(LOWORD(packed), c.low & 0xFFFF);
    EXPECT_EQ(HIWORD(packed), c.high & 0xFFFF);
    EXPECT_EQ(SignedLoWord(packed), static_cast<int16_t>(c.low));
    EXPECT_EQ(SignedHiWord(packed), static_cast<int16_t>(c.high));
  }
  EXPECT_EQ(MAKELONG(2, 0x2), 0x20002);
  // A high half of 0x8000 lands on the sign bit, so the packed value is the lowest 32-bit integer.
  EXPECT_EQ(MAKELONG(0, 0x8000), static_cast<int32_t>(0x80000000u));
}

// The last row shows the layout: repeat count 3 in the low word, 0x4B shifted left 16 for the scan
// code, 0x01000000 for extended and 0x40000000 for a key already down, together 0x414B0003.
TEST(PackingTest, KeyFlagsUseTheRealBitLayout) {
  struct Case {
    const char* name;
    KeyFlags flags;
    uint32_t packed;
  } cases[] = {
      {"plain press", {1, 0, false, false, false, false}, 0x00000001},
      {"release", {1, 0, false, false, true, true}, 0xC0000001},
      {"alt held", {1, 0, false, true, false, false}, 0x20000001},
      {"extended, scan code, repeat", {3, 0x4B, true, false, true, false}, 0x414B0003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared unsigned because a release sets bit 31, which makes the signed value negative.
    EXPECT_EQ(static_cast<uint32_t>(PackKeyFlags(c.flags)), c.packed);
    EXPECT_EQ(UnpackKeyFlags(static_cast<LPARAM>(c.packed)), c.flags);
  }
}

TEST(StructTableTest, AStructureIsFoundByItsTypeWhilePinned) {
  session::TestEnvironment env;
  struct Measure {
    int32_t height = 0;
  } measure;
  struct Other {};
  // Declared outside the block so that the token can be tried again after the pin has ended.
  LPARAM token = 0;
  {
    PinnedStruct pinned(measure);
    token = pinned.lParam();
    ASSERT_NE(StructFromLParam<Measure>(token), nullptr);
    // The write goes through the token to the caller's own structure, not to a copy, which the
    // check for 17 after the block confirms.
    StructFromLParam<Measure>(token)->height = 17;
    EXPECT_EQ(StructFromLParam<Other>(token), nullptr);
    EXPECT_EQ(StructFromLParam<Measure>(token + 4), nullptr);
    EXPECT_EQ(StructFromLParam<Measure>(0), nullptr);
  }
  EXPECT_EQ(measure.height, 17);
  EXPECT_EQ(StructFromLParam<Measure>(token), nullptr);
}

TEST(TwipsTest, OneConversionPoint) {
  struct Case {
    int32_t twips;
    TwipsRounding rounding;
    int32_t pixels;
  } cases[] = {
      {0, TwipsRounding::kTruncate, 0},    {14, TwipsRounding::kTruncate, 0},
      {29, TwipsRounding::kTruncate, 1},   {-29, TwipsRounding::kTruncate, -1},
      {22, TwipsRounding::kNearest, 1},    {23, TwipsRounding::kNearest, 2},
      {7, TwipsRounding::kNearest, 0},     {-23, TwipsRounding::kNearest, -2},
      {1500, TwipsRounding::kNearest, 100}, {1500, TwipsRounding::kTruncate, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twips);
    // At 15 twips a pixel, 29 is 1.93 and truncates to 1, and -29 goes toward zero to -1, not down
    // to -2. To the nearest, 22 (1.47) gives 1 and 23 (1.53) gives 2.
    EXPECT_EQ(TwipsToPixels(c.twips, 15, c.rounding), c.pixels);
  }
  // Halves go to the even neighbour, as VB's conversion to Long does.
  EXPECT_EQ(TwipsToPixels(15, 10, TwipsRounding::kNearest), 2);
  // 2.5 tells the rules apart: rounding halves up would give 3.
  EXPECT_EQ(TwipsToPixels(25, 10, TwipsRounding::kNearest), 2);
  // A scale of zero gives 0 instead of dividing by it.
  EXPECT_EQ(TwipsToPixels(100, 0, TwipsRounding::kNearest), 0);

  session::TestEnvironment env;
  // Only the vertical scale changes, so mixing up the axes would show: 150 twips are 10 pixels
  // across at 15, but 12.5, cut to 12, down at 12. Going back, 10 pixels make 150 and 120.
  env.screen().twips_per_pixel_y = 12;
  EXPECT_EQ(TwipsToPixelsX(150, TwipsRounding::kTruncate), 10);
  EXPECT_EQ(TwipsToPixelsY(150, TwipsRounding::kTruncate), 12);
  EXPECT_EQ(PixelsToTwipsX(10), 150);
  EXPECT_EQ(PixelsToTwipsY(10), 120);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

TEST(ScreenTest, BothLayersGiveOneAnswerForEveryMetric) {
  session::TestEnvironment env;
  env.screen().width = 800;
  for (int32_t index : {SM_CXSCREEN, SM_CYSCREEN, gdi::SM_CYMENU, gdi::SM_CXMENUCHECK}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(GetSystemMetrics(index), gdi::GetSystemMetrics(index));
    // Without this, two layers that both answered 0 for an unknown index would pass as agreeing.
    EXPECT_NE(GetSystemMetrics(index), 0);
  }
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  gdi::HDC display = gdi::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // The display context must report the changed width too, so it has to read the session's screen
  // rather than a fixed size.
  EXPECT_EQ(gdi::GetDeviceCaps(display, gdi::HORZRES), 800);
  gdi::DeleteDC(display);
}

}  // namespace
}  // namespace win32
