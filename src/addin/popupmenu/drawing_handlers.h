// The menu object's measure and draw handlers: the measuring device
// context with the menu font, the system metrics and fonts, the checked-
// item pattern bitmap, the background picture copy and the last
// highlighted disabled item, around the measuring and painting of
// measure_item.h and paint_item.h.
#pragma once

#include <memory>

#include "addin/popupmenu/drawing_interface.h"
#include "platform/gdi/gdi.h"

namespace popupmenu {

// The resource identifier of the checked-item pattern bitmap.
inline constexpr uint32_t kCheckedPatternResource = 49;

// `module` is the add-in's own module, where the pattern bitmap may live;
// without one (or without the bitmap) checked items on displays of 256
// colours or fewer get no pattern.
std::unique_ptr<MenuDrawing> MakeOwnerDrawing(gdi::HINSTANCE module = gdi::HINSTANCE());

}  // namespace popupmenu
