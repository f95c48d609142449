// Measuring owner-drawn menu items: the default item height from the menu
// font, and the size of one item, which depends on every item of the same
// native menu (they share one width and one shortcut column). Works on any
// device context with the menu font selected, so it needs no window.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "addin/popupmenu/menu_item.h"
#include "addin/popupmenu/nc_metrics.h"
#include "platform/gdi/gdi.h"

namespace popupmenu {

// Width and height of a text as DrawText measures it (an "&" marks the
// mnemonic and takes no room).
gdi::SIZE MeasureText(gdi::HDC dc, const std::u16string& text);

// h: the "yY" height t of the font in dc plus 6 when t is above 18,
// otherwise 22. It is also the width of the icon column.
int32_t DefaultItemHeightFor(gdi::HDC dc);

struct ItemSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The size of items[index] before any MeasureItem event. Sets the
// lShortcutLeft of every item of its menu when the menu has shortcut text.
// dc has the menu font selected; metrics gives the bold font of a default
// item.
ItemSize MeasureMenuItem(std::span<tMenuItem> items, size_t index, gdi::HDC dc, cNCMetrics& metrics,
                         int32_t default_height);

}  // namespace popupmenu
