// Timers, driven by the session's clock. WM_TIMER is made when the
// queue has nothing else, at most one per timer however much time passed,
// as the real system coalesces them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/types.h"

namespace win32 {

struct Timer {
  HWND hwnd{};
  WPARAM id = 0;
  DWORD interval = 0;
  DWORD due = 0;
  LONG timer_proc = 0;  // an AddressOf address, called by DispatchMessageA
};

struct MSG;
// Takes the first due timer (earliest due, then oldest) as a WM_TIMER
// message and schedules its next expiry; false when none is due.
bool TakeDueTimer(MSG* msg, HWND filter, bool remove);
// Drops the timers of a window that is going.
void KillWindowTimers(HWND hwnd);

// Win32
WPARAM SetTimer(HWND hWnd, WPARAM nIDEvent, DWORD uElapse, LONG lpTimerFunc = 0);
BOOL KillTimer(HWND hWnd, WPARAM uIDEvent);
DWORD GetTickCount();

}  // namespace win32
