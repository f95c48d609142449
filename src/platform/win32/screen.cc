/*
 * Converts lengths with one factor for each axis, read from the current screen at each call, so
 * nothing is cached here.
 */
#include "platform/win32/screen.h"

#include <cmath>

#include "platform/gdi/gdi.h"
#include "platform/win32/context.h"

namespace win32 {

int32_t TwipsToPixels(int32_t twips, int32_t twips_per_pixel, TwipsRounding rounding) {
  // Guards the division against a factor of zero.
  if (twips_per_pixel <= 0) return 0;
  // Rounds toward zero: -22 twips at 15 give -1.
  if (rounding == TwipsRounding::kTruncate) return twips / twips_per_pixel;
  // In the default rounding mode, 30 twips at 12 (2.5) give 2 and 42 (3.5) give 4.
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(twips) / twips_per_pixel));
}

int32_t PixelsToTwips(int32_t pixels, int32_t twips_per_pixel) { return pixels * twips_per_pixel; }

int32_t TwipsToPixelsX(int32_t twips, TwipsRounding rounding) {
  return TwipsToPixels(twips, Current().screen().twips_per_pixel_x, rounding);
}
int32_t TwipsToPixelsY(int32_t twips, TwipsRounding rounding) {
  return TwipsToPixels(twips, Current().screen().twips_per_pixel_y, rounding);
}
int32_t PixelsToTwipsX(int32_t pixels) { return PixelsToTwips(pixels, Current().screen().twips_per_pixel_x); }
int32_t PixelsToTwipsY(int32_t pixels) { return PixelsToTwips(pixels, Current().screen().twips_per_pixel_y); }

int32_t GetSystemMetrics(int32_t nIndex) { return gdi::GetSystemMetrics(nIndex); }

}  // namespace win32
