/*
 * Backs pixel tests with an off-screen bitmap to paint on and a comparison of a rendered surface
 * with a PNG on disk. A Canvas holds a memory DC and its bitmap together for its lifetime, and its
 * pixels are read back through that DC. Golden checks take one path: the name becomes a file,
 * which is either rewritten or loaded, checked for size and then compared pixel by pixel. Failures
 * of that comparison, an unreadable golden included, go through one helper that saves the actual
 * picture first.
 */
#include "platform/gdi/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/gdi/png.h"

namespace gdi::testing {

Canvas::Canvas(int width, int height, COLORREF fill) {
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  dc_ = CreateCompatibleDC(screen);
  // Made from the screen DC, not from dc_: in GDI a new memory DC holds a monochrome bitmap, and
  // one compatible with it would be monochrome too.
  bitmap_ = CreateCompatibleBitmap(screen, width, height);
  DeleteDC(screen);
  previous_ = SelectObject(dc_, bitmap_);
  HBRUSH brush = CreateSolidBrush(fill);
  RECT all{0, 0, width, height};
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

Canvas::~Canvas() {
  // The bitmap must leave the DC before it is deleted.
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

std::string Canvas::Picture(const RECT& r, const std::vector<std::pair<COLORREF, char>>& legend) const {
  std::string out;
  // Right and bottom are exclusive: {0, 9, 18, 10} gives one row of 18 characters and a newline.
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = At(x, y);
      char ch = '?';
      for (const auto& [color, mark] : legend) {
        if (color == c) {
          ch = mark;
          break;
        }
      }
      out.push_back(ch);
    }
    out.push_back('\n');
  }
  return out;
}

::testing::AssertionResult MatchesGolden(const Surface& actual, const std::string& name) {
  return MatchesGoldenFile(actual, std::filesystem::path(FERNWICK_SOURCE_DIR) / "testdata" / (name + ".png"), name);
}

::testing::AssertionResult MatchesGoldenFile(const Surface& actual, const std::filesystem::path& golden,
                                             const std::string& name) {
  namespace fs = std::filesystem;
  // Only the exact value "1" updates; nothing is compared then.
  if (const char* update = std::getenv("FERNWICK_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    PngResult r = WritePng(actual, golden.string());
    if (!r.ok) return ::testing::AssertionFailure() << r.error;
    return ::testing::AssertionSuccess();
  }
  fs::path actual_path = fs::path(FERNWICK_BINARY_DIR) / "test-output" / (name + ".actual.png");
  fs::create_directories(actual_path.parent_path());
  auto fail = [&](const std::string& why) {
    PngResult r = WritePng(actual, actual_path.string());
    return ::testing::AssertionFailure() << why << "; actual picture: "
                                         << (r.ok ? actual_path.string() : r.error);
  };
  Surface expected(1, 1, Surface::Format::kColor32);
  std::string error;
  if (!ReadPngSurface(golden.string(), &expected, &error)) return fail(error);
  // Must come before the pixel loop, which takes its bounds from `actual` but reads both surfaces.
  if (expected.width() != actual.width() || expected.height() != actual.height()) {
    std::ostringstream why;
    why << golden.string() << " is " << expected.width() << "x" << expected.height() << ", the render "
        << actual.width() << "x" << actual.height();
    return fail(why.str());
  }
  int differing = 0;
  std::ostringstream first;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if (expected.GetColor(x, y) == actual.GetColor(x, y)) continue;
      // The post-increment counts every difference but describes only the first.
      if (differing++ == 0) {
        first << " (first at " << x << "," << y << ": expected 0x" << std::hex << expected.GetColor(x, y)
              << ", got 0x" << actual.GetColor(x, y) << ")";
      }
    }
  }
  if (differing) return fail(std::to_string(differing) + " pixels differ from " + golden.string() + first.str());
  return ::testing::AssertionSuccess();
}

}  // namespace gdi::testing
