// The lowest level: a rectangle of pixels. Colour surfaces hold 32-bit
// BGRA words (0xAARRGGBB in memory order B, G, R, A); monochrome ones hold
// one bit per pixel (0 black, 1 white), kept one byte each for simplicity.
// Everything here is clipped to the surface; nothing here knows handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/wintypes.h"

namespace gdi {

// A pixel word from a COLORREF (opaque) and back.
constexpr uint32_t PixelFromColor(COLORREF c) {
  return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) |
         (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(uint32_t p) {
  return RGB(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
}

// How a colour maps onto a monochrome surface: to the nearer of black and white.
bool IsLightColor(COLORREF c);

class Surface {
 public:
  enum class Format { kColor32, kMono1 };

  // Sizes must be at least 1 × 1; the callers check.
  Surface(int32_t width, int32_t height, Format format);
  // A colour surface filled with `fill` from the start.
  Surface(int32_t width, int32_t height, COLORREF fill);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  Format format() const { return format_; }
  bool mono() const { return format_ == Format::kMono1; }
  // Whether the alpha bytes carry transparency (a picture read from a file
  // with an alpha channel); drawing keeps every pixel opaque otherwise.
  bool has_alpha() const { return has_alpha_; }
  void set_has_alpha(bool v) { has_alpha_ = v; }

  // A pixel as a COLORREF (mono: black or white); outside gives CLR_INVALID.
  COLORREF GetColor(int32_t x, int32_t y) const;
  void SetColor(int32_t x, int32_t y, COLORREF c);

  // Raw words: colour 0xAARRGGBB; mono 0x00000000 or 0x00FFFFFF, so raster
  // operations can treat both alike. Coordinates must be inside.
  uint32_t Word(int32_t x, int32_t y) const;
  void SetWord(int32_t x, int32_t y, uint32_t w);

  // Fills the rectangle (clipped) with a colour.
  void Fill(RECT r, COLORREF c);
  // Blends a colour over one pixel with coverage 0..255 (mono: set when >= 128).
  void Blend(int32_t x, int32_t y, COLORREF c, uint8_t coverage);

  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  RECT Bounds() const { return RECT{0, 0, width_, height_}; }

  uint32_t* Row(int32_t y) { return &pixels_[static_cast<size_t>(y) * width_]; }
  const uint32_t* Row(int32_t y) const { return &pixels_[static_cast<size_t>(y) * width_]; }
  const uint8_t* MonoRow(int32_t y) const { return &bits_[static_cast<size_t>(y) * width_]; }

 private:
  int32_t width_;
  int32_t height_;
  Format format_;
  bool has_alpha_ = false;
  std::vector<uint32_t> pixels_;  // colour
  std::vector<uint8_t> bits_;     // mono
};

RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);

}  // namespace gdi
