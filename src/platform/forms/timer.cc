/*
 * Drives a form's timer control with a window timer. The setters store their value and leave it to
 * Sync to compare what is wanted with running_on_, the window that holds the timer now, or null.
 * Sync has to run again whenever the form's window changes.
 */
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/win32/timers.h"
#include "platform/win32/window_api.h"

namespace forms {

Timer::Timer(Form& form, std::u16string name) : form_(form), name_(std::move(name)), id_(form.next_timer_id_++) {
  form_.Register(this);
}

Timer::~Timer() {
  session_.Run([&] {
    if (running_on_ != win32::HWND{} && win32::IsWindow(running_on_)) win32::KillTimer(running_on_, id_);
  });
  form_.Unregister(this);
}

void Timer::Interval(int32_t milliseconds) {
  const bool changed = milliseconds != interval_;
  interval_ = milliseconds;
  // Sync leaves a running timer alone, so a new interval takes effect only if the old timer is
  // stopped first.
  if (changed && running_on_ != win32::HWND{}) {
    win32::KillTimer(running_on_, id_);
    running_on_ = win32::HWND{};
  }
  Sync();
}

void Timer::Enabled(bool on) {
  enabled_ = on;
  Sync();
}

void Timer::Sync() {
  const win32::HWND window = form_.hWnd();
  const bool wanted = window != win32::HWND{} && enabled_ && interval_ > 0;
  if (running_on_ != win32::HWND{} && (!wanted || running_on_ != window)) {
    // The old window may already be gone; running_on_ is cleared either way.
    if (win32::IsWindow(running_on_)) win32::KillTimer(running_on_, id_);
    running_on_ = win32::HWND{};
  }
  if (wanted && running_on_ == win32::HWND{}) {
    win32::SetTimer(window, id_, static_cast<win32::DWORD>(interval_));
    running_on_ = window;
  }
}

}  // namespace forms
