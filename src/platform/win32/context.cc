#include "platform/win32/context.h"

#include <stdexcept>

#include "platform/win32/gdi_menu_painter.h"

namespace win32 {

namespace {
thread_local Context* current_context = nullptr;
}  // namespace

Context::Context()
    : scripted_(std::make_shared<ScriptedDriver>()),
      driver_(scripted_),
      scripted_menus_(std::make_shared<ScriptedMenuDriver>()),
      menu_driver_(scripted_menus_),
      menu_painter_(std::make_shared<GdiMenuPainter>()) {}

Context::~Context() {
  // Module states may hold window procedures or clients; drop them while
  // the rest of the context is still whole.
  modules_.clear();
}

int32_t Context::NewHandleValue() {
  int32_t value = next_handle_;
  next_handle_ += 4;
  return value;
}

void Context::SetDriver(std::shared_ptr<UserDriver> driver) {
  driver_ = driver ? std::move(driver) : scripted_;
}

void Context::SetMenuDriver(std::shared_ptr<MenuDriver> driver) {
  menu_driver_ = driver ? std::move(driver) : scripted_menus_;
}

ContextScope::ContextScope(Context& context) : previous_(current_context) {
  current_context = &context;
}

ContextScope::~ContextScope() { current_context = previous_; }

Context& Current() {
  if (current_context == nullptr) throw std::logic_error("no win32::Context is current on this thread");
  return *current_context;
}

}  // namespace win32
