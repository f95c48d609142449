/*
 * Draws a named dialog by showing it modally in a session of its own, with a scripted driver in
 * place of a user. RenderForm checks the step count, opens the session and builds the dialog;
 * Picture then shows it and paints from inside the driver's wait callback. Failures come back as
 * text in the result, next to a null picture.
 */
#include "app/render/form_render.h"

#include <functional>

#include "addin/about/frm_about.h"
#include "addin/settings/frm_properties.h"
#include "platform/forms/picture.h"
#include "platform/session/session.h"
#include "platform/win32/context.h"
#include "platform/win32/message_queue.h"
#include "platform/winreg/registry.h"

namespace app {
namespace {

// Shows the form modally; at the first wait for input, lets its timer fire
// `steps` times, takes the picture and gives no more input, which closes it.
std::unique_ptr<gdi::Surface> Picture(forms::Form& form, int32_t steps, win32::DWORD interval) {
  win32::WindowState& context = win32::Current();
  std::unique_ptr<gdi::Surface> picture;
  context.scripted_driver().OnWait([&] {
    // A second wait means the picture is taken, so no further input is offered.
    if (picture) return false;
    for (int32_t i = 0; i < steps; ++i) {
      // Messages are pumped after each advance, so one step is handled before the next; 3 steps of
      // 30 move the clock by 90.
      context.clock().Advance(interval);
      win32::PumpMessages();
    }
    picture = forms::PaintForm(form);
    return true;
  });
  form.Show(forms::vbModal);
  // The callback refers to locals of this function and must be replaced before they go out of
  // scope.
  context.scripted_driver().OnWait({});
  return picture;
}

}  // namespace

const std::vector<std::string_view>& FormNames() {
  static const std::vector<std::string_view> names{"properties", "about"};
  return names;
}

FormPicture RenderForm(std::string_view name, int32_t timer_steps, bool builtin_font) {
  FormPicture result;
  if (timer_steps < 0 || timer_steps > kMaxTimerSteps) {
    result.error = "the number of timer steps must be 0 to " + std::to_string(kMaxTimerSteps);
    return result;
  }
  session::Options options;
  options.builtin_fonts = builtin_font;
  // Declared before the scope and the dialogs, the session is destroyed after them.
  session::Session session(std::move(options));
  session::Scope scope(session);
  if (name == "properties") {
    if (timer_steps != 0) {
      result.error = "the properties dialog has no timer";
      return result;
    }
    settings::mSettings settings(std::make_shared<winreg::Registry>());
    settings::frmProperties dialog(settings);
    result.picture = Picture(dialog, 0, 0);
  } else if (name == "about") {
    about::frmAbout box;
    result.picture = Picture(box, timer_steps, 30);
  } else {
    result.error = "no form is called \"" + std::string(name) + "\" (known: properties, about)";
    return result;
  }
  if (!result.picture) result.error = "the form closed before it could be pictured";
  return result;
}

}  // namespace app
