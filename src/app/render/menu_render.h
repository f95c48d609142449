// Renders a described menu: builds a cPopupMenu from the description,
// shows it through the real show path with the description's script as
// the input, and copies the screen area of the menus open when the script
// has run into one picture.
#pragma once

#include <memory>
#include <string>

#include "app/render/menu_description.h"
#include "platform/gdi/surface.h"

namespace app {

struct RenderResult {
  std::unique_ptr<gdi::Surface> picture;
  std::string error;  // when picture is null
};

// `builtin_font`: every system font is the built-in bitmap font, so the
// picture is the same on every machine; otherwise the classic scheme's
// fonts.
RenderResult RenderMenu(const MenuSpec& menu_spec, bool builtin_font);

}  // namespace app
