// A loaded form as the screen shows it: its window, frame included, with
// every pending painting done first.
#pragma once

#include <memory>

#include "platform/forms/form.h"
#include "platform/gdi/surface.h"

namespace forms {

// Null when the form is not loaded.
std::unique_ptr<gdi::Surface> PaintForm(Form& form);

}  // namespace forms
