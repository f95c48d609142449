// A loaded form as the screen shows it: the frame, the client area and
// every visible control, each painted into its own part of one picture and
// clipped to its containers, later controls over earlier ones.
#pragma once

#include <memory>

#include "platform/forms/form.h"
#include "platform/gdi/surface.h"

namespace forms {

// The whole window, frame included; null when the form is not loaded.
std::unique_ptr<gdi::Surface> PaintForm(Form& form);

}  // namespace forms
