/*
 * Carries out the window calls on the session state that Current() returns: creation and
 * destruction, procedures, coordinates, focus and activation. Messages sent here run at once:
 * SendMessageA takes the procedure address from the window, and CallWindowProcA finds and calls
 * the function behind it. Replacing that address with SetWindowLongA is therefore all that
 * subclassing takes. A procedure may destroy windows while a call is still running, so values
 * needed afterwards are copied first or the handle is checked again.
 */
#include "platform/win32/window_api.h"

#include <utility>

#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/visibility.h"

namespace win32 {

namespace {

// A top-level window gives itself, a handle without a window gives none.
HWND TopLevelOf(HWND h) {
  WindowState& ctx = Current();
  while (Window* w = ctx.windows().Find(h)) {
    if (w->parent == HWND{}) return h;
    h = w->parent;
  }
  return HWND{};
}

// A window counts as inside itself. A zero handle finds no window and so is inside nothing, which
// lets callers pass an empty focus.
bool IsInside(HWND h, HWND ancestor) {
  WindowState& ctx = Current();
  for (Window* w = ctx.windows().Find(h); w != nullptr; w = ctx.windows().Find(w->parent))
    if (w->hwnd == ancestor) return true;
  return false;
}

// Each origin is relative to the parent, so the sum up the chain is the screen position: a child
// at 10, 20 in a window at 100, 100 starts at 110, 120. There is no frame, so window and client
// area share this corner.
POINT ClientOrigin(HWND h) {
  WindowState& ctx = Current();
  POINT p;
  for (Window* w = ctx.windows().Find(h); w != nullptr; w = ctx.windows().Find(w->parent)) {
    p.x += w->origin.x;
    p.y += w->origin.y;
  }
  return p;
}

void DestroyTree(HWND h) {
  WindowState& ctx = Current();
  Window* w = ctx.windows().Find(h);
  // The flag stops a second pass when a handler of WM_DESTROY destroys the same window again.
  if (w == nullptr || w->destroying) return;
  w->destroying = true;
  // Focus held by a descendant is dropped too. It is cleared directly, without WM_KILLFOCUS.
  if (IsInside(ctx.focus, h)) ctx.focus = HWND{};
  if (ctx.active == h) ctx.active = HWND{};
  SendMessageA(h, WM_DESTROY, 0, 0);
  // The children are still there during WM_DESTROY and gone by WM_NCDESTROY. The list is read
  // after the first message, so it reflects what the handler did to them.
  for (HWND child : ctx.windows().ChildrenOf(h)) DestroyTree(child);
  SendMessageA(h, WM_NCDESTROY, 0, 0);
  // Done after the last message, so that a timer set by a handler goes as well.
  KillWindowTimers(h);
  ctx.windows().Remove(h);
}

}  // namespace

HWND NewWindow(const WindowSpec& window_spec) {
  WindowState& ctx = Current();
  if (window_spec.parent != HWND{} && LiveWindow(window_spec.parent) == nullptr) return HWND{};
  Window w;
  w.hwnd = HWND{ctx.NewHandleValue()};
  w.parent = window_spec.parent;
  w.origin = {window_spec.x, window_spec.y};
  w.width = window_spec.width;
  w.height = window_spec.height;
  // A window without a procedure of its own gets the default one, so its address can always be
  // called.
  w.wndproc = window_spec.proc ? ctx.procedures().Add(window_spec.proc) : ctx.procedures().Add(&DefWindowProcA);
  w.style = window_spec.style;
  w.id = window_spec.id;
  // Zero stands for the session's own process and thread. Other values make a window that
  // DestroyWindow, SetFocus or a change of procedure may refuse.
  w.process_id = window_spec.process_id != 0 ? window_spec.process_id : ctx.process_id();
  w.thread_id = window_spec.thread_id != 0 ? window_spec.thread_id : ctx.thread_id();
  w.fixed_procedure = window_spec.fixed_procedure;
  w.background = window_spec.background;
  // The window must be in the table before WM_CREATE, because SendMessageA looks it up by handle.
  HWND h = ctx.windows().Add(std::move(w)).hwnd;
  // An answer of -1 refuses the creation, and the window is taken down again.
  if (SendMessageA(h, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(h);
    return HWND{};
  }
  return h;
}

LONG AddressOf(WNDPROC proc) { return Current().procedures().Add(proc); }
LONG AddressOf(WindowProcedure proc) { return Current().procedures().Add(std::move(proc)); }

BOOL DestroyWindow(HWND hWnd) {
  WindowState& ctx = Current();
  Window* w = LiveWindow(hWnd);
  if (w == nullptr || w->destroying) return 0;
  if (w->thread_id != ctx.thread_id()) {
    ctx.last_error = ERROR_ACCESS_DENIED;
    return 0;
  }
  // The parent paints again where the window was.
  const HWND parent = w->parent;
  // Place, parent and visibility are read now, because DestroyTree removes the record `w` points
  // to.
  const RECT place{w->origin.x, w->origin.y, w->origin.x + w->width, w->origin.y + w->height};
  const bool shown = (w->style & WS_VISIBLE) != 0;
  DestroyTree(hWnd);
  if (parent != HWND{}) InvalidateRect(parent, &place, 1);
  else if (shown) ctx.NoteDrawn();  // the screen shows what lay under it
  return 1;
}

BOOL IsWindow(HWND hWnd) { return Current().windows().Find(hWnd) != nullptr ? 1 : 0; }

HWND GetParent(HWND hWnd) {
  Window* w = LiveWindow(hWnd);
  return w == nullptr ? HWND{} : w->parent;
}

LONG GetWindowLongA(HWND hWnd, int32_t nIndex) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  switch (nIndex) {
    case GWL_WNDPROC: return w->wndproc;
    case GWL_ID: return w->id;
    case GWL_STYLE: return w->style;
    case GWL_EXSTYLE: return w->ex_style;
    case GWL_USERDATA: return w->user_data;
    default: Current().last_error = ERROR_INVALID_INDEX; return 0;
  }
}

LONG SetWindowLongA(HWND hWnd, int32_t nIndex, LONG dwNewLong) {
  WindowState& ctx = Current();
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  // Each case picks a field and the exchange at the end does the write, so every index returns the
  // old value. For GWL_WNDPROC that is the address to pass on to CallWindowProcA.
  LONG* field = nullptr;
  switch (nIndex) {
    case GWL_WNDPROC:
      // Another process's procedure cannot be replaced, and neither can an
      // address that names no procedure be installed.
      if (w->process_id != ctx.process_id() || w->fixed_procedure) {
        ctx.last_error = ERROR_ACCESS_DENIED;
        return 0;
      }
      if (ctx.procedures().Find(dwNewLong) == nullptr) {
        ctx.last_error = ERROR_INVALID_PARAMETER;
        return 0;
      }
      field = &w->wndproc;
      break;
    case GWL_ID: field = &w->id; break;
    // Writes the bits alone: unlike ShowWindow and EnableWindow, this sends no message and
    // repaints nothing.
    case GWL_STYLE: field = &w->style; break;
    case GWL_EXSTYLE: field = &w->ex_style; break;
    case GWL_USERDATA: field = &w->user_data; break;
    default: ctx.last_error = ERROR_INVALID_INDEX; return 0;
  }
  return std::exchange(*field, dwNewLong);
}

LRESULT CallWindowProcA(LONG lpPrevWndFunc, HWND hWnd, LONG Msg, WPARAM wParam, LPARAM lParam) {
  // The shared pointer keeps the function alive while it runs, even if its entry is dropped
  // meanwhile. An unknown address answers 0.
  std::shared_ptr<const WindowProcedure> proc = Current().procedures().Find(lpPrevWndFunc);
  return proc ? (*proc)(hWnd, Msg, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND hWnd, LONG Msg, WPARAM wParam, LPARAM /*lParam*/) {
  switch (Msg) {
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_ACTIVATE: {
      // The focus is kept while inactive and given back on activation.
      Window* w = LiveWindow(hWnd);
      if (w == nullptr || w->parent != HWND{}) return 0;
      WindowState& ctx = Current();
      if (LOWORD(wParam) == WA_INACTIVE) {
        // SetApplicationActive sends this message before it clears the focus, so the focus can
        // still be read here.
        w->focus_when_inactive = IsInside(ctx.focus, hWnd) ? ctx.focus : HWND{};
        return 0;
      }
      HWND back = std::exchange(w->focus_when_inactive, HWND{});
      // The remembered window may since have been destroyed, hidden or disabled; then the
      // top-level window takes the focus itself.
      if (!IsInside(back, hWnd) || !IsWindowVisible(back) || !IsWindowEnabled(back)) back = hWnd;
      // A focus that is already inside this window is left alone.
      if (!IsInside(ctx.focus, hWnd)) SetFocus(back);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but beginning and ending the paint clears the pending region; otherwise
      // WM_PAINT would keep coming.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(hWnd, HdcFromWParam(wParam)) ? 1 : 0;
    default: return 0;
  }
}

LRESULT SendMessageA(HWND hWnd, LONG Msg, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  return CallWindowProcA(w->wndproc, hWnd, Msg, wParam, lParam);
}

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* lpdwProcessId) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  if (lpdwProcessId != nullptr) *lpdwProcessId = w->process_id;
  return w->thread_id;
}

DWORD GetCurrentProcessId() { return Current().process_id(); }
DWORD GetCurrentThreadId() { return Current().thread_id(); }

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint) {
  if (LiveWindow(hWnd) == nullptr || lpPoint == nullptr) return 0;
  POINT origin = ClientOrigin(hWnd);
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return 1;
}

BOOL ScreenToClient(HWND hWnd, POINT* lpPoint) {
  if (LiveWindow(hWnd) == nullptr || lpPoint == nullptr) return 0;
  POINT origin = ClientOrigin(hWnd);
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return 1;
}

BOOL GetWindowRect(HWND hWnd, RECT* lpRect) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr || lpRect == nullptr) return 0;
  POINT origin = ClientOrigin(hWnd);
  *lpRect = {origin.x, origin.y, origin.x + w->width, origin.y + w->height};
  return 1;
}

BOOL GetClientRect(HWND hWnd, RECT* lpRect) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr || lpRect == nullptr) return 0;
  *lpRect = {0, 0, w->width, w->height};
  return 1;
}

BOOL MoveWindow(HWND hWnd, LONG X, LONG Y, LONG nWidth, LONG nHeight, BOOL bRepaint) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  // Compared before the new size is stored, as is the position below.
  bool resized = w->width != nWidth || w->height != nHeight;
  const RECT old_place{w->origin.x, w->origin.y, w->origin.x + w->width, w->origin.y + w->height};
  const HWND parent = w->parent;
  if (parent == HWND{} && (resized || w->origin.x != X || w->origin.y != Y)) Current().NoteDrawn();
  w->origin = {X, Y};
  w->width = nWidth;
  w->height = nHeight;
  if (bRepaint) {
    // The old place is the parent's to repaint; the new place is covered by the window's own
    // repaint.
    if (parent != HWND{}) InvalidateRect(parent, &old_place, 1);
    InvalidateRect(hWnd, nullptr, 1);
  }
  // Sent after the size is stored, so a handler that asks for the client area gets the new one. A
  // plain move sends nothing.
  if (resized) SendMessageA(hWnd, WM_SIZE, 0, MAKELPARAM(nWidth, nHeight));
  return 1;
}

HWND SetFocus(HWND hWnd) {
  WindowState& ctx = Current();
  if (hWnd != HWND{}) {
    Window* w = LiveWindow(hWnd);
    if (w == nullptr) return HWND{};
    if (w->thread_id != ctx.thread_id()) {
      ctx.last_error = ERROR_ACCESS_DENIED;
      return HWND{};
    }
  }
  HWND old = ctx.focus;
  if (old == hWnd) return old;
  // Focus and active window change before the messages go out, so handlers already see the new
  // state. Clearing the focus leaves the active window as it is.
  ctx.focus = hWnd;
  if (hWnd != HWND{}) ctx.active = TopLevelOf(hWnd);
  if (old != HWND{} && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, static_cast<WPARAM>(hWnd), 0);
  // The handler of WM_KILLFOCUS may have destroyed the new window, hence the check. Each message
  // names the other window in wParam.
  if (hWnd != HWND{} && IsWindow(hWnd)) SendMessageA(hWnd, WM_SETFOCUS, static_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return Current().focus; }

HWND SetActiveWindow(HWND hWnd) {
  WindowState& ctx = Current();
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return HWND{};
  HWND top = TopLevelOf(hWnd);
  HWND old = std::exchange(ctx.active, top);
  // Focus already within the window stays where it is. No WM_ACTIVATE is sent on this path.
  if (!IsInside(ctx.focus, top)) SetFocus(top);
  return old;
}

HWND GetActiveWindow() { return Current().active; }

void SetApplicationActive(bool active) {
  WindowState& ctx = Current();
  if (!active) {
    const HWND top = ctx.active;
    // With no active window there is nothing to send, and a window remembered by an earlier call
    // is kept.
    if (top == HWND{}) return;
    ctx.reactivate = top;
    // Must come before the focus is cleared, because DefWindowProcA notes the focused window while
    // handling it.
    SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    SetFocus(HWND{});
    ctx.active = HWND{};
    return;
  }
  const HWND top = std::exchange(ctx.reactivate, HWND{});
  // Nothing is restored if another window became active in the meantime or the remembered one is
  // gone.
  if (ctx.active != HWND{} || LiveWindow(top) == nullptr) return;
  ctx.active = top;
  SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
}

DWORD GetLastError() { return Current().last_error; }
void SetLastError(DWORD dwErrCode) { Current().last_error = dwErrCode; }

}  // namespace win32
