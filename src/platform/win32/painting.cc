#include "platform/win32/painting.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/menu_tracking.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"

namespace win32 {

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT Offset(RECT r, LONG dx, LONG dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

RECT ClientArea(const Window& w) { return {0, 0, w.width, w.height}; }

Window* Find(HWND h) { return Current().windows().Find(h); }

// Adds `part` (client coordinates) to the window's update and gives the
// children what it covers of the whole update: the one rectangle may have
// grown past `part`, and a child must paint wherever its parent will.
void Invalidate(HWND h, const RECT& part, bool erase) {
  Window* w = Find(h);
  if (w == nullptr) return;
  const RECT r = gdi::Intersect(part, ClientArea(*w));
  if (Empty(r)) return;
  w->update = Union(w->update, r);
  w->erase = w->erase || erase;
  const RECT update = w->update;
  for (HWND child : Current().windows().ChildrenOf(h)) {
    const Window* c = Find(child);
    if (c != nullptr) Invalidate(child, Offset(update, -c->origin.x, -c->origin.y), erase);
  }
}

// Where a window's client area lies on its top-level surface, and the
// part of it that its ancestors leave visible (surface coordinates).
struct Placement {
  HWND top{};
  POINT origin;
  RECT visible;
};

Placement PlacementOf(const Window& window) {
  Placement p;
  p.visible = ClientArea(window);
  const Window* w = &window;
  while (w->parent != HWND{}) {
    const Window* parent = Find(w->parent);
    if (parent == nullptr) break;
    p.origin.x += w->origin.x;
    p.origin.y += w->origin.y;
    p.visible = gdi::Intersect(Offset(p.visible, w->origin.x, w->origin.y), ClientArea(*parent));
    w = parent;
  }
  p.top = w->hwnd;
  return p;
}

// The top-level window's surface, made (or made again) at its size.
std::shared_ptr<gdi::Surface> SurfaceOf(HWND top) {
  Window* w = Find(top);
  if (w == nullptr || w->width < 1 || w->height < 1) return nullptr;
  if (!w->surface || w->surface->width() != w->width || w->surface->height() != w->height) {
    w->surface = std::make_shared<gdi::Surface>(w->width, w->height, gdi::GetSysColor(gdi::COLOR_WINDOW));
  }
  return w->surface;
}

// A device context on the window's client area, clipped to `part` (client
// coordinates) and to what its ancestors leave visible.
HDC WindowDc(const Window& w, const RECT& part) {
  const Placement p = PlacementOf(w);
  std::shared_ptr<gdi::Surface> surface = SurfaceOf(p.top);
  if (!surface) return HDC();
  RECT clip = gdi::Intersect(Offset(part, p.origin.x, p.origin.y), p.visible);
  if (Empty(clip)) clip = RECT{};
  return gdi::CreateSurfaceDC(surface, p.origin, clip);
}

// Copies the part `from` of a colour surface to `to` at `at`, clipped to both.
void CopyRows(const gdi::Surface& source, const RECT& from, gdi::Surface& to, POINT at) {
  const RECT part = gdi::Intersect(from, source.Bounds());
  const RECT target = gdi::Intersect(Offset(part, at.x - from.left, at.y - from.top), to.Bounds());
  if (Empty(target)) return;
  const LONG dx = from.left - at.x, dy = from.top - at.y;  // target to source
  for (int32_t y = target.top; y < target.bottom; ++y) {
    const uint32_t* row = source.Row(y + dy);
    std::copy(row + target.left + dx, row + target.right + dx, to.Row(y) + target.left);
  }
}

}  // namespace

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  Invalidate(hWnd, lpRect != nullptr ? *lpRect : ClientArea(*w), bErase != 0);
  return 1;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  // One rectangle holds the update: validating a part that covers it
  // clears it, any other part leaves it whole.
  if (lpRect == nullptr || gdi::Intersect(w->update, *lpRect) == w->update) {
    w->update = RECT{};
    w->erase = false;
  }
  return 1;
}

BOOL GetUpdateRect(HWND hWnd, RECT* lpRect, BOOL /*bErase*/) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  if (lpRect != nullptr) *lpRect = Empty(w->update) ? RECT{} : w->update;
  return Empty(w->update) ? 0 : 1;
}

BOOL UpdateWindow(HWND hWnd) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  if (!Empty(w->update)) SendMessageA(hWnd, WM_PAINT, 0, 0);
  return 1;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr || lpPaint == nullptr) return HDC();
  *lpPaint = PAINTSTRUCT{};
  const RECT part = w->update;
  const bool erase = w->erase;
  w->update = RECT{};
  w->erase = false;
  lpPaint->rcPaint = part;
  lpPaint->hdc = WindowDc(*w, part);
  Current().NoteDrawn();
  if (erase && lpPaint->hdc) lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, WParamFromHdc(lpPaint->hdc), 0) == 0;
  return lpPaint->hdc;
}

BOOL EndPaint(HWND /*hWnd*/, const PAINTSTRUCT* lpPaint) {
  if (lpPaint != nullptr && lpPaint->hdc) gdi::DeleteDC(lpPaint->hdc);
  return 1;
}

HDC GetDC(HWND hWnd) {
  Window* w = LiveWindow(hWnd);
  if (w == nullptr) return HDC();
  Current().NoteDrawn();
  return WindowDc(*w, ClientArea(*w));
}

int32_t ReleaseDC(HWND /*hWnd*/, HDC hDC) { return gdi::DeleteDC(hDC) != 0 ? 1 : 0; }

bool EraseBackground(HWND hwnd, HDC dc) {
  Window* w = Find(hwnd);
  if (w == nullptr || !w->background) return false;
  const RECT area = ClientArea(*w);
  return gdi::FillRect(dc, &area, w->background) != 0;
}

bool TakePaintMessage(MSG* msg, HWND filter) {
  WindowState& ctx = Current();
  // Handles grow with creation, so the table's order puts parents first.
  for (HWND h : ctx.windows().Handles()) {
    const Window* w = Find(h);
    if (w == nullptr || Empty(w->update) || w->thread_id != ctx.thread_id()) continue;
    if ((filter != HWND{} && h != filter) || !IsWindowVisible(h)) continue;
    *msg = {h, WM_PAINT, 0, 0, ctx.clock().Now()};
    return true;
  }
  return false;
}

LRESULT SendPaint(HWND hwnd) {
  const Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  const RECT before = w->update;
  const LRESULT result = SendMessageA(hwnd, WM_PAINT, 0, 0);
  // A procedure that neither paints nor validates would be asked forever.
  if (Window* after = Find(hwnd); after != nullptr && !Empty(before) && after->update == before)
    ValidateRect(hwnd, nullptr);
  return result;
}

int32_t PaintPendingWindows() {
  int32_t sent = 0;
  MSG msg;
  while (TakePaintMessage(&msg, HWND{})) {
    SendPaint(msg.hwnd);
    ++sent;
  }
  return sent;
}

std::shared_ptr<gdi::Surface> ComposeScreen() {
  PaintPendingWindows();
  WindowState& ctx = Current();
  const session::Screen& screen = ctx.screen();
  const int32_t width = std::max(1, screen.width), height = std::max(1, screen.height);
  std::shared_ptr<gdi::Surface> out;
  auto background = [&] { return std::make_shared<gdi::Surface>(width, height, gdi::GetSysColor(gdi::COLOR_BACKGROUND)); };
  auto lay = [&](const gdi::Surface& s, POINT at) {
    if (!out) out = background();
    CopyRows(s, s.Bounds(), *out, at);
  };
  for (HWND h : ctx.windows().Handles()) {
    const Window* w = Find(h);
    if (w == nullptr || w->parent != HWND{} || !IsWindowVisible(h)) continue;
    std::shared_ptr<gdi::Surface> s = SurfaceOf(h);
    if (!s) continue;
    // A lowest window that covers the screen is where the picture starts,
    // rather than the background laid over by it.
    if (!out && w->origin == POINT{} && s->width() == width && s->height() == height && !s->mono()) {
      out = std::make_shared<gdi::Surface>(*s);
      out->set_has_alpha(false);
      continue;
    }
    lay(*s, w->origin);
  }
  if (!out) out = background();
  // The menus a loop has open lie over every window, the newest on top.
  if (ctx.menus().tracker != nullptr) {
    for (const OpenPopup& p : ctx.menus().tracker->open()) {
      std::shared_ptr<gdi::Surface> s = p.hdc ? gdi::SurfaceOf(p.hdc) : nullptr;
      if (s && !s->mono()) lay(*s, {p.rect.left, p.rect.top});
    }
  }
  return out;
}

std::shared_ptr<gdi::Surface> PictureOfWindow(HWND hWnd) {
  PaintPendingWindows();
  const Window* w = LiveWindow(hWnd);
  if (w == nullptr || w->width < 1 || w->height < 1) return nullptr;
  const Placement p = PlacementOf(*w);
  std::shared_ptr<gdi::Surface> s = SurfaceOf(p.top);
  if (!s) return nullptr;
  auto out = std::make_shared<gdi::Surface>(w->width, w->height, gdi::Surface::Format::kColor32);
  CopyRows(*s, {p.origin.x, p.origin.y, p.origin.x + w->width, p.origin.y + w->height}, *out, POINT{});
  return out;
}

}  // namespace win32
