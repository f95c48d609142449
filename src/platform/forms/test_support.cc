/*
 * Plays a scripted user against a form: each chained call appends a closure to a queue, and the
 * driver's wait callback runs one closure per wait. Nothing reaches a window while the script is
 * being built, so a scenario is written in full before the form is shown modally. State that a
 * step needs, such as a control's position or the focus, is therefore read when the step runs.
 */
#include "platform/forms/test_support.h"

#include "platform/win32/constants.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/timers.h"
#include "platform/win32/window_api.h"
#include "platform/win32/visibility.h"

namespace forms::testing {

Person::Person(win32::ScriptedDriver& driver) {
  // The callback keeps this object's address, so the object must still exist whenever the driver
  // waits.
  driver.OnWait([this] { return Next(); });
}

bool Person::Next() {
  if (steps_.empty()) return false;
  // Taken off the queue before it runs, so a step that starts a nested wait cannot run itself
  // again.
  std::function<void()> step = std::move(steps_.front());
  steps_.pop_front();
  step();
  return true;
}

gdi::POINT CentreOf(const Control& control) {
  gdi::RECT r{};
  win32::GetWindowRect(control.hWnd(), &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

Person& Person::Click(const Control& control) {
  // The control is held by reference and must outlive the step.
  steps_.push_back([&control] { win32::ClickAt(CentreOf(control)); });
  return *this;
}

Person& Person::ClickAt(gdi::POINT screen) {
  steps_.push_back([screen] { win32::ClickAt(screen); });
  return *this;
}

Person& Person::Press(int32_t vk) {
  steps_.push_back([vk] { win32::PressKey(vk); });
  return *this;
}

namespace {

// A key pressed and released while `modifier` is held.
void PressWith(int32_t modifier, int32_t vk) {
  win32::KeyDown(modifier);
  win32::PressKey(vk);
  win32::KeyUp(modifier);
}

}  // namespace

Person& Person::ShiftPress(int32_t vk) {
  steps_.push_back([vk] { PressWith(win32::VK_SHIFT, vk); });
  return *this;
}

Person& Person::AltPress(int32_t vk) {
  steps_.push_back([vk] { PressWith(win32::VK_MENU, vk); });
  return *this;
}

Person& Person::CtrlPress(int32_t vk) {
  steps_.push_back([vk] { PressWith(win32::VK_CONTROL, vk); });
  return *this;
}

Person& Person::Type(std::u16string_view text) {
  for (char16_t c : text) {
    steps_.push_back([c] { win32::PostMessageA(win32::GetFocus(), win32::WM_CHAR, c, 1); });
  }
  return *this;
}

Person& Person::Wait(int32_t ms, int32_t step_ms) {
  steps_.push_back([ms, step_ms] {
    // Time moves in whole steps, so 25 ms in steps of 10 advances the clock by 30. The step must
    // be positive for the loop to end.
    for (int32_t passed = 0; passed < ms; passed += step_ms) {
      win32::Current().clock().Advance(static_cast<win32::DWORD>(step_ms));
      win32::PumpMessages();
    }
  });
  return *this;
}

Person& Person::Then(std::function<void()> step) {
  steps_.push_back(std::move(step));
  return *this;
}

}  // namespace forms::testing
