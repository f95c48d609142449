// The thread's message queue and the calls of a message loop. Posted
// messages (key input among them) come first, then WM_QUIT, then WM_PAINT
// for a window with a part to paint (painting.h), then due timers.
// Modal loops pump with GetMessageA, which asks the driver for input when
// the queue is empty and returns -1 when none will come.
#pragma once

#include <deque>

#include "platform/win32/types.h"

namespace win32 {

struct MSG {
  HWND hwnd{};
  LONG message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
};

struct MessageQueue {
  std::deque<MSG> posted;
  bool quit = false;
  int32_t quit_code = 0;
};

// Win32. The filter window 0 means every window; a range of 0..0 means
// every message.
BOOL PostMessageA(HWND hWnd, LONG Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int32_t nExitCode);
BOOL PeekMessageA(MSG* lpMsg, HWND hWnd, LONG wMsgFilterMin, LONG wMsgFilterMax, int32_t wRemoveMsg);
BOOL GetMessageA(MSG* lpMsg, HWND hWnd, LONG wMsgFilterMin, LONG wMsgFilterMax);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessageA(const MSG* lpMsg);

// Ours: takes, translates and dispatches until nothing is waiting (due
// timers included); returns how many messages were dispatched.
int32_t PumpMessages();

}  // namespace win32
