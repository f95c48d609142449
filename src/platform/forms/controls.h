// VB's intrinsic controls over the Control base: buttons, check boxes,
// frames, labels, text boxes, picture boxes, images, lines and timers,
// drawn in the classic 3-D look in the system colours.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/control.h"
#include "platform/forms/look.h"
#include "platform/gdi/surface.h"
#include "platform/win32/line_edit.h"

namespace forms {

inline constexpr int16_t vbUnchecked = 0;
inline constexpr int16_t vbChecked = 1;
inline constexpr int16_t vbGrayed = 2;

// Caption with an "&" mnemonic; Default answers Enter, Cancel answers Esc.
class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::u16string name, Control* container = nullptr);
  const std::u16string& Caption() const { return caption_; }
  void Caption(std::u16string text);
  bool Default() const { return default_; }
  void Default(bool on);
  bool Cancel() const { return cancel_; }
  void Cancel(bool on) { cancel_ = on; }
  // Clicks it as a person would (Enter, Esc, the mnemonic).
  void Press();

  bool Focusable() const override { return true; }
  char16_t Mnemonic() const override;
  void Paint(gdi::HDC hdc, const gdi::RECT& client) override;
  void OnMnemonic() override { Press(); }

 protected:
  void OnMouseDown(gdi::POINT) override;
  bool OnKeyDown(int32_t vk) override;
  bool OnKeyUp(int32_t vk) override;

 private:
  std::u16string caption_;
  bool default_ = false;
  bool cancel_ = false;
  bool space_down_ = false;
};

// Value 0 unchecked, 1 checked, 2 greyed. A click or Space makes 1 of 0
// and 0 of anything else; every change of Value raises Click, as in VB.
class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::u16string name, Control* container = nullptr);
  const std::u16string& Caption() const { return caption_; }
  void Caption(std::u16string text);
  int16_t Value() const { return value_; }
  // Values other than 0, 1 and 2 raise error 380 (invalid property value).
  void Value(int16_t value);
  OLE_COLOR BackColor() const { return back_color_; }
  void BackColor(OLE_COLOR color);

  bool Focusable() const override { return true; }
  char16_t Mnemonic() const override;
  void Paint(gdi::HDC hdc, const gdi::RECT& client) override;
  void OnMnemonic() override;

 protected:
  void OnMouseDown(gdi::POINT) override;
  void OnMouseUp(gdi::POINT point) override;
  bool OnKeyUp(int32_t vk) override;

 private:
  void Toggle();
  std::u16string caption_;
  int16_t value_ = vbUnchecked;
  OLE_COLOR back_color_;
};

// A captioned, etched border; a container whose children are placed from
// its top-left corner.
class Frame : public Control {
 public:
  Frame(Form& form, std::u16string name, Control* container = nullptr);
  const std::u16string& Caption() const { return caption_; }
  void Caption(std::u16string text);
  char16_t Mnemonic() const override;
  void OnMnemonic() override;
  void Paint(gdi::HDC hdc, const gdi::RECT& client) override;

 private:
  std::u16string caption_;
};

// BackStyle: 0 transparent (the container shows through), 1 opaque.
// Alignment: 0 left, 1 right, 2 centre. The caption wraps at spaces within
// the width.
class Label : public Control {
 public:
  Label(Form& form, std::u16string name, Control* container = nullptr);
  const std::u16string& Caption() const { return caption_; }
  void Caption(std::u16string text);
  forms::Font& Font() { return font_; }
  void Font(forms::Font font);
  OLE_COLOR ForeColor() const { return fore_color_; }
  void ForeColor(OLE_COLOR color);
  OLE_COLOR BackColor() const { return back_color_; }
  void BackColor(OLE_COLOR color);
  int16_t BackStyle() const { return back_style_; }
  void BackStyle(int16_t style);
  int16_t Alignment() const { return alignment_; }
  void Alignment(int16_t alignment);

  char16_t Mnemonic() const override;
  void OnMnemonic() override;
  void Paint(gdi::HDC hdc, const gdi::RECT& client) override;

 private:
  std::u16string caption_;
  forms::Font font_;
  OLE_COLOR fore_color_;
  OLE_COLOR back_color_;
  int16_t back_style_ = 1;
  int16_t alignment_ = 0;
};

// A single-line text box in the sunken look. The selection runs from
// SelStart for SelLength characters with the caret at its end; a typed
// character replaces it. The keys edit as in any edit box (see
// win32::LineEdit: the caret keys, Backspace and Delete, Ctrl+A and the
// clipboard); a click places the caret and dragging selects. The text
// scrolls sideways to keep the caret in view. Change is raised whenever
// Text changes.
class TextBox : public Control {
 public:
  TextBox(Form& form, std::u16string name, Control* container = nullptr);
  const std::u16string& Text() const { return edit_.Text(); }
  // Puts the caret at the start, as VB does.
  void Text(std::u16string text);
  int32_t SelStart() const { return edit_.SelStart(); }
  // Places the caret there (clamped to the text), nothing selected.
  void SelStart(int32_t start);
  int32_t SelLength() const { return edit_.SelLength(); }
  // Selects from SelStart on, the caret at the end.
  void SelLength(int32_t length);
  std::u16string SelText() const { return edit_.SelText(); }

  com::Event<> Change;

  // Ours: the first character shown (the text scrolled past the others).
  int32_t FirstShown() const { return first_; }
  bool Focusable() const override { return true; }
  void Paint(gdi::HDC hdc, const gdi::RECT& client) override;

 protected:
  void OnMouseDown(gdi::POINT point) override;
  bool OnKeyDown(int32_t vk) override;
  win32::LRESULT OnMessage(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) override;

 private:
  class Ruler;
  // Shows what an edit did: the caret kept in view, the box drawn again,
  // Change raised when the text changed.
  void Edited(win32::LineEdit::Result result);
  void KeepCaretInView();
  // The character boundary nearest to `x`, in pixels from the left edge,
  // or with `under` the start of the character under it.
  int32_t BoundaryAt(int32_t x, bool under = false) const;
  // The width in pixels inside the border and margins.
  int32_t Room() const;
  win32::LineEdit edit_;
  int32_t first_ = 0;
  bool selecting_ = false;  // the left button went down here and is held
};

// A container with a background colour, an optional sunken border
// (BorderStyle 1) and its own scale (ScaleWidth, ScaleHeight: the inside in
// twips). Its window clips its children; they move with it.
class PictureBox : public Control {
 public:
  PictureBox(Form& form, std::u16string name, Control* container = nullptr);
  OLE_COLOR BackColor() const { return back_color_; }
  void BackColor(OLE_COLOR color);
  int16_t BorderStyle() const { return border_style_; }
  void BorderStyle(int16_t style);
  float ScaleWidth() const;
  float ScaleHeight() const;

  void Paint(gdi::HDC hdc, const gdi::RECT& client) override;
  gdi::POINT ChildOrigin() const override;

 private:
  OLE_COLOR back_color_;
  int16_t border_style_ = 1;
};

// A picture drawn at its top-left corner, unscaled.
class Image : public Control {
 public:
  Image(Form& form, std::u16string name, Control* container = nullptr);
  // A PNG picture; false with `error` set when it cannot be read.
  bool LoadPicture(const std::vector<uint8_t>& png, std::string* error);
  const gdi::Surface* Picture() const { return picture_.get(); }
  void Paint(gdi::HDC hdc, const gdi::RECT& client) override;

 private:
  std::shared_ptr<gdi::Surface> picture_;
};

// A one-pixel line from (X1, Y1) to (X2, Y2) in its container's twips,
// drawn by the container; it has no window and takes no input.
class Line : public Control {
 public:
  Line(Form& form, std::u16string name, Control* container = nullptr);
  float X1() const { return x1_; }
  float Y1() const { return y1_; }
  float X2() const { return x2_; }
  float Y2() const { return y2_; }
  void Points(float x1, float y1, float x2, float y2);
  OLE_COLOR BorderColor() const { return border_color_; }
  void BorderColor(OLE_COLOR color);

  bool Windowed() const override { return false; }
  // Draws the line into its container's DC (container pixel coordinates).
  void DrawIn(gdi::HDC hdc) const;

 private:
  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  OLE_COLOR border_color_;
};

// Raises Timer every Interval milliseconds while Enabled and the form is
// loaded, through the window layer's timers (so tests advance the clock).
// Interval 0 stops it.
class Timer {
 public:
  Timer(Form& form, std::u16string name);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::u16string& Name() const { return name_; }
  int32_t Interval() const { return interval_; }
  void Interval(int32_t milliseconds);
  bool Enabled() const { return enabled_; }
  void Enabled(bool on);

  com::Event<> TimerEvent;

  // Ours: the form starts and stops it with its window and forwards WM_TIMER.
  void Sync();
  win32::WPARAM id() const { return id_; }

 private:
  session::Ref session_;
  Form& form_;
  std::u16string name_;
  int32_t interval_ = 0;
  bool enabled_ = true;
  win32::WPARAM id_;
  win32::HWND running_on_{};  // the window its system timer belongs to
};

}  // namespace forms
