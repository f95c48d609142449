// The base of VB's intrinsic controls: a name, a place in twips inside its
// container, Visible, Enabled, the tab order, and (for all but the Timer)
// a child window of its own that paints itself and takes mouse and keys.
//
// Controls are members of their form, made with their design values; their
// windows exist while the form is loaded. Positions stay in twips exactly as
// set (VB's Single), and become pixels only where the window is placed, so
// small steps never round away.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/event.h"
#include "platform/gdi/wintypes.h"
#include "platform/session/session.h"
#include "platform/win32/types.h"

namespace forms {

class Form;

// An OLE colour: 0x00BBGGRR, or 0x800000nn for system colour nn.
using OLE_COLOR = uint32_t;
inline constexpr OLE_COLOR SystemColor(int index) { return 0x80000000u | static_cast<uint32_t>(index); }
// The COLORREF an OLE colour stands for now.
gdi::COLORREF ColorOf(OLE_COLOR color);
// Answers WM_PAINT: `paint` draws between BeginPaint and EndPaint (not at
// all when there is nothing to paint on).
void AnswerPaint(win32::HWND hwnd, const std::function<void(gdi::HDC)>& paint);

class Control {
 public:
  // `container` is a Frame or PictureBox of the same form, or null for the
  // form itself. The form keeps the control in its list, in this order.
  Control(Form& form, std::u16string name, Control* container);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::u16string& Name() const { return name_; }
  Form& Parent() const { return form_; }
  Control* Container() const { return container_; }

  float Left() const { return left_; }
  void Left(float twips) { Move(twips, top_, width_, height_); }
  float Top() const { return top_; }
  void Top(float twips) { Move(left_, twips, width_, height_); }
  float Width() const { return width_; }
  void Width(float twips) { Move(left_, top_, twips, height_); }
  float Height() const { return height_; }
  void Height(float twips) { Move(left_, top_, width_, twips); }
  virtual void Move(float left, float top, float width, float height);

  bool Visible() const { return visible_; }
  void Visible(bool on);
  bool Enabled() const { return enabled_; }
  void Enabled(bool on);
  int16_t TabIndex() const { return tab_index_; }
  void TabIndex(int16_t index) { tab_index_ = index; }
  bool TabStop() const { return tab_stop_; }
  void TabStop(bool on) { tab_stop_ = on; }

  // The control's window while the form is loaded, else 0.
  win32::HWND hWnd() const { return hwnd_; }
  void SetFocus();

  com::Event<> Click;

  // Ours. Whether the control has a window (the Line and Timer have none),
  // whether it takes the focus from Tab, and the letter after "&" in its
  // caption (0 for none), lower case.
  virtual bool Windowed() const { return true; }
  virtual bool Focusable() const { return false; }
  virtual char16_t Mnemonic() const { return 0; }
  // Whether the control and all its containers are visible and enabled.
  bool Reachable() const;
  // Paints the client area (0, 0, width, height pixels) into `hdc`.
  virtual void Paint(gdi::HDC hdc, const gdi::RECT& client);
  // Where a container's children start, in pixels from its top-left corner
  // (inside its border).
  virtual gdi::POINT ChildOrigin() const { return {}; }
  // The rectangle in pixels within the container's window.
  gdi::RECT PixelRect() const;
  // Asks for the control to be painted again, with what lies under it and
  // the controls over it (its place on the container is invalidated).
  void Invalidate();
  // Whether the control and all its containers are visible.
  bool Shown() const;
  // The form calls these as it loads and unloads.
  virtual void CreateWindowIn(win32::HWND parent);
  virtual void DestroyOwnWindow();
  // What the form does on the control's behalf when its mnemonic is typed.
  virtual void OnMnemonic() {}

 protected:
  virtual win32::LRESULT OnMessage(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam);
  // A mouse button pressed and released over the control.
  virtual void OnMouseDown(gdi::POINT) {}
  virtual void OnMouseUp(gdi::POINT point);
  // A key the form did not take (Tab, Enter, Esc and mnemonics go to the form).
  virtual bool OnKeyDown(int32_t) { return false; }
  virtual bool OnKeyUp(int32_t) { return false; }
  virtual void OnFocusChanged() {}
  bool HasFocus() const;
  bool pressed_ = false;  // a button went down over the control and is not up yet

 private:
  win32::LRESULT Procedure(win32::HWND hwnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam);

  session::Ref session_;  // the window lives in the session the control was made in
  Form& form_;
  std::u16string name_;
  Control* container_;
  float left_ = 0;
  float top_ = 0;
  float width_ = 0;
  float height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  int16_t tab_index_ = 0;
  bool tab_stop_ = true;
  win32::HWND hwnd_{};
};

}  // namespace forms
