// Helpers for tests of forms: a fresh test environment (the built-in font,
// the classic colours), and a person who acts on a shown form one step at a
// time while its loop waits (a click on a control, a key, time passing).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/session/test_environment.h"
#include "platform/win32/context.h"

namespace forms::testing {

// Input as a person gives it, played one step per wait of a modal loop;
// when the steps run out no more input comes.
class Person {
 public:
  explicit Person(win32::ScriptedDriver& driver);
  // A click at the middle of the control's window (wherever it is then).
  Person& Click(const Control& control);
  // A click at a point of the screen.
  Person& ClickAt(gdi::POINT screen);
  // A key pressed and released, with Shift, Alt or Ctrl held when asked.
  Person& Press(int32_t vk);
  Person& ShiftPress(int32_t vk);
  Person& AltPress(int32_t vk);
  Person& CtrlPress(int32_t vk);
  // Characters typed (WM_CHAR) into the window with the focus, one a step.
  Person& Type(std::u16string_view text);
  // Time passing: the clock moves on by `ms` in steps of `step_ms`, the
  // queue (timers included) is pumped after each.
  Person& Wait(int32_t ms, int32_t step_ms = 10);
  // A step of the test's own, e.g. to look at the form.
  Person& Then(std::function<void()> step);
  bool done() const { return steps_.empty(); }

 private:
  bool Next();
  std::deque<std::function<void()>> steps_;
};

class FormsTest : public ::testing::Test {
 protected:
  session::TestEnvironment env_;
  win32::WindowState& windows_ = win32::Current();
  Person person_{windows_.scripted_driver()};
};

// The middle of a control's window on the screen.
gdi::POINT CentreOf(const Control& control);

}  // namespace forms::testing
