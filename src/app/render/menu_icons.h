// The image list bundled with the menu renderer: eight 16 x 16 icons drawn
// from simple shapes, masked on magenta.
#pragma once

#include "platform/gdi/gdi.h"

namespace app {

inline constexpr int kBundledIconCount = 8;

// A new image list the caller destroys.
gdi::HIMAGELIST MakeBundledIcons();

}  // namespace app
