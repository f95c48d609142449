/*
 * Edits and paints a one-line text box that scrolls sideways. `edit_` holds the text, caret and
 * selection, while `first_` is the index of the leftmost character shown. Keyboard and mouse
 * handlers change `edit_` and pass the outcome to Edited, which scrolls, repaints and raises
 * Change in that order. Hit testing, scrolling and painting all measure from `first_` with the
 * same Ruler, so a click lands where the text was drawn.
 */
#include <algorithm>
#include <optional>

#include "platform/forms/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/constants.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/visibility.h"

namespace forms {
namespace {

constexpr int32_t kBorder = 2;  // the sunken edge
constexpr int32_t kMargin = 1;  // between the edge and the text

}  // namespace

// Measures runs of the text in the control's font, on its window's DC.
class TextBox::Ruler {
 public:
  // Without a window there is no DC and every width is 0, so text then counts as fitting and any
  // scrolling is undone.
  explicit Ruler(const TextBox& box) : box_(box), dc_(box.hWnd() != win32::HWND{} ? win32::GetDC(box.hWnd()) : gdi::HDC{}) {
    if (dc_) font_.emplace(dc_, forms::Font{});
  }
  ~Ruler() {
    // The font has to be deselected while the DC is still held; left to member destruction, that
    // would happen after the release.
    font_.reset();
    if (dc_) win32::ReleaseDC(box_.hWnd(), dc_);
  }
  Ruler(const Ruler&) = delete;
  Ruler& operator=(const Ruler&) = delete;

  // The width of the characters from `from` up to `to`.
  int32_t Width(int32_t from, int32_t to) const {
    if (!dc_ || to <= from) return 0;
    return TextSize(dc_, std::u16string_view(box_.Text()).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)), false).cx;
  }

 private:
  const TextBox& box_;
  gdi::HDC dc_;
  std::optional<SelectedFont> font_;
};

TextBox::TextBox(Form& form, std::u16string name, Control* container) : Control(form, std::move(name), container) {}

void TextBox::Text(std::u16string text) {
  // Compared before the text is moved away. Change comes last, so its handlers already see the new
  // text and scroll position.
  const bool changed = text != edit_.Text();
  edit_.SetText(std::move(text));
  first_ = 0;
  Invalidate();
  if (changed) Change.Raise();
}

void TextBox::SelStart(int32_t start) {
  edit_.MoveCaret(start, false);
  Edited(win32::LineEdit::Result::kMoved);
}

void TextBox::SelLength(int32_t length) {
  const int32_t start = SelStart();
  // The length is clamped before it is added: with start 3 in a text of 9, INT32_MAX becomes 6 and
  // the end 9, so the sum cannot overflow. A negative length selects nothing.
  edit_.Select(start, start + std::clamp(length, 0, static_cast<int32_t>(Text().size()) - start));
  Edited(win32::LineEdit::Result::kMoved);
}

int32_t TextBox::Room() const {
  const gdi::RECT r = PixelRect();
  // A box 100 pixels wide leaves 100 - 2 * 3 = 94 for text.
  return std::max(0, r.right - r.left - 2 * (kBorder + kMargin));
}

void TextBox::Edited(win32::LineEdit::Result result) {
  if (result == win32::LineEdit::Result::kIgnored) return;
  KeepCaretInView();
  Invalidate();
  if (result == win32::LineEdit::Result::kChanged) Change.Raise();
}

void TextBox::KeepCaretInView() {
  const Ruler ruler(*this);
  const std::u16string& text = edit_.Text();
  const int32_t room = Room(), caret = edit_.Caret();
  // A caret left of the view becomes the first character shown.
  first_ = std::min(first_, caret);
  // The first character from which the text up to the caret fits.
  if (ruler.Width(first_, caret) > room) {
    // Binary search, since the run up to the caret shrinks as its start moves right; `high` always
    // fits. With 10-pixel characters, room 94 and the caret at 12, it settles on 3, where 90
    // pixels remain.
    int32_t low = first_, high = caret;
    while (low < high) {
      const int32_t mid = low + (high - low) / 2;
      if (ruler.Width(mid, caret) > room) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    // Never starts on the second half of a surrogate pair; stepping forward rather than back keeps
    // the caret in view.
    first_ = win32::LineEdit::InsidePair(text, low) ? low + 1 : low;
  }
  // Text scrolled away on the left comes back when the rest leaves room.
  const int32_t end = static_cast<int32_t>(text.size());
  // One character to the left, which is two units for a surrogate pair.
  auto before = [&](int32_t at) { return win32::LineEdit::InsidePair(text, at - 1) ? at - 2 : at - 1; };
  while (first_ > 0 && ruler.Width(before(first_), end) <= room) first_ = before(first_);
}

// Turns a client x into a text index. By default it picks the nearer boundary; with `under` it
// stays at the start of the character that contains x. Left of the text gives `first_`, past the
// end gives the text's length.
int32_t TextBox::BoundaryAt(int32_t x, bool under) const {
  const Ruler ruler(*this);
  x -= kBorder + kMargin;
  const int32_t end = static_cast<int32_t>(Text().size());
  int32_t at = first_;
  while (at < end && ruler.Width(first_, at + 1) <= x) ++at;
  // For a character spanning 20 to 28, x = 25 goes after it (5 > 3), while x = 24 is a tie and
  // stays before it.
  if (!under && at < end && x - ruler.Width(first_, at) > ruler.Width(first_, at + 1) - x) ++at;
  return win32::LineEdit::InsidePair(Text(), at) ? at - 1 : at;
}

void TextBox::OnMouseDown(gdi::POINT point) {
  selecting_ = true;
  edit_.MoveCaret(BoundaryAt(point.x), win32::GetKeyState(win32::VK_SHIFT) < 0);
  Edited(win32::LineEdit::Result::kMoved);
}

bool TextBox::OnKeyDown(int32_t vk) {
  const win32::LineEdit::Result result =
      edit_.Key(vk, win32::GetKeyState(win32::VK_SHIFT) < 0, win32::GetKeyState(win32::VK_CONTROL) < 0);
  Edited(result);
  // False tells the caller that the editor had no use for the key.
  return result != win32::LineEdit::Result::kIgnored;
}

win32::LRESULT TextBox::OnMessage(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  // Control characters (Backspace, Enter, Tab, Esc, Ctrl+letter) come as
  // keys; the rest is text.
  if (msg == win32::WM_CHAR && wParam >= 0x20 && wParam != 0x7F && wParam <= 0xFFFF) {
    Edited(edit_.Char(static_cast<char16_t>(wParam)));
    return 0;
  }
  // A double click selects the word under the pointer.
  if (msg == win32::WM_LBUTTONDBLCLK) {
    Control::OnMessage(msg, wParam, lParam);
    edit_.SelectWordAt(BoundaryAt(win32::SignedLoWord(lParam), true));
    // Ends the drag, so a small move before the button is released doesn't change the selected
    // word.
    selecting_ = false;
    Edited(win32::LineEdit::Result::kMoved);
    return 0;
  }
  // Dragging with the left button held selects up to the pointer.
  if (msg == win32::WM_MOUSEMOVE && selecting_) {
    // The button went up without this box being told, so the drag ends here.
    if ((wParam & win32::MK_LBUTTON) == 0) {
      selecting_ = false;
    } else {
      edit_.MoveCaret(BoundaryAt(win32::SignedLoWord(lParam)), true);
      Edited(win32::LineEdit::Result::kMoved);
    }
    return 0;
  }
  if (msg == win32::WM_LBUTTONUP || msg == win32::WM_KILLFOCUS) selecting_ = false;
  return Control::OnMessage(msg, wParam, lParam);
}

void TextBox::Paint(gdi::HDC hdc, const gdi::RECT& client) {
  FillColor(hdc, client, gdi::GetSysColor(gdi::COLOR_WINDOW));
  gdi::RECT edge = client;
  gdi::DrawEdge(hdc, &edge, gdi::EDGE_SUNKEN, gdi::BF_RECT);
  const gdi::RECT inside{client.left + kBorder + kMargin, client.top + kBorder, client.right - kBorder - kMargin,
                         client.bottom - kBorder};
  if (inside.right <= inside.left) return;
  const Ruler ruler(*this);
  // No character is narrower than a pixel: what fits is at most that many.
  const std::u16string& text = edit_.Text();
  // The extra character covers one cut off at the right edge.
  const int32_t last = std::min(static_cast<int32_t>(text.size()), first_ + (inside.right - inside.left) + 1);
  const std::u16string_view shown =
      std::u16string_view(text).substr(static_cast<size_t>(first_), static_cast<size_t>(last - first_));
  constexpr gdi::UINT kFormat = gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_NOPREFIX;
  SelectedFont font(hdc, forms::Font{});
  // Passed as enabled even when the box is not: disabled text is plain grey here, not embossed.
  DrawCaption(hdc, shown, inside, kFormat, gdi::GetSysColor(Enabled() ? gdi::COLOR_WINDOWTEXT : gdi::COLOR_GRAYTEXT),
              true);
  if (!HasFocus()) return;  // the selection and the caret show only in the focused box
  // Clipped to the drawn characters, as a selection may begin left of `first_`.
  const int32_t from = std::max(SelStart(), first_), to = std::min(SelStart() + SelLength(), last);
  if (to > from) {
    // The selected run is painted again over the normal text, offset by the width before it so
    // that both line up.
    const gdi::RECT marked{inside.left + ruler.Width(first_, from), inside.top,
                           std::min<int32_t>(inside.left + ruler.Width(first_, to), inside.right), inside.bottom};
    FillColor(hdc, marked, gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
    DrawCaption(hdc, std::u16string_view(text).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)),
                marked, kFormat, gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT), true);
  }
  // Text that exactly fills the room would put the caret one pixel too far right, so it is held to
  // the last inner column.
  const int32_t x = std::min<int32_t>(inside.left + ruler.Width(first_, edit_.Caret()), inside.right - 1);
  FillColor(hdc, {x, inside.top + 1, x + 1, inside.bottom - 1}, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
}

}  // namespace forms
