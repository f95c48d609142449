/*
 * Keeps the session's timers in one list and works out from the session clock which of them are
 * due. SetTimer adds or restarts an entry, and TakeDueTimer turns the earliest due one into a
 * WM_TIMER message. Nothing fires by itself: a due timer waits until TakeDueTimer is called. Due
 * times are 32-bit ticks that may wrap, so they are compared by signed difference.
 */
#include "platform/win32/timers.h"

#include <algorithm>

#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/window_api.h"

namespace win32 {

namespace {
constexpr DWORD kMinimumInterval = 10;  // USER_TIMER_MINIMUM

// Whether `due` has come, on a clock that may wrap.
bool HasCome(DWORD due, DWORD now) { return static_cast<int32_t>(now - due) >= 0; }
}  // namespace

WPARAM SetTimer(HWND hWnd, WPARAM nIDEvent, DWORD uElapse, LONG lpTimerFunc) {
  WindowState& ctx = Current();
  if (hWnd != HWND{} && !IsWindow(hWnd)) {
    ctx.last_error = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  DWORD interval = std::max(uElapse, kMinimumInterval);
  auto& timers = ctx.timers();
  // A window's timer is known by window and id together, so setting it again restarts it in place
  // instead of adding a second.
  if (hWnd != HWND{}) {
    auto it = std::ranges::find_if(timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == nIDEvent; });
    if (it != timers.end()) {
      *it = {hWnd, nIDEvent, interval, ctx.clock().Now() + interval, lpTimerFunc};
      // A result of 0 means failure, so a timer with id 0 is answered with 1; the entry itself
      // keeps 0.
      return nIDEvent != 0 ? nIDEvent : 1;
    }
  }
  // Without a window the id passed in is ignored, and each call makes a new timer.
  WPARAM id = hWnd != HWND{} ? nIDEvent : ctx.NewTimerId();
  timers.push_back({hWnd, id, interval, ctx.clock().Now() + interval, lpTimerFunc});
  return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hWnd, WPARAM uIDEvent) {
  auto& timers = Current().timers();
  auto it = std::ranges::find_if(timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
  if (it == timers.end()) return 0;
  timers.erase(it);
  return 1;
}

DWORD GetTickCount() { return Current().clock().Now(); }

bool TakeDueTimer(MSG* msg, HWND filter, bool remove) {
  WindowState& ctx = Current();
  DWORD now = ctx.clock().Now();
  Timer* first = nullptr;
  for (Timer& t : ctx.timers()) {
    if (filter != HWND{} && t.hwnd != filter) continue;
    if (!HasCome(t.due, now)) continue;
    // A strict comparison leaves the earlier entry in front on a tie. Across a wrap, 0xFFFFFFFE
    // against 5 differs by -7 and so counts as earlier.
    if (first == nullptr || static_cast<int32_t>(t.due - first->due) < 0) first = &t;
  }
  if (first == nullptr) return false;
  *msg = {first->hwnd, WM_TIMER, first->id, first->timer_proc, now};
  // Counting from now drops missed expiries: with interval 100 and due 1000, taking it at 1350
  // gives one message and a next due of 1450. A mere peek leaves the timer due.
  if (remove) first->due = now + first->interval;
  return true;
}

void KillWindowTimers(HWND hwnd) {
  std::erase_if(Current().timers(), [&](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace win32
