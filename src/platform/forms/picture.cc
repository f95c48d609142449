/*
 * Copies the window's picture into a surface the caller owns; null also when no picture is
 * available.
 */
#include "platform/forms/picture.h"

#include "platform/win32/painting.h"

namespace forms {

std::unique_ptr<gdi::Surface> PaintForm(Form& form) {
  if (!form.Loaded()) return nullptr;
  std::shared_ptr<gdi::Surface> shown = win32::PictureOfWindow(form.hWnd());
  return shown ? std::make_unique<gdi::Surface>(*shown) : nullptr;
}

}  // namespace forms
