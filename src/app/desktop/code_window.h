// The code window: the active pane's code with line numbers and VB's
// colours, the selection's first line marked with the cursor, and a
// vertical scroll bar when the code is longer than the window. It is a
// child of the main window over the code page; a click gives it the focus
// and puts the cursor (the pane's selection) where it was clicked. While it
// has the focus, Up and Down move the cursor a line, Page Up and Page Down
// a page with the view, Ctrl+Home and Ctrl+End to the first or last line,
// Home and End to the start or end of the line. It scrolls with the mouse
// wheel over it and its scroll bar (arrows, track, thumb dragged), all
// through WM_VSCROLL; a new selection line is scrolled into view. Only the
// lines in view are read and painted.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/wintypes.h"
#include "platform/win32/scroll_bar.h"
#include "platform/win32/types.h"

namespace ide {
class CodePane;
}

namespace desktop {

class CodeWindow {
 public:
  explicit CodeWindow(win32::HWND parent);
  ~CodeWindow();
  CodeWindow(const CodeWindow&) = delete;
  CodeWindow& operator=(const CodeWindow&) = delete;

  win32::HWND hwnd() const { return hwnd_; }
  // Shows `pane` at `place` (the parent's client coordinates); a null pane
  // hides the window. Another pane starts at its first line.
  void Show(const std::shared_ptr<ide::CodePane>& pane, const win32::RECT& place);
  // The first line shown (1-based) and how many lines fit (at least 1).
  int32_t top_line() const { return top_; }
  int32_t page() const;
  void ScrollTo(int32_t line);

 private:
  win32::LRESULT Proc(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam);
  void Paint(gdi::HDC dc);
  void OnKeyDown(int32_t vk);
  void OnButtonDown(int32_t x, int32_t y);
  int32_t LineCount() const;
  // Puts the cursor at `line` (clamped to the code) and `column` (1-based;
  // 0 for the end of the line) and scrolls it into view.
  void MoveCursor(int32_t line, int32_t column);
  // The text area's left edge: right of the line numbers.
  int32_t Gutter(gdi::HDC dc, int32_t count) const;
  // The scroll bar's range and place from the code and the window's size.
  void UpdateBar();

  win32::HWND hwnd_{};
  std::weak_ptr<ide::CodePane> pane_;
  int32_t selected_line_ = 0;  // the selection line last scrolled into view
  int32_t top_ = 1;
  int32_t row_ = 14;  // the height of a line, from the font
  win32::VerticalScrollBar bar_;
  bool bar_shown_ = false;
};

}  // namespace desktop
