// Pixels of the classic look: the focus rectangle and disabled (embossed) text.
#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/look.h"
#include "platform/forms/picture.h"
#include "platform/forms/test_support.h"
#include "platform/gdi/test_support.h"

namespace forms {
namespace {

using testing::FormsTest;

const std::vector<std::pair<gdi::COLORREF, char>> kLegend = {
    {gdi::RGB(255, 255, 255), 'w'}, {gdi::RGB(212, 208, 200), '.'}, {gdi::RGB(128, 128, 128), 's'},
    {gdi::RGB(64, 64, 64), 'd'},    {gdi::RGB(0, 0, 0), 'X'},
};

class LookTest : public FormsTest {};

TEST_F(LookTest, TheFocusRectangleIsDottedAndDisabledTextIsEmbossed) {
  gdi::testing::Canvas canvas(8, 4, gdi::RGB(212, 208, 200));
  DrawFocusRect(canvas.dc(), {0, 0, 8, 4});
  EXPECT_EQ(canvas.Picture({0, 0, 8, 4}, kLegend),
            "X.X.X.X.\n"
            ".......X\n"
            "X.......\n"
            ".X.X.X.X\n");
  gdi::testing::Canvas text(20, 16, gdi::RGB(212, 208, 200));
  DrawCaption(text.dc(), u"I", {0, 0, 20, 16}, gdi::DT_LEFT, gdi::RGB(0, 0, 0), false);
  // The grey stroke with its white copy one pixel down and right, no black.
  bool white = false, grey = false, black = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 20; ++x) {
      white |= text.At(x, y) == gdi::RGB(255, 255, 255);
      grey |= text.At(x, y) == gdi::RGB(128, 128, 128);
      black |= text.At(x, y) == gdi::RGB(0, 0, 0);
      if (text.At(x, y) == gdi::RGB(128, 128, 128)) {
        EXPECT_NE(text.At(x + 1, y + 1), gdi::RGB(212, 208, 200)) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(white && grey && !black);
}

}  // namespace
}  // namespace forms
