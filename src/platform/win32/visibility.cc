/*
 * Shows, hides, enables and disables windows through their style bits, and finds the window that a
 * point of the screen falls on. A change touches only the window's own bit; IsWindowVisible and
 * TakesInput work out the effect of ancestors by walking up the parents. The point lookup runs the
 * other way, from the top-level windows down. PostMouseAt builds on both and queues its message,
 * so no window procedure runs until the queue is pumped.
 */
#include "platform/win32/visibility.h"

#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/window_api.h"

namespace win32 {

namespace {

// Right and bottom are outside, so windows side by side never share a point: left 100 and width
// 200 cover 100 to 299.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The deepest visible window under `screen` below `parent` (its children,
// topmost first), or `parent` itself when no child is there.
HWND Deepest(HWND parent, POINT screen) {
  std::vector<HWND> children = Current().windows().ChildrenOf(parent);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Window* w = Current().windows().Find(*it);
    // Skipping a hidden child skips everything below it as well.
    if (w == nullptr || (w->style & WS_VISIBLE) == 0) continue;
    RECT r;
    GetWindowRect(*it, &r);
    // The first hit settles it; siblings further down are not tried. A child is looked at only
    // where its parent contains the point, so parts that stick out are not found.
    if (Contains(r, screen)) return Deepest(*it, screen);
  }
  return parent;
}

}  // namespace

BOOL ShowWindow(HWND hWnd, int32_t nCmdShow) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  const bool was = (w->style & WS_VISIBLE) != 0;
  const bool show = nCmdShow != SW_HIDE;
  // Already in the wanted state: no message and no repaint.
  if (was == show) return was ? 1 : 0;
  if (show) {
    w->style |= WS_VISIBLE;
    InvalidateRect(hWnd, nullptr, 1);
  } else {
    w->style &= ~WS_VISIBLE;
    // The origin is relative to the parent, so this rectangle is already in the parent's
    // coordinates.
    const RECT place{w->origin.x, w->origin.y, w->origin.x + w->width, w->origin.y + w->height};
    if (w->parent != HWND{}) InvalidateRect(w->parent, &place, 1);
    else Current().NoteDrawn();  // the screen shows what lay under it
  }
  // The procedure may destroy the window, so `w` is not used after this and the result comes from
  // `was`.
  SendMessageA(hWnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
  return was ? 1 : 0;
}

BOOL IsWindowVisible(HWND hWnd) {
  WindowState& ctx = Current();
  Window* w = ctx.windows().Find(hWnd);
  if (w == nullptr) return 0;
  for (; w != nullptr; w = ctx.windows().Find(w->parent))
    if ((w->style & WS_VISIBLE) == 0) return 0;
  return 1;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  WindowState& ctx = Current();
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  const bool was_disabled = (w->style & WS_DISABLED) != 0;
  // The `!` turns bEnable into a plain bool, so that nonzero values other than 1 compare correctly
  // too.
  if (was_disabled == !bEnable) return was_disabled ? 1 : 0;
  if (bEnable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // Only this window's own focus is taken away; a focus on one of its children stays.
    if (ctx.focus == hWnd) SetFocus(HWND{});
  }
  SendMessageA(hWnd, WM_ENABLE, bEnable ? 1 : 0, 0);
  return was_disabled ? 1 : 0;
}

// Looks at the window's own bit only; TakesInput also asks the ancestors.
BOOL IsWindowEnabled(HWND hWnd) {
  Window* w = LiveWindow(hWnd);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? 1 : 0;
}

HWND WindowFromPoint(POINT point) {
  std::vector<HWND> tops = Current().windows().ChildrenOf(HWND{});
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* w = Current().windows().Find(*it);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0) continue;
    RECT r;
    GetWindowRect(*it, &r);
    if (Contains(r, point)) return Deepest(*it, point);
  }
  return HWND{};
}

bool TakesInput(HWND hWnd) {
  WindowState& ctx = Current();
  Window* w = ctx.windows().Find(hWnd);
  if (w == nullptr) return false;
  for (; w != nullptr; w = ctx.windows().Find(w->parent))
    if ((w->style & WS_DISABLED) != 0) return false;
  return true;
}

bool PostMouseAt(LONG msg, POINT screen) {
  WindowState& ctx = Current();
  HWND target = WindowFromPoint(screen);
  if (target == HWND{} || !TakesInput(target)) return false;
  POINT client = screen;
  ScreenToClient(target, &client);
  // The button counts as held during the press and no longer at the release.
  const WPARAM buttons = msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
  ctx.queue().posted.push_back({target, msg, buttons, MAKELPARAM(client.x, client.y), ctx.clock().Now()});
  return true;
}

bool ClickAt(POINT screen) {
  // If the press goes nowhere, no release is posted. The release looks up its target again, but
  // nothing is dispatched in between, so both reach the same window.
  if (!PostMouseAt(WM_LBUTTONDOWN, screen)) return false;
  return PostMouseAt(WM_LBUTTONUP, screen);
}

}  // namespace win32
