/*
 * Stores and changes pixels in two formats: colour surfaces keep words in pixels_, monochrome ones
 * keep a 0 or 1 byte per pixel in bits_, and only the vector that fits the format is sized. The
 * pixel methods therefore choose by mono() before touching either. GetColor, SetColor, Fill and
 * Blend handle coordinates outside the surface, while Word and SetWord rely on the caller. SetWord
 * stores alpha as given; the other colour writes leave pixels opaque.
 */
#include "platform/gdi/surface.h"

#include <algorithm>

namespace gdi {

bool IsLightColor(COLORREF c) {
  // Rec. 601 luma, in integers.
  int luma = (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
  // The weights add up to 1000, so white gives 255. Pure red gives 76 and becomes black, pure
  // green gives 149 and becomes white.
  return luma >= 128;
}

Surface::Surface(int32_t width, int32_t height, Format format)
    : width_(width), height_(height), format_(format) {
  size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (mono()) {
    bits_.assign(n, 0);
  } else {
    pixels_.assign(n, 0xFF000000u);
  }
}

Surface::Surface(int32_t width, int32_t height, COLORREF fill)
    : width_(width), height_(height), format_(Format::kColor32) {
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), PixelFromColor(fill));
}

COLORREF Surface::GetColor(int32_t x, int32_t y) const {
  if (!Contains(x, y)) return CLR_INVALID;
  if (mono()) return MonoRow(y)[x] ? RGB(255, 255, 255) : RGB(0, 0, 0);
  return ColorFromPixel(Row(y)[x]);
}

void Surface::SetColor(int32_t x, int32_t y, COLORREF c) {
  if (!Contains(x, y)) return;
  if (mono()) {
    bits_[static_cast<size_t>(y) * width_ + x] = IsLightColor(c) ? 1 : 0;
  } else {
    Row(y)[x] = PixelFromColor(c);
  }
}

uint32_t Surface::Word(int32_t x, int32_t y) const {
  if (mono()) return MonoRow(y)[x] ? 0x00FFFFFFu : 0u;
  return Row(y)[x];
}

void Surface::SetWord(int32_t x, int32_t y, uint32_t w) {
  if (mono()) {
    // The lowest bit alone decides, so an inverted black, 0xFFFFFFFF, is stored as white just like
    // 0x00FFFFFF.
    bits_[static_cast<size_t>(y) * width_ + x] = (w & 1u) ? 1 : 0;
  } else {
    Row(y)[x] = w;
  }
}

void Surface::Fill(RECT r, COLORREF c) {
  // Clipping has to come first, because the row pointers below are not checked against the
  // surface.
  r = Intersect(r, Bounds());
  if (IsEmpty(r)) return;
  if (mono()) {
    uint8_t bit = IsLightColor(c) ? 1 : 0;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      uint8_t* row = &bits_[static_cast<size_t>(y) * width_];
      std::fill(row + r.left, row + r.right, bit);
    }
    return;
  }
  uint32_t word = PixelFromColor(c);
  for (int32_t y = r.top; y < r.bottom; ++y) std::fill(Row(y) + r.left, Row(y) + r.right, word);
}

void Surface::Blend(int32_t x, int32_t y, COLORREF c, uint8_t coverage) {
  if (!Contains(x, y) || coverage == 0) return;
  if (mono()) {
    if (coverage >= 128) SetColor(x, y, c);
    return;
  }
  // Gives the same colour as mix would at full coverage, without reading the old pixel.
  if (coverage == 255) {
    Row(y)[x] = PixelFromColor(c);
    return;
  }
  uint32_t old = Row(y)[x];
  auto mix = [&](uint32_t from, uint32_t to) {
    // Adding 127 rounds to the nearest value: from 0 to 180 at coverage 150 is 27000 / 255 =
    // 105.9, which becomes 106 where plain division would give 105.
    return (from * (255u - coverage) + to * coverage + 127u) / 255u;
  };
  uint32_t r = mix((old >> 16) & 0xFF, GetRValue(c));
  uint32_t g = mix((old >> 8) & 0xFF, GetGValue(c));
  uint32_t b = mix(old & 0xFF, GetBValue(c));
  Row(y)[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet give an empty result, not an inverted one: spans 0 to 10 and 20 to
  // 30 yield left 20, right 10, and right is raised to 20.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace gdi
