#include "addin/toolwindow/node_images.h"

#include <gtest/gtest.h>

#include "addin/toolwindow/doc_state.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/test_support.h"

namespace toolwindow {
namespace {

class NodeImagesTest : public gdi::testing::GdiTest {};

// Every picture drawn on a grey background, one beside the other: the
// magenta pixels let the background through.
TEST_F(NodeImagesTest, EveryPictureIsInTheListAndMagentaIsTransparent) {
  auto list = MakeNodeImages();
  ASSERT_EQ(list->Count(), kNodeImageCount);
  const gdi::COLORREF background = gdi::RGB(0, 128, 128);
  gdi::testing::Canvas canvas(kNodeImageCount * 18, 18, background);
  for (int32_t i = 1; i <= kNodeImageCount; ++i) ASSERT_TRUE(list->Draw(i, canvas.dc(), 1 + (i - 1) * 18, 1));
  for (int32_t i = 0; i < kNodeImageCount; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(canvas.At(1 + i * 18, 1), background);  // every top-left corner is transparent
  }
  EXPECT_EQ(canvas.At(1 + (kImageFolder - 1) * 18 + 6, 1 + 8), gdi::RGB(255, 255, 0));  // the folder is yellow
  EXPECT_TRUE(gdi::testing::MatchesGolden(*gdi::SurfaceOf(canvas.dc()), "toolwindow/node_images"));
}

}  // namespace
}  // namespace toolwindow
