// Twips (VB's Single) to whole pixels of the current screen, the one place
// the forms round them.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/win32/screen.h"

namespace forms {

inline int32_t PixelsX(float twips) {
  return win32::TwipsToPixelsX(static_cast<int32_t>(std::lround(twips)), win32::TwipsRounding::kNearest);
}
inline int32_t PixelsY(float twips) {
  return win32::TwipsToPixelsY(static_cast<int32_t>(std::lround(twips)), win32::TwipsRounding::kNearest);
}

}  // namespace forms
