/*
 * Converts system metrics from pixels to twips on each call, keeping nothing between calls; at 15
 * twips per pixel, a 1024-pixel width gives 15360.
 */
#include "platform/forms/screen_object.h"

#include "platform/win32/constants.h"
#include "platform/win32/screen.h"

namespace forms {

float ScreenObject::Width() const {
  return static_cast<float>(win32::PixelsToTwipsX(win32::GetSystemMetrics(win32::SM_CXSCREEN)));
}
float ScreenObject::Height() const {
  return static_cast<float>(win32::PixelsToTwipsY(win32::GetSystemMetrics(win32::SM_CYSCREEN)));
}
float ScreenObject::TwipsPerPixelX() const { return static_cast<float>(win32::PixelsToTwipsX(1)); }
float ScreenObject::TwipsPerPixelY() const { return static_cast<float>(win32::PixelsToTwipsY(1)); }

}  // namespace forms
