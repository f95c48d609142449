// VB's Form: a captioned top-level window with a fixed dialog frame and a
// close box, whose client area holds the controls. Sizes and positions are
// in twips: Left, Top, Width and Height of the whole window, ScaleWidth and
// ScaleHeight of the client area.
//
// Load makes the windows and raises Load; Show loads if needed and makes the
// form visible; Show modal, owned by a window, disables the owner and runs a
// nested message loop on the thread's queue until the form is unloaded or hidden (the
// loop waits on the driver, so scripted input and the desktop shell both
// reach it). Unload raises Unload (which may cancel), destroys the windows
// and raises Terminate. A form object may be loaded again after Unload; the
// controls keep the values they had.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/event.h"
#include "platform/forms/control.h"
#include "platform/session/session.h"
#include "platform/win32/types.h"

namespace forms {

inline constexpr int16_t vbModeless = 0;
inline constexpr int16_t vbModal = 1;

// The frame around the client area, in pixels: a raised dialog edge with a
// caption bar across the top.
inline constexpr int32_t kFrameBorder = 3;
inline constexpr int32_t kCaptionHeight = 18;
inline constexpr int32_t kClientTop = kFrameBorder + kCaptionHeight + 1;
// The close box in the caption, from the window's top-right corner.
gdi::RECT CloseBoxRect(int32_t window_width);

class CommandButton;
class Timer;

class Form {
 public:
  Form();
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::u16string& Caption() const { return caption_; }
  void Caption(std::u16string text);

  float Left() const { return left_; }
  void Left(float twips) { Move(twips, top_); }
  float Top() const { return top_; }
  void Top(float twips) { Move(left_, twips); }
  float Width() const;
  float Height() const;
  void Move(float left, float top);
  float ScaleWidth() const { return scale_width_; }
  float ScaleHeight() const { return scale_height_; }
  // Sets the client area's size (a design value).
  void ClientSize(float width, float height);
  OLE_COLOR BackColor() const { return back_color_; }
  void BackColor(OLE_COLOR color) { back_color_ = color; }

  // Makes the windows (hidden) and raises Load; nothing when loaded already.
  void Load();
  // Loads if needed, then shows. Modal: disables `owner` (if any) and
  // returns once the form is unloaded; when no further input will come the
  // form is unloaded as by its close box, so a loop never waits for ever.
  // A form already shown cannot be shown modally (error 400).
  void Show(int16_t modal = vbModeless, win32::HWND owner = {});
  void Hide();
  // Raises Unload; unless a handler sets Cancel, destroys the windows and
  // raises Terminate. Returns whether the form was unloaded.
  bool Unload();
  bool Loaded() const { return frame_ != win32::HWND{}; }
  bool Visible() const;

  // The top-level window and the client window while loaded.
  win32::HWND hWnd() const { return frame_; }
  win32::HWND ClientWindow() const { return client_; }
  Control* ActiveControl() const;

  com::Event<> LoadEvent;
  com::Event<int16_t&> UnloadEvent;  // Cancel
  com::Event<> Terminate;

  // Ours: the controls in the order they were made.
  const std::vector<Control*>& Controls() const { return controls_; }
  // The controls Tab visits, in tab order.
  std::vector<Control*> TabOrder() const;
  // Keys the form takes for any of its windows (Tab, Shift+Tab, Enter, Esc,
  // Alt+mnemonic); true when taken.
  bool HandleKeyDown(int32_t vk, Control* from);
  bool HandleChar(char16_t c, bool alt);
  // Paints the frame (edges, caption bar, title and close box) and the
  // client area's background with the form's own lines.
  void PaintFrame(gdi::HDC hdc) const;
  void PaintClient(gdi::HDC hdc) const;

 private:
  friend class Control;
  friend class Timer;
  void Register(Control* control);
  void Unregister(Control* control);
  void Register(Timer* timer);
  void Unregister(Timer* timer);
  win32::LRESULT FrameProcedure(win32::HWND hwnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam);
  win32::LRESULT ClientProcedure(win32::HWND hwnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam);
  // A key that reached the frame or the client window (no control has the focus).
  void TakeKey(win32::LONG msg, win32::WPARAM wParam);
  void FocusFirst();
  CommandButton* FindButton(bool cancel) const;
  void RunModalLoop();

  session::Ref session_;  // where its windows live
  std::u16string caption_;
  float left_ = 0;
  float top_ = 0;
  float scale_width_ = 4800;
  float scale_height_ = 3600;
  OLE_COLOR back_color_;
  std::vector<Control*> controls_;
  std::vector<Timer*> timers_;
  win32::HWND frame_{};
  win32::HWND client_{};
  win32::HWND owner_{};
  bool close_pressed_ = false;
  win32::WPARAM next_timer_id_ = 1;
};

// Ours: the forms loaded in the current session, in the order they loaded
// (a front end finds the dialog that is open).
std::vector<Form*> LoadedForms();

}  // namespace forms
