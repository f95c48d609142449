// The one place where twips become pixels and back, with the factors of the
// session's screen.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

namespace win32 {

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

// Win32: one answer for each index, the graphics layer's (the screen's
// size comes from the session there).
int32_t GetSystemMetrics(int32_t nIndex);

}  // namespace win32
