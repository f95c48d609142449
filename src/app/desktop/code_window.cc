/*
 * Draws a code pane in a child window and turns mouse and keyboard messages into scrolling and
 * selection changes. Messages enter through Proc; cursor keys and clicks end in MoveCursor, which
 * stores the position in the pane's selection. The view's position is top_, which ScrollTo and
 * UpdateBar keep equal to what bar_ accepts. Line counts and text are read from the pane when
 * needed, and the weak pointer is locked afresh, so edited code or a pane that is gone is noticed
 * at the next use.
 */
#include "app/desktop/code_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/desktop/code_view.h"
#include "app/desktop/drawing.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/ide/code_module.h"
#include "platform/win32/constants.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"

namespace desktop {
namespace {

constexpr int32_t kWheelLines = 3;  // lines a notch of the wheel scrolls
constexpr const char* kCodeFont = "Courier New";
constexpr int32_t kCodeFontSize = 12;

// The lines of a piece of code, without their line ends.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
  // Both "\r\n" and "\n" end a line. The text "a\r\nb\r\n" is cut into a, b and an empty rest, and
  // the last step drops that rest; empty text gives no lines.
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The wanted font must already be selected in dc. The minimum of 8 keeps row_ above zero, since
// page and OnButtonDown divide by it.
int32_t RowHeight(gdi::HDC dc) {
  gdi::SIZE cell{};
  gdi::GetTextExtentPoint32A(dc, "Ag_", 3, &cell);
  return std::max(8, static_cast<int32_t>(cell.cy) + 2);
}

gdi::COLORREF ToneColour(CodeTone tone) {
  switch (tone) {
    case CodeTone::kKeyword: return Rgb(0, 0, 128);
    case CodeTone::kComment: return Rgb(0, 128, 0);
    case CodeTone::kString: return Rgb(128, 0, 0);
    case CodeTone::kText: break;
  }
  return Rgb(0, 0, 0);
}

}  // namespace

CodeWindow::CodeWindow(win32::HWND parent) {
  win32::WindowSpec spec;
  spec.parent = parent;
  spec.proc = [this](win32::HWND, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
    return Proc(msg, wParam, lParam);
  };
  hwnd_ = win32::NewWindow(spec);
  gdi::HDC dc = win32::GetDC(hwnd_);
  {
    // The inner block ends the font scope before the DC is released, so the font is put back and
    // deleted while dc is still valid.
    FontScope font(dc, MakeFont(kCodeFont, kCodeFontSize));
    row_ = RowHeight(dc);
  }
  win32::ReleaseDC(hwnd_, dc);
}

CodeWindow::~CodeWindow() {
  // Windows destroys child windows along with their parent, so the handle may already be dead
  // here.
  if (hwnd_ != win32::HWND{} && win32::IsWindow(hwnd_)) win32::DestroyWindow(hwnd_);
}

int32_t CodeWindow::page() const {
  win32::RECT client{};
  win32::GetClientRect(hwnd_, &client);
  // Two pixels above the rows and two below are left out: a client height of 304 with row_ at 16
  // gives 300 / 16 = 18 rows.
  return std::max(1, (client.bottom - 4) / row_);
}

int32_t CodeWindow::LineCount() const {
  int32_t count = 0;
  if (auto pane = pane_.lock()) com::IgnoreErrors([&] { count = pane->CodeModule()->CountOfLines(); });
  return count;
}

void CodeWindow::Show(const std::shared_ptr<ide::CodePane>& pane, const win32::RECT& place) {
  if (!pane) {
    pane_.reset();
    if (win32::IsWindowVisible(hwnd_)) win32::ShowWindow(hwnd_, win32::SW_HIDE);
    return;
  }
  win32::RECT now{};
  win32::GetWindowRect(hwnd_, &now);
  win32::POINT origin{place.left, place.top};
  // GetWindowRect gives screen coordinates, so the origin is converted for the comparison only;
  // MoveWindow takes the parent's client coordinates. An unchanged place skips the move and its
  // repaint.
  win32::ClientToScreen(win32::GetParent(hwnd_), &origin);
  const int32_t width = place.right - place.left, height = place.bottom - place.top;
  if (now.left != origin.x || now.top != origin.y || now.right - now.left != width || now.bottom - now.top != height)
    win32::MoveWindow(hwnd_, place.left, place.top, width, height, 1);
  if (pane != pane_.lock()) {
    pane_ = pane;
    top_ = 1;
    // Lines count from 1, so 0 makes the check below treat the new pane's selection as changed.
    selected_line_ = 0;
  }
  UpdateBar();
  // The selection line, scrolled into view when it changed.
  const int32_t line = pane->selection().start_line;
  if (line != selected_line_) {
    selected_line_ = line;
    const int32_t rows = page();
    if (line < top_ || line >= top_ + rows) ScrollTo(line - rows / 3);
  }
  if (!win32::IsWindowVisible(hwnd_)) win32::ShowWindow(hwnd_, win32::SW_SHOW);
}

void CodeWindow::UpdateBar() {
  win32::RECT client{};
  win32::GetClientRect(hwnd_, &client);
  const int32_t count = LineCount();
  bar_shown_ = count > page();
  const int32_t width = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
  bar_.Place(bar_shown_ ? win32::RECT{client.right - width, 0, client.right, client.bottom} : win32::RECT{});
  // The range is set before the position, and top_ is then read back, so a view left past the end
  // of shortened code follows what the bar accepts.
  bar_.SetRange(1, std::max(1, count), page());
  bar_.SetPos(top_);
  top_ = bar_.pos();
}

void CodeWindow::ScrollTo(int32_t line) {
  UpdateBar();
  bar_.SetPos(line);
  if (bar_.pos() == top_) return;
  top_ = bar_.pos();
  win32::InvalidateRect(hwnd_, nullptr, 0);
}

win32::LRESULT CodeWindow::Proc(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  switch (msg) {
    case win32::WM_PAINT: {
      win32::PAINTSTRUCT ps;
      gdi::HDC dc = win32::BeginPaint(hwnd_, &ps);
      Paint(dc);
      win32::EndPaint(hwnd_, &ps);
      return 0;
    }
    // Paint fills the client area itself, so erasing it first would only add flicker.
    case win32::WM_ERASEBKGND:
      return 1;
    case win32::WM_SIZE:
      UpdateBar();
      return 0;
    case win32::WM_VSCROLL:
      UpdateBar();  // from the code as it is now
      ScrollTo(bar_.Requested(wParam));
      return 0;
    // One notch away from the person takes top_ from 50 to 47. Multiplying before dividing lets a
    // third of a notch still move one line.
    case comctl::WM_MOUSEWHEEL:
      // Lines a notch, down for a turn towards the person.
      ScrollTo(top_ - kWheelLines * win32::SignedHiWord(wParam) / comctl::WHEEL_DELTA);
      return 0;
    case win32::WM_KEYDOWN:
      OnKeyDown(static_cast<int32_t>(wParam));
      return 0;
    case win32::WM_LBUTTONDOWN:
    case comctl::WM_LBUTTONDBLCLK:
      OnButtonDown(win32::SignedLoWord(lParam), win32::SignedHiWord(lParam));
      return 0;
    case win32::WM_MOUSEMOVE:
      bar_.MouseMove(hwnd_, win32::SignedLoWord(lParam), win32::SignedHiWord(lParam));
      return 0;
    case win32::WM_TIMER:
      bar_.Timer(hwnd_, wParam);
      return 0;
    case win32::WM_LBUTTONUP:
    case win32::WM_KILLFOCUS:
      bar_.ButtonUp(hwnd_);
      return 0;
    default:
      return win32::DefWindowProcA(hwnd_, msg, wParam, lParam);
  }
}

void CodeWindow::OnKeyDown(int32_t vk) {
  auto pane = pane_.lock();
  if (!pane) return;
  const bool control = (win32::GetKeyState(win32::VK_CONTROL) & 0x8000) != 0;
  const ide::Selection& at = pane->selection();
  const int32_t rows = page();
  switch (vk) {
    case win32::VK_UP: MoveCursor(at.start_line - 1, at.start_column); break;
    case win32::VK_DOWN: MoveCursor(at.start_line + 1, at.start_column); break;
    case win32::VK_PRIOR:
    case win32::VK_NEXT: {
      // The view moves a page, and the cursor with it.
      const int32_t by = vk == win32::VK_PRIOR ? -rows : rows, line = at.start_line, column = at.start_column;
      win32::SendMessageA(hwnd_, win32::WM_VSCROLL,
                          win32::MAKEWPARAM(vk == win32::VK_PRIOR ? win32::SB_PAGEUP : win32::SB_PAGEDOWN, 0), 0);
      MoveCursor(line + by, column);
      break;
    }
    case win32::VK_HOME: MoveCursor(control ? 1 : at.start_line, 1); break;
    case win32::VK_END: MoveCursor(control ? LineCount() : at.start_line, control ? 1 : 0); break;
    default: break;
  }
}

void CodeWindow::MoveCursor(int32_t line, int32_t column) {
  auto pane = pane_.lock();
  if (!pane) return;
  com::IgnoreErrors([&] {
    auto module = pane->CodeModule();
    line = std::clamp(line, 1, std::max(1, module->CountOfLines()));
    const int32_t length = static_cast<int32_t>(module->CountOfLines() > 0 ? module->Lines(line, 1).size() : 0);
    // On a line of 10 characters, column 0 and column 15 both become 11, the place after the last
    // character.
    column = column == 0 ? length + 1 : std::clamp(column, 1, length + 1);
    pane->SetSelection(line, column, line, column);
  });
  // Recorded here so that the next Show does not take this move for a new selection and scroll
  // again.
  selected_line_ = pane->selection().start_line;
  const int32_t rows = page();
  if (selected_line_ < top_) ScrollTo(selected_line_);
  if (selected_line_ >= top_ + rows) ScrollTo(selected_line_ - rows + 1);
  // Needed even when nothing scrolled, because ScrollTo repaints only for a new top line and the
  // cursor may have moved within the view.
  win32::InvalidateRect(hwnd_, nullptr, 0);
}

// The code font must be selected in dc. Paint divides up the extra 8 pixels: the numbers end 8
// left of the text, the grey strip 4.
int32_t CodeWindow::Gutter(gdi::HDC dc, int32_t count) const {
  // Room for five digits, more when the module has more lines, the same
  // wherever it is scrolled.
  return TextWidth(dc, std::u16string(std::max<size_t>(5, std::to_string(count).size()), u'0')) + 8;
}

void CodeWindow::OnButtonDown(int32_t x, int32_t y) {
  if (win32::GetFocus() != hwnd_) win32::SetFocus(hwnd_);
  if (bar_shown_ && x >= bar_.place().left) {
    bar_.ButtonDown(hwnd_, x, y);
    return;
  }
  auto pane = pane_.lock();
  const int32_t count = LineCount();
  if (!pane || count == 0) return;
  // With top_ at 10 and row_ at 16, y = 50 gives 10 + 48 / 16 = 13; a click below the code takes
  // the last line.
  const int32_t line = std::min(count, top_ + std::max(0, y - 2) / row_);
  // The column: the character boundary nearest to the click.
  std::u16string text;
  com::IgnoreErrors([&] { text = pane->CodeModule()->Lines(line, 1); });
  gdi::HDC dc = win32::GetDC(hwnd_);
  int32_t column = 1;
  {
    FontScope font(dc, MakeFont(kCodeFont, kCodeFontSize));
    const int32_t left = Gutter(dc, count);
    int32_t before = 0;
    for (size_t n = 1; n <= text.size(); ++n) {
      const int32_t after = TextWidth(dc, std::u16string_view(text).substr(0, n));
      // Compares the click with the middle of character n. At 8 pixels a character, a click 13
      // pixels into the text passes the middles 4 and 12 and stops at 20, so the column is 3.
      if (x - left < (before + after + 1) / 2) break;
      column = static_cast<int32_t>(n) + 1;
      before = after;
    }
  }
  win32::ReleaseDC(hwnd_, dc);
  MoveCursor(line, column);
}

void CodeWindow::Paint(gdi::HDC dc) {
  auto pane = pane_.lock();
  if (!pane) return;
  win32::RECT page{};
  win32::GetClientRect(hwnd_, &page);
  // Comes before the code is read, since it may change top_ and decides whether the bar takes part
  // of the width.
  UpdateBar();
  if (bar_shown_) page.right = bar_.place().left;
  Fill(dc, page, gdi::GetSysColor(gdi::COLOR_WINDOW));
  const int32_t rows = this->page();
  std::vector<std::u16string> lines;
  int32_t count = 0;
  com::IgnoreErrors([&] {
    auto module = pane->CodeModule();
    count = module->CountOfLines();
    if (top_ <= count) lines = SplitLines(module->Lines(top_, rows));
  });
  FontScope font(dc, MakeFont(kCodeFont, kCodeFontSize));
  const int32_t row = row_;
  const int32_t gutter = Gutter(dc, count);
  const ide::Selection& selection = pane->selection();
  Fill(dc, {page.left, page.top, page.left + gutter - 4, page.bottom}, Rgb(240, 240, 240));
  int32_t y = page.top + 2;
  for (size_t i = 0; i < lines.size() && y + row <= page.bottom; ++i, y += row) {
    const int32_t n = top_ + static_cast<int32_t>(i);
    const std::u16string& line = lines[i];
    if (n == selection.start_line) Fill(dc, {page.left + gutter - 4, y, page.right, y + row}, Rgb(255, 255, 200));
    Text(dc, com::FromUtf8(std::to_string(n)), {page.left, y, page.left + gutter - 8, y + row}, Rgb(128, 128, 128),
         gdi::DT_RIGHT | gdi::DT_SINGLELINE);
    int32_t x = page.left + gutter;
    for (const CodeSpan& span : ColourLine(line)) {
      std::u16string part = line.substr(span.start, span.length);
      Text(dc, part, {x, y, page.right, y + row}, ToneColour(span.tone), gdi::DT_LEFT | gdi::DT_SINGLELINE);
      x += TextWidth(dc, part);
      if (x >= page.right) break;
    }
    // The cursor is drawn after the text so that it stays visible, and a column past the end of
    // the line is drawn at its end.
    if (n == selection.start_line) {
      const size_t column = static_cast<size_t>(std::max(1, selection.start_column) - 1);
      int32_t cx = page.left + gutter + TextWidth(dc, std::u16string_view(line).substr(0, std::min(line.size(), column)));
      Fill(dc, {cx, y, cx + 1, y + row}, Rgb(0, 0, 0));
    }
  }
  if (bar_shown_) bar_.Paint(dc);
}

}  // namespace desktop
