// Helpers for pixel tests: a fresh session with the fixed test settings, a
// colour canvas to paint on, and golden-image comparison.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/session/test_environment.h"

namespace gdi::testing {

// A memory DC with a colour bitmap selected, cleaned up on destruction.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  // The rows as text, one character per pixel from `legend` (colour → char),
  // '?' for any other colour: compact pictures for exact assertions.
  std::string Picture(const RECT& r, const std::vector<std::pair<COLORREF, char>>& legend) const;

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

class GdiTest : public ::testing::Test {
 protected:
  session::TestEnvironment env_;
  GraphicsState& ctx_ = Graphics();
};

// Compares a surface with testdata/<name>.png (name = "folder/picture"). On a
// difference it writes the actual picture to the build folder's
// test-output/<name>.actual.png and
// fails naming it, the number of differing pixels and the first one. With
// FERNWICK_UPDATE_GOLDEN=1 it writes the golden file instead.
::testing::AssertionResult MatchesGolden(const Surface& actual, const std::string& name);
// The same against a golden file kept elsewhere in the source tree (the
// rendered examples); `name` names the actual picture in test-output.
::testing::AssertionResult MatchesGoldenFile(const Surface& actual, const std::filesystem::path& golden,
                                             const std::string& name);

}  // namespace gdi::testing
