// The screen: its size in pixels and its twips per pixel, and the one place
// where twips become pixels and back.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

namespace win32 {

struct Screen {
  int32_t width = 1024;
  int32_t height = 768;
  int32_t twips_per_pixel_x = 15;  // 1440 twips per inch at 96 dpi
  int32_t twips_per_pixel_y = 15;
};

enum class TwipsRounding {
  kTruncate,  // integer division, as VB's "\" operator
  kNearest,   // "/" then conversion to Long: halves round to even
};

int32_t TwipsToPixels(int32_t twips, int32_t twips_per_pixel, TwipsRounding rounding);
int32_t PixelsToTwips(int32_t pixels, int32_t twips_per_pixel);

// The same with the current screen's factors.
int32_t TwipsToPixelsX(int32_t twips, TwipsRounding rounding);
int32_t TwipsToPixelsY(int32_t twips, TwipsRounding rounding);
int32_t PixelsToTwipsX(int32_t pixels);
int32_t PixelsToTwipsY(int32_t pixels);

// Win32
int32_t GetSystemMetrics(int32_t nIndex);

}  // namespace win32
