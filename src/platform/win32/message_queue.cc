#include "platform/win32/message_queue.h"

#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/painting.h"
#include "platform/win32/window_api.h"

namespace win32 {

namespace {

bool IsKeyMessage(LONG msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

bool Matches(const MSG& m, HWND hwnd, LONG min, LONG max) {
  if (hwnd != HWND{} && m.hwnd != hwnd) return false;
  if (min == 0 && max == 0) return true;
  return m.message >= min && m.message <= max;
}

}  // namespace

BOOL PostMessageA(HWND hWnd, LONG Msg, WPARAM wParam, LPARAM lParam) {
  WindowState& ctx = Current();
  if (hWnd != HWND{} && !IsWindow(hWnd)) {
    ctx.last_error = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  ctx.queue().posted.push_back({hWnd, Msg, wParam, lParam, ctx.clock().Now()});
  return 1;
}

void PostQuitMessage(int32_t nExitCode) {
  MessageQueue& queue = Current().queue();
  queue.quit = true;
  queue.quit_code = nExitCode;
}

BOOL PeekMessageA(MSG* lpMsg, HWND hWnd, LONG wMsgFilterMin, LONG wMsgFilterMax, int32_t wRemoveMsg) {
  WindowState& ctx = Current();
  if (lpMsg == nullptr) return 0;
  const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
  MessageQueue& queue = ctx.queue();
  for (auto it = queue.posted.begin(); it != queue.posted.end();) {
    if (!Matches(*it, hWnd, wMsgFilterMin, wMsgFilterMax)) {
      ++it;
      continue;
    }
    MSG m = *it;
    if (!remove) {
      *lpMsg = m;
      return 1;
    }
    queue.posted.erase(it);
    // The keyboard hooks see a key as it is taken from the queue; one that
    // a hook swallows never reaches the caller. The hooks may post or take
    // messages themselves, so the search starts again.
    if (IsKeyMessage(m.message) && TakeKeyMessage(m.message, m.wParam, m.lParam)) {
      it = queue.posted.begin();
      continue;
    }
    *lpMsg = m;
    return 1;
  }
  if (queue.quit && hWnd == HWND{}) {
    *lpMsg = {HWND{}, WM_QUIT, queue.quit_code, 0, ctx.clock().Now()};
    if (remove) queue.quit = false;
    return 1;
  }
  // A window with a part to paint is told so (and told again until it
  // paints or validates), before any timer.
  if (Matches({HWND{}, WM_PAINT, 0, 0, 0}, HWND{}, wMsgFilterMin, wMsgFilterMax) && TakePaintMessage(lpMsg, hWnd))
    return 1;
  if (Matches({HWND{}, WM_TIMER, 0, 0, 0}, HWND{}, wMsgFilterMin, wMsgFilterMax))
    return TakeDueTimer(lpMsg, hWnd, remove) ? 1 : 0;
  return 0;
}

BOOL GetMessageA(MSG* lpMsg, HWND hWnd, LONG wMsgFilterMin, LONG wMsgFilterMax) {
  if (lpMsg == nullptr) return -1;
  while (!PeekMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE))
    if (!Current().driver().WaitForInput()) return -1;
  return lpMsg->message == WM_QUIT ? 0 : 1;
}

BOOL TranslateMessage(const MSG* lpMsg) {
  if (lpMsg == nullptr || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return 0;
  WindowState& ctx = Current();
  int32_t ch = CharForKey(lpMsg->wParam, ctx.keyboard());
  if (ch == 0) return 0;
  // The character comes next, ahead of what was posted after the key.
  LONG msg = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  ctx.queue().posted.push_front({lpMsg->hwnd, msg, ch, lpMsg->lParam, lpMsg->time});
  return 1;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
  if (lpMsg == nullptr) return 0;
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0)
    return CallWindowProcA(lpMsg->lParam, lpMsg->hwnd, WM_TIMER, lpMsg->wParam,
                           static_cast<LPARAM>(lpMsg->time));
  if (lpMsg->hwnd == HWND{}) return 0;
  if (lpMsg->message == WM_PAINT) return SendPaint(lpMsg->hwnd);
  return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

int32_t PumpMessages() {
  int32_t count = 0;
  MSG msg;
  while (PeekMessageA(&msg, HWND{}, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(msg.wParam);  // leave it for the loop that owns it
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ++count;
  }
  return count;
}

}  // namespace win32
