/*
 * Builds a session's window state, numbers its handles, swaps the drivers that supply input, and
 * turns handles into live windows for the current session.
 */
#include "platform/win32/context.h"

#include "platform/gdi/context.h"
#include "platform/win32/constants.h"
#include "platform/win32/gdi_menu_painter.h"

namespace win32 {

// driver_ and menu_driver_ copy the scripted pointers, so the class must keep declaring scripted_
// and scripted_menus_ ahead of them.
WindowState::WindowState(session::Session& session)
    : clock_(session.clock()),
      screen_(session.screen()),
      scripted_(std::make_shared<ScriptedDriver>()),
      driver_(scripted_),
      scripted_menus_(std::make_shared<ScriptedMenuDriver>()),
      menu_driver_(scripted_menus_),
      menu_painter_(std::make_shared<GdiMenuPainter>()) {
  session.State<gdi::GraphicsState>();
}

// Counts in steps of 4: 0x00010010, then 0x00010014.
int32_t WindowState::NewHandleValue() {
  int32_t value = next_handle_;
  next_handle_ += 4;
  return value;
}

void WindowState::SetDriver(std::shared_ptr<UserDriver> driver) {
  // Null brings back the scripted driver, so driver() has an object to return.
  driver_ = driver ? std::move(driver) : scripted_;
}

void WindowState::SetMenuDriver(std::shared_ptr<MenuDriver> driver) {
  menu_driver_ = driver ? std::move(driver) : scripted_menus_;
}

WindowState& Current() { return session::State<WindowState>(); }

Window* LiveWindow(HWND h) {
  WindowState& ctx = Current();
  Window* w = ctx.windows().Find(h);
  if (w == nullptr) ctx.last_error = ERROR_INVALID_WINDOW_HANDLE;
  return w;
}

}  // namespace win32
