// Pictures of the add-in's dialogs as shown: the display options dialog on
// a machine without stored settings, and the About box, optionally after a
// number of its timer's steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/surface.h"

namespace app {

struct FormPicture {
  std::unique_ptr<gdi::Surface> picture;
  std::string error;  // when picture is null
};

// The names RenderForm knows, in the order --help lists them.
const std::vector<std::string_view>& FormNames();

// The most timer steps a picture may wait for.
inline constexpr int32_t kMaxTimerSteps = 100000;

// `timer_steps`: how many times the form's timer fires before the picture
// is taken (only forms with a timer). `builtin_font`: every text in the
// built-in bitmap font, the same on every machine.
FormPicture RenderForm(std::string_view name, int32_t timer_steps, bool builtin_font);

}  // namespace app
