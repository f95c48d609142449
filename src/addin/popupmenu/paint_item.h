// Painting one owner-drawn menu item: the icon column (image-list icon,
// tick or option mark on the check square), the caption with its mnemonic
// underline, the shortcut column, etched separators, headers as caption
// bars or as separator lines with small text, solid or gradient
// highlights over an optional tiled picture, and the embossed look of
// disabled items. Paints into any device context, so it needs no window.
#pragma once

#include <cstdint>

#include "addin/popupmenu/background_picture.h"
#include "addin/popupmenu/menu_item.h"
#include "addin/popupmenu/nc_metrics.h"
#include "platform/gdi/gdi.h"

namespace popupmenu {

// What the menu object's properties say about drawing.
struct DrawSettings {
  int32_t default_height = 22;  // h: item height and icon-column width
  bool header_separator = false;
  bool gradient = false;
  bool highlight_checked = true;
  int32_t tick_icon = -1;
  int32_t option_icon = -1;
  gdi::HIMAGELIST image_list;
  const BackgroundPictureCopy* picture = nullptr;  // null or empty: none
  gdi::HBITMAP pattern;                             // checked-item pattern, may be none
  cNCMetrics* metrics = nullptr;                    // bold and small caption fonts
};

// One drawing request, unpacked from the drawing message.
struct DrawRequest {
  gdi::HDC dc;
  gdi::RECT rect;
  bool selected = false;
  bool disabled = false;
  bool checked = false;
  // The highlight moved because an arrow key is down.
  bool from_keyboard = false;
};

// Paints item number `index` (its record `item`). `last_disabled` is the
// object's last highlighted disabled item, updated here.
void DrawMenuItem(const tMenuItem& item, int32_t index, const DrawSettings& settings, const DrawRequest& request,
                  int32_t& last_disabled);

}  // namespace popupmenu
