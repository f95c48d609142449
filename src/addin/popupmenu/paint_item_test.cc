// Painting single items into small canvases, pixel by pixel, without a
// window or a menu loop.
#include "addin/popupmenu/paint_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "addin/popupmenu/api_and_callbacks.h"
#include "platform/gdi/test_support.h"

namespace popupmenu {
namespace {

using gdi::GetSysColor;
using gdi::testing::Canvas;

constexpr gdi::COLORREF kUntouched = gdi::RGB(255, 0, 255);
constexpr gdi::COLORREF kRed = gdi::RGB(255, 0, 0);
constexpr int32_t kWidth = 80, kH = 22;

tMenuItem Item(std::u16string caption) {
  tMenuItem item;
  item.sCaption = std::move(caption);
  return item;
}

class OwnerDrawTest : public ::testing::Test {
 protected:
  explicit OwnerDrawTest(int bits = 32) {
    env_.screen().bits_per_pixel = bits;
    metrics.GetMetrics();
    settings.metrics = &metrics;
    settings.default_height = kH;
  }
  ~OwnerDrawTest() override {
    canvas.reset();
    if (settings.image_list) gdi::ImageList_Destroy(settings.image_list);
    metrics.ClearUp();
  }

  // A list with one 16 x 16 red icon.
  void GiveImageList() {
    settings.image_list = gdi::ImageList_Create(16, 16, gdi::ILC_COLOR32 | gdi::ILC_MASK, 1, 1);
    Canvas icon(16, 16, kRed);
    gdi::ImageList_AddMasked(settings.image_list, icon.bitmap(), kUntouched);
  }

  void Draw(const tMenuItem& item, int32_t top, bool selected, bool from_keyboard = false, bool disabled = false,
            int32_t index = 1) {
    DrawRequest q;
    q.dc = canvas->dc();
    q.rect = {0, top, kWidth, top + kH};
    q.selected = selected;
    q.disabled = disabled;
    q.checked = item.bChecked;
    q.from_keyboard = from_keyboard;
    DrawMenuItem(item, index, settings, q, last_disabled);
  }

  gdi::COLORREF At(int x, int y) const { return canvas->At(x, y); }
  static bool Near(gdi::COLORREF a, gdi::COLORREF b, int tolerance) {
    return std::abs(gdi::GetRValue(a) - gdi::GetRValue(b)) <= tolerance &&
           std::abs(gdi::GetGValue(a) - gdi::GetGValue(b)) <= tolerance &&
           std::abs(gdi::GetBValue(a) - gdi::GetBValue(b)) <= tolerance;
  }

  session::TestEnvironment env_;
  gdi::GraphicsState& ctx_ = gdi::Graphics();
  cNCMetrics metrics;
  DrawSettings settings;
  int32_t last_disabled = 0;
  std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>(kWidth, 2 * kH, kUntouched);
};

TEST_F(OwnerDrawTest, ASeparatorIsAnEtchedLineTwoPixelsBelowItsTop) {
  DrawRequest q;
  q.dc = canvas->dc();
  q.rect = {0, 0, kWidth, 6};
  q.disabled = true;
  DrawMenuItem(Item(u"-"), 1, settings, q, last_disabled);
  for (int y : {0, 1, 4, 5}) EXPECT_EQ(At(10, y), kUntouched) << y;
  EXPECT_EQ(At(10, 2), GetSysColor(gdi::COLOR_3DSHADOW));
  EXPECT_EQ(At(10, 3), GetSysColor(gdi::COLOR_3DHILIGHT));
}

TEST_F(OwnerDrawTest, HeadersAsCaptionBarOrSeparatorLine) {
  tMenuItem header = Item(u"Tools");
  header.bHeader = true;
  Draw(header, 0, false, false, true);
  EXPECT_EQ(At(0, 0), kUntouched);  // shrunk by 1 across and 2 down
  EXPECT_EQ(At(1, 1), kUntouched);
  EXPECT_EQ(At(1, 2), GetSysColor(gdi::COLOR_INACTIVECAPTION));
  EXPECT_EQ(At(kWidth - 2, kH - 3), GetSysColor(gdi::COLOR_INACTIVECAPTION));
  EXPECT_EQ(At(kWidth - 1, kH - 3), kUntouched);

  settings.header_separator = true;
  Draw(header, kH, false, false, true);
  const int m = kH + (kH - 2) / 2;
  EXPECT_EQ(At(0, m), GetSysColor(gdi::COLOR_3DSHADOW));
  EXPECT_EQ(At(0, m + 1), GetSysColor(gdi::COLOR_3DHILIGHT));
  // The text is drawn opaque over the middle of the line.
  const std::string middle = canvas->Picture({kWidth / 2 - 10, m, kWidth / 2 + 10, m + 1},
                                             {{GetSysColor(gdi::COLOR_3DSHADOW), 's'}});
  EXPECT_EQ(middle.find('s'), std::string::npos) << middle;
}

// The system highlights a disabled item under the mouse; only the arrow
// keys may show that, and the highlight is painted back when it leaves.
TEST_F(OwnerDrawTest, ADisabledItemIsHighlightedOnlyByKeyboard) {
  const tMenuItem item = Item(u"");
  const gdi::COLORREF highlight = GetSysColor(gdi::COLOR_HIGHLIGHT), menu = GetSysColor(gdi::COLOR_MENU);
  const struct {
    const char* step;
    bool selected, keyboard;
    gdi::COLORREF expected;
  } steps[] = {
      {"mouse onto it", true, false, kUntouched},
      {"mouse away", false, false, kUntouched},
      {"arrow key onto it", true, true, highlight},
      {"mouse away", false, false, menu},
      {"mouse back", true, false, menu},
      {"arrow key onto it", true, true, highlight},
      {"arrow key away", false, true, menu},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    Draw(item, 0, s.selected, s.keyboard, true, 3);
    EXPECT_EQ(At(kWidth - 2, 1), s.expected);
  }
  EXPECT_EQ(last_disabled, 3);
}

TEST_F(OwnerDrawTest, ADisabledItemsTextIsEmbossedUnlessKeyboardSelected) {
  const tMenuItem item = Item(u"I");
  const gdi::RECT text{kH + 2, 0, kH + 12, kH};
  auto count = [&](gdi::COLORREF colour) {
    const std::string picture = canvas->Picture(text, {{colour, '#'}});
    return std::count(picture.begin(), picture.end(), '#');
  };
  Draw(item, 0, false, false, true);
  EXPECT_GT(count(GetSysColor(gdi::COLOR_3DHILIGHT)), 0);
  EXPECT_GT(count(GetSysColor(gdi::COLOR_GRAYTEXT)), 0);
  canvas = std::make_unique<Canvas>(kWidth, 2 * kH, kUntouched);
  Draw(item, 0, true, true, true);
  EXPECT_EQ(count(GetSysColor(gdi::COLOR_3DHILIGHT)), 0);
  EXPECT_GT(count(GetSysColor(gdi::COLOR_GRAYTEXT)), 0);
}

TEST_F(OwnerDrawTest, ACheckedItemWithAnIconShowsItInASunkenFrameWithoutATick) {
  GiveImageList();
  tMenuItem item = Item(u"");
  item.bChecked = true;
  item.lIconIndex = 0;
  Draw(item, 0, false);
  const int x = (kH - 18) / 2;
  EXPECT_EQ(At(x + 1 + 8, 4 + 8), kRed);
  // Sunken frame around 0, 2 to h - 1, h: dark top left, light bottom right.
  EXPECT_EQ(At(5, 2), GetSysColor(gdi::COLOR_3DSHADOW));
  EXPECT_EQ(At(0, 10), GetSysColor(gdi::COLOR_3DSHADOW));
  EXPECT_EQ(At(5, kH - 1), GetSysColor(gdi::COLOR_3DHILIGHT));
  EXPECT_EQ(At(kH - 2, 10), GetSysColor(gdi::COLOR_3DHILIGHT));
  // The check square is lightened button face; no tick in the text colour.
  EXPECT_EQ(At(1, 3), mAPIAndCallbacks::LightenColour(GetSysColor(gdi::COLOR_BTNFACE)));
  const std::string square = canvas->Picture({0, 2, kH - 1, kH}, {{GetSysColor(gdi::COLOR_MENUTEXT), 'x'}});
  EXPECT_EQ(square.find('x'), std::string::npos) << square;
}

TEST_F(OwnerDrawTest, ACheckedItemWithoutAnIconShowsTheTick) {
  tMenuItem item = Item(u"");
  item.bChecked = true;
  Draw(item, 0, false);
  const std::string square = canvas->Picture({0, 2, kH - 1, kH}, {{GetSysColor(gdi::COLOR_MENUTEXT), 'x'}});
  EXPECT_NE(square.find('x'), std::string::npos);
}

// The highlight's white text colour must not reach the mark: white
// through the glyph's mask leaves the square empty.
TEST_F(OwnerDrawTest, AHighlightedItemKeepsItsMark) {
  const gdi::COLORREF black = gdi::RGB(0, 0, 0);
  for (bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "option" : "tick");
    tMenuItem item = Item(u"I");
    item.bChecked = !radio;
    item.bRadioCheck = radio;
    Draw(item, 0, true);
    const std::string square = canvas->Picture({1, 3, kH - 2, kH - 1}, {{black, 'x'}});
    EXPECT_NE(square.find('x'), std::string::npos) << square;
    // The caption after it is still in the highlight text colour.
    const std::string text = canvas->Picture({kH + 2, 0, kH + 12, kH}, {{GetSysColor(gdi::COLOR_HIGHLIGHTTEXT), 'w'}});
    EXPECT_NE(text.find('w'), std::string::npos) << text;
  }
}

// A disabled mark is embossed like disabled text, not a black tick beside
// grey words.
TEST_F(OwnerDrawTest, ADisabledMarkIsEmbossed) {
  for (bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "option" : "tick");
    canvas = std::make_unique<Canvas>(kWidth, 2 * kH, kUntouched);
    tMenuItem item = Item(u"I");
    item.bChecked = !radio;
    item.bRadioCheck = radio;
    Draw(item, 0, false, false, true);
    auto count = [&](gdi::COLORREF colour) {
      const std::string inside = canvas->Picture({1, 3, kH - 2, kH - 1}, {{colour, '#'}});
      return std::count(inside.begin(), inside.end(), '#');
    };
    EXPECT_EQ(count(gdi::RGB(0, 0, 0)), 0);
    EXPECT_GT(count(GetSysColor(gdi::COLOR_GRAYTEXT)), 0);
    EXPECT_GT(count(GetSysColor(gdi::COLOR_3DHILIGHT)), 0);
  }
}

// A tick leaves the glyph's white background colour in the device context;
// the header's opaque text must still sit on the menu colour.
TEST_F(OwnerDrawTest, ASeparatorHeaderAfterATickHasNoWhiteBox) {
  settings.header_separator = true;
  tMenuItem ticked = Item(u"I");
  ticked.bChecked = true;
  Draw(ticked, 0, false);
  tMenuItem header = Item(u"Tools");
  header.bHeader = true;
  Draw(header, kH, false, false, true);
  const int m = kH + (kH - 2) / 2;
  const gdi::RECT above_line{kWidth / 2 - 12, kH + 1, kWidth / 2 + 12, m};
  const std::string text = canvas->Picture(above_line, {{gdi::RGB(255, 255, 255), 'w'},
                                                        {GetSysColor(gdi::COLOR_MENU), '.'}});
  EXPECT_EQ(text.find('w'), std::string::npos) << text;
  EXPECT_NE(text.find('.'), std::string::npos) << text;
}

TEST_F(OwnerDrawTest, TheGradientRunsFromHighlightToMenuBesideAMenuColouredIconColumn) {
  GiveImageList();
  settings.gradient = true;
  tMenuItem item = Item(u"");
  item.lIconIndex = 0;
  Draw(item, 0, true);
  // Banded: the leftmost band is a step away from the start colour.
  EXPECT_TRUE(Near(At(kH, 10), GetSysColor(gdi::COLOR_HIGHLIGHT), 32)) << std::hex << At(kH, 10);
  EXPECT_TRUE(Near(At(kWidth / 2 + kH / 2, 10), gdi::RGB(111, 122, 153), 24)) << std::hex << At(kWidth / 2 + kH / 2, 10);
  EXPECT_EQ(At(kWidth - 1, 10), GetSysColor(gdi::COLOR_MENU));
  EXPECT_EQ(At(1, 1), GetSysColor(gdi::COLOR_MENU));
  EXPECT_EQ(At(kH - 3, 1), GetSysColor(gdi::COLOR_MENU));
  EXPECT_EQ(At(kH - 1, 1), kUntouched);  // the column ends at l + h - 1, the background starts at l + h
  // A selected item with an icon gets a raised frame.
  EXPECT_EQ(At(5, 0), GetSysColor(gdi::COLOR_3DHILIGHT));
}

TEST_F(OwnerDrawTest, ThePictureIsContinuousFromItemToItem) {
  const uint32_t pixels[] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u, 0xFF010203u};
  gdi::HBITMAP bitmap = gdi::CreateBitmap(2, 3, 1, 32, pixels);
  BackgroundPictureCopy picture;
  picture.Set(bitmap);
  gdi::DeleteObject(bitmap);
  settings.picture = &picture;
  Draw(Item(u""), 0, false);
  Draw(Item(u""), kH, false);
  Canvas reference(2, 3);
  gdi::BitBlt(reference.dc(), 0, 0, 2, 3, picture.dc(), 0, 0, gdi::SRCCOPY);
  for (int y = 0; y < 2 * kH; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(At(x, y), reference.At(x % 2, y % 3)) << x << ", " << y;
  // A selected item is painted over the picture.
  Draw(Item(u""), kH, true);
  EXPECT_EQ(At(kWidth - 2, kH + 1), GetSysColor(gdi::COLOR_HIGHLIGHT));
}

class EightBitDrawTest : public OwnerDrawTest {
 protected:
  EightBitDrawTest() : OwnerDrawTest(8) {}
};

TEST_F(EightBitDrawTest, TheCheckSquareGetsThePatternOrNothing) {
  tMenuItem item = Item(u"");
  item.bChecked = true;
  Draw(item, 0, false);
  EXPECT_EQ(At(1, 3), GetSysColor(gdi::COLOR_MENU));  // no pattern bitmap: the icon column's colour

  const uint32_t checker[] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
  settings.pattern = gdi::CreateBitmap(2, 2, 1, 32, checker);
  Draw(item, kH, false);
  EXPECT_NE(At(1, kH + 3), At(2, kH + 3));
  EXPECT_EQ(At(1, kH + 3), At(2, kH + 4));

  settings.highlight_checked = false;
  Draw(item, 0, false);
  EXPECT_EQ(At(1, 3), GetSysColor(gdi::COLOR_BTNFACE));
  Draw(item, 0, true);  // selected: button face whatever the depth
  EXPECT_EQ(At(1, 3), GetSysColor(gdi::COLOR_BTNFACE));
  gdi::DeleteObject(settings.pattern);
}

}  // namespace
}  // namespace popupmenu
