/*
 * Gives every form control its place, state and, for windowed kinds, its window. Position,
 * visibility and enabling are stored first and passed on to the window if there is one;
 * CreateWindowIn applies the stored values when the window is made later. Messages come through
 * Procedure to OnMessage, which keeps the focus and pressed state and calls the virtual handlers.
 * Windowless controls have no messages of their own and are repainted by invalidating the window
 * beneath them.
 */
#include "platform/forms/control.h"

#include <cmath>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/constants.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/screen.h"
#include "platform/win32/window_api.h"
#include "platform/win32/visibility.h"

namespace forms {

// EndPaint runs even without a device context, because BeginPaint must be paired with it.
void AnswerPaint(win32::HWND hwnd, const std::function<void(gdi::HDC)>& paint) {
  win32::PAINTSTRUCT ps;
  const gdi::HDC dc = win32::BeginPaint(hwnd, &ps);
  if (dc) paint(dc);
  win32::EndPaint(hwnd, &ps);
}

gdi::COLORREF ColorOf(OLE_COLOR color) {
  // Stays black if the colour cannot be translated.
  gdi::COLORREF out = 0;
  gdi::OleTranslateColor(color, 0, &out);
  return out;
}

Control::Control(Form& form, std::u16string name, Control* container)
    : form_(form), name_(std::move(name)), container_(container) {
  // The form knows the control from here until the destructor, which calls the form again, so the
  // form must outlive its controls.
  form_.Register(this);
}

Control::~Control() {
  session_.Run([&] { DestroyOwnWindow(); });
  form_.Unregister(this);
}

void Control::Move(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (hwnd_ == win32::HWND{}) {
    // A windowed control that has no window yet just keeps the numbers for CreateWindowIn.
    if (!Windowed()) Invalidate();
    return;
  }
  const gdi::RECT r = PixelRect();
  win32::MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
  Invalidate();  // the new place too, so controls over it paint over it again
}

void Control::Visible(bool on) {
  visible_ = on;
  if (hwnd_ != win32::HWND{}) win32::ShowWindow(hwnd_, on ? win32::SW_SHOW : win32::SW_HIDE);
  Invalidate();
}

void Control::Enabled(bool on) {
  enabled_ = on;
  if (hwnd_ != win32::HWND{}) win32::EnableWindow(hwnd_, on ? 1 : 0);
}

// A control shows only if its whole chain of containers is visible; Reachable asks the same and
// also that each is enabled.
bool Control::Shown() const {
  for (const Control* c = this; c != nullptr; c = c->container_)
    if (!c->visible_) return false;
  return true;
}

void Control::Invalidate() {
  if (!form_.Loaded()) return;
  // The window to repaint is the container's, or the form's client window for a control placed
  // directly on the form.
  const win32::HWND under = container_ != nullptr ? container_->hWnd() : form_.ClientWindow();
  if (under == win32::HWND{}) return;
  if (!Windowed()) {
    // The whole window is repainted, which also covers the place a windowless control has just
    // left.
    win32::InvalidateRect(under, nullptr, 1);
    return;
  }
  const gdi::RECT r = PixelRect();
  win32::InvalidateRect(under, &r, 1);
}

bool Control::Reachable() const {
  for (const Control* c = this; c != nullptr; c = c->container_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

void Control::SetFocus() {
  if (hwnd_ != win32::HWND{} && Focusable() && Reachable()) win32::SetFocus(hwnd_);
}

bool Control::HasFocus() const { return hwnd_ != win32::HWND{} && win32::GetFocus() == hwnd_; }

// Gives the rectangle in the parent window's pixels. At 15 twips per pixel, a left of 150 in a
// bordered picture box gives 10 + 2 = 12. A negative size becomes zero, so the rectangle is never
// inverted.
gdi::RECT Control::PixelRect() const {
  const gdi::POINT origin = container_ ? container_->ChildOrigin() : gdi::POINT{};
  const int32_t x = origin.x + PixelsX(left_);
  const int32_t y = origin.y + PixelsY(top_);
  return {x, y, x + std::max(PixelsX(width_), 0), y + std::max(PixelsY(height_), 0)};
}

void Control::Paint(gdi::HDC, const gdi::RECT&) {}

void Control::CreateWindowIn(win32::HWND parent) {
  if (!Windowed() || hwnd_ != win32::HWND{}) return;
  const gdi::RECT r = PixelRect();
  win32::WindowSpec spec;
  // A container needs its window before its children get theirs; otherwise the child is created
  // directly in `parent`.
  spec.parent = container_ && container_->hWnd() != win32::HWND{} ? container_->hWnd() : parent;
  spec.x = r.left;
  spec.y = r.top;
  spec.width = r.right - r.left;
  spec.height = r.bottom - r.top;
  spec.style = (visible_ ? win32::WS_VISIBLE : 0) | (enabled_ ? 0 : win32::WS_DISABLED);
  spec.proc = [this](win32::HWND h, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
    return Procedure(h, msg, wParam, lParam);
  };
  hwnd_ = win32::NewWindow(spec);
}

void Control::DestroyOwnWindow() {
  if (hwnd_ == win32::HWND{}) return;
  // The handle is cleared first, so a nested call returns at once and code running during the
  // destruction finds no window.
  win32::HWND h = std::exchange(hwnd_, win32::HWND{});
  if (win32::IsWindow(h)) win32::DestroyWindow(h);
}

win32::LRESULT Control::Procedure(win32::HWND hwnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  // The window can also go with its parent; forgetting the handle here prevents later calls on a
  // dead window and lets CreateWindowIn make a new one.
  if (msg == win32::WM_NCDESTROY && hwnd == hwnd_) hwnd_ = win32::HWND{};
  return OnMessage(msg, wParam, lParam);
}

win32::LRESULT Control::OnMessage(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  // Meaningful for mouse messages only. The halves are read as signed, so a low word of 0xFFFF is
  // x = -1, left of the control.
  const gdi::POINT point{win32::SignedLoWord(lParam), win32::SignedHiWord(lParam)};
  switch (msg) {
    case win32::WM_LBUTTONDOWN:
    case win32::WM_LBUTTONDBLCLK:  // the second press of a double click is a press as well
      if (Focusable()) SetFocus();
      pressed_ = true;
      Invalidate();
      OnMouseDown(point);
      return 0;
    case win32::WM_LBUTTONUP:
      // A release without a press here is ignored. The flag is cleared before OnMouseUp, so a
      // Click handler finds the button up again.
      if (std::exchange(pressed_, false)) {
        Invalidate();
        OnMouseUp(point);
      }
      return 0;
    case win32::WM_KEYDOWN:
    case win32::WM_SYSKEYDOWN:
      // The form sees each key first, and a key it handles never reaches OnKeyDown.
      if (form_.HandleKeyDown(wParam, this)) return 0;
      OnKeyDown(wParam);
      return 0;
    case win32::WM_KEYUP:
    case win32::WM_SYSKEYUP:
      OnKeyUp(wParam);
      return 0;
    case win32::WM_CHAR:
    case win32::WM_SYSCHAR:
      form_.HandleChar(static_cast<char16_t>(wParam), msg == win32::WM_SYSCHAR);
      return 0;
    case win32::WM_SETFOCUS:
    case win32::WM_KILLFOCUS:
      // Losing the focus cancels the press, so a later release does not click.
      if (msg == win32::WM_KILLFOCUS) pressed_ = false;
      // The focus marks move, and so does the default button's frame.
      for (Control* c : form_.Controls())
        if (c == this || dynamic_cast<CommandButton*>(c) != nullptr) c->Invalidate();
      OnFocusChanged();
      return 0;
    case win32::WM_ENABLE:
      Invalidate();
      return 0;
    case win32::WM_PAINT:
      AnswerPaint(hwnd_, [&](gdi::HDC dc) {
        gdi::RECT client{};
        win32::GetClientRect(hwnd_, &client);
        // Shown also looks at the containers, so nothing is drawn inside a hidden one.
        if (Shown()) Paint(dc, client);
      });
      return 0;
    case win32::WM_ERASEBKGND:
      return 1;  // Paint covers it (or, when transparent, what lies under it was painted)
    default:
      return win32::DefWindowProcA(hWnd(), msg, wParam, lParam);
  }
}

void Control::OnMouseUp(gdi::POINT point) {
  const gdi::RECT r = PixelRect();
  // Releasing outside the control cancels the click: at a width of 80, x = 79 counts and x = 80
  // does not.
  if (point.x >= 0 && point.y >= 0 && point.x < r.right - r.left && point.y < r.bottom - r.top) Click.Raise();
}

}  // namespace forms
