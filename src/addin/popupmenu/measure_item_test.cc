// Measuring without a window: a memory device context with the built-in
// font (6 pixels a character, 7 when bold) and item records as the menu
// object keeps them.
#include "addin/popupmenu/measure_item.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/test_support.h"

namespace popupmenu {
namespace {

using gdi::testing::GdiTest;

// No native menu is created for these handles; they only have to differ, so that records can
// belong to two menus.
constexpr win32::HMENU kMenu = 100, kOtherMenu = 200;

tMenuItem Item(std::u16string caption, std::u16string shortcut = u"", win32::HMENU menu = kMenu) {
  tMenuItem item;
  item.sCaption = std::move(caption);
  item.sShortcut = std::move(shortcut);
  item.hMenu = menu;
  return item;
}

// Each test starts with the menu font of metrics selected in a memory device context. TearDown
// puts the earlier font back before the context is deleted and metrics is cleared, because a GDI
// font must not be deleted while a context still has it selected.
class OwnerMeasureTest : public GdiTest {
 protected:
  void SetUp() override {
    dc = gdi::CreateCompatibleDC(gdi::HDC());
    metrics.GetMetrics();
    kept = gdi::SelectObject(dc, metrics.FontHandle(MenuFOnt));
  }
  void TearDown() override {
    gdi::SelectObject(dc, kept);
    gdi::DeleteDC(dc);
    metrics.ClearUp();
  }
  // The default height is passed as a fixed 22, so the expected sizes don't depend on
  // DefaultItemHeightFor.
  ItemSize Measure(size_t index) { return MeasureMenuItem(items, index, dc, metrics, 22); }

  gdi::HDC dc;
  gdi::HGDIOBJ kept;
  cNCMetrics metrics;
  std::vector<tMenuItem> items;
};

// The limit itself belongs to the lower case: 18 still gives 22, while 19 gives 19 + 6 = 25.
TEST_F(OwnerMeasureTest, DefaultHeightFollowsTheMenuFontsTextHeight) {
  const struct {
    int32_t font_height, item_height;
  } cases[] = {{13, 22}, {18, 22}, {19, 25}, {20, 26}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font_height);
    const gdi::LOGFONTA lf = gdi::MakeLogFont(gdi::kBuiltinFontFace, c.font_height);
    gdi::HFONT font = gdi::CreateFontIndirectA(&lf);
    gdi::HGDIOBJ before = gdi::SelectObject(dc, font);
    EXPECT_EQ(DefaultItemHeightFor(dc), c.item_height);
    gdi::SelectObject(dc, before);
    gdi::DeleteObject(font);
  }
}

// "Tools" would need 32 + 5 x 6 = 62 pixels, yet the separator of the same menu stays 32 wide: it
// isn't stretched to the shared width.
TEST_F(OwnerMeasureTest, SeparatorsAndHeaders) {
  items = {Item(u"-"), Item(u"Tools")};
  items[1].bHeader = true;
  const ItemSize separator = Measure(0);
  EXPECT_EQ(separator.width, 32);
  EXPECT_EQ(separator.height, 6);
  EXPECT_EQ(Measure(1).height, 16);  // (3 x 22) \ 4
}

// The fourth caption has 17 characters and would widen the menu to 32 + 102 = 134 if it counted,
// but its menu is a different one.
TEST_F(OwnerMeasureTest, OneShortcutGivesTheWholeMenuItsColumn) {
  items = {Item(u"Open"), Item(u"Save &As", u"Ctrl+S"), Item(u"Close"), Item(u"A much longer one", u"F5", kOtherMenu)};
  // 32 + "Save As" (7 x 6, the "&" takes no room) + 8, then "Ctrl+S".
  for (size_t i : {0u, 1u, 2u}) {
    SCOPED_TRACE(i);
    const ItemSize size = Measure(i);
    EXPECT_EQ(size.width, 32 + 42 + 8 + 36);
    EXPECT_EQ(size.height, 22);
    EXPECT_EQ(items[i].lShortcutLeft, 32 + 42 + 8);
  }
  EXPECT_EQ(items[3].lShortcutLeft, 0);  // another menu is left alone
}

TEST_F(OwnerMeasureTest, NoShortcutNoColumn) {
  items = {Item(u"Open"), Item(u"Close")};
  EXPECT_EQ(Measure(0).width, 32 + 30);
  EXPECT_EQ(items[0].lShortcutLeft, 0);
}

// Item 0 is measured, yet the bold font of item 1 decides the width: 67 with bold "Close", 62
// without.
TEST_F(OwnerMeasureTest, ALongestTextThatIsDefaultIsMeasuredBold) {
  items = {Item(u"Open"), Item(u"Close")};
  items[1].bDefault = true;
  EXPECT_EQ(Measure(0).width, 32 + 5 * 7);
  items[1].bDefault = false;
  items[0].bDefault = true;  // not the longest: no bold
  EXPECT_EQ(Measure(0).width, 32 + 5 * 6);
}

// Both captions have three characters. If the later one won, its bold font would give 32 + 21 = 53
// instead of 50.
TEST_F(OwnerMeasureTest, ATieGoesToTheFirstItem) {
  items = {Item(u"Abc"), Item(u"Xyz")};
  items[1].bDefault = true;
  EXPECT_EQ(Measure(0).width, 32 + 18);
}

}  // namespace
}  // namespace popupmenu
