#include <algorithm>
#include <optional>

#include "platform/forms/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/constants.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/painting.h"

namespace forms {
namespace {

constexpr int32_t kBorder = 2;  // the sunken edge
constexpr int32_t kMargin = 1;  // between the edge and the text

// Between the two halves of a character outside the BMP, which a person
// sees, steps over and deletes as one.
bool InsidePair(std::u16string_view text, int32_t at) {
  if (at <= 0 || at >= static_cast<int32_t>(text.size())) return false;
  const char16_t before = text[static_cast<size_t>(at - 1)], after = text[static_cast<size_t>(at)];
  return before >= 0xD800 && before <= 0xDBFF && after >= 0xDC00 && after <= 0xDFFF;
}

// The character boundary `by` (1 or -1) from `at`.
int32_t Step(std::u16string_view text, int32_t at, int32_t by) {
  at += by;
  return InsidePair(text, at) ? at + by : at;
}

}  // namespace

// Measures runs of the text in the control's font, on its window's DC.
class TextBox::Ruler {
 public:
  explicit Ruler(const TextBox& box) : box_(box), dc_(box.hWnd() != win32::HWND{} ? win32::GetDC(box.hWnd()) : gdi::HDC{}) {
    if (dc_) font_.emplace(dc_, forms::Font{});
  }
  ~Ruler() {
    font_.reset();
    if (dc_) win32::ReleaseDC(box_.hWnd(), dc_);
  }
  Ruler(const Ruler&) = delete;
  Ruler& operator=(const Ruler&) = delete;

  // The width of the characters from `from` up to `to`.
  int32_t Width(int32_t from, int32_t to) const {
    if (!dc_ || to <= from) return 0;
    return TextSize(dc_, std::u16string_view(box_.text_).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)), false).cx;
  }

 private:
  const TextBox& box_;
  gdi::HDC dc_;
  std::optional<SelectedFont> font_;
};

TextBox::TextBox(Form& form, std::u16string name, Control* container) : Control(form, std::move(name), container) {}

void TextBox::Text(std::u16string text) {
  const bool changed = text != text_;
  text_ = std::move(text);
  anchor_ = caret_ = first_ = 0;
  Invalidate();
  if (changed) Change.Raise();
}

void TextBox::SelStart(int32_t start) {
  MoveCaret(start, false);
}

void TextBox::SelLength(int32_t length) {
  const int32_t start = SelStart();
  anchor_ = start;
  caret_ = start + std::clamp(length, 0, static_cast<int32_t>(text_.size()) - start);
  KeepCaretInView();
  Invalidate();
}

std::u16string TextBox::SelText() const {
  return text_.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

int32_t TextBox::Room() const {
  const gdi::RECT r = PixelRect();
  return std::max(0, r.right - r.left - 2 * (kBorder + kMargin));
}

void TextBox::MoveCaret(int32_t to, bool extend) {
  caret_ = std::clamp(to, 0, static_cast<int32_t>(text_.size()));
  if (!extend) anchor_ = caret_;
  KeepCaretInView();
  Invalidate();
}

void TextBox::KeepCaretInView() {
  const Ruler ruler(*this);
  const int32_t room = Room();
  first_ = std::min(first_, caret_);
  // The first character from which the text up to the caret fits.
  if (ruler.Width(first_, caret_) > room) {
    int32_t low = first_, high = caret_;
    while (low < high) {
      const int32_t mid = low + (high - low) / 2;
      if (ruler.Width(mid, caret_) > room) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    first_ = InsidePair(text_, low) ? low + 1 : low;
  }
  // Text scrolled away on the left comes back when the rest leaves room.
  const int32_t end = static_cast<int32_t>(text_.size());
  while (first_ > 0 && ruler.Width(Step(text_, first_, -1), end) <= room) first_ = Step(text_, first_, -1);
}

void TextBox::Replace(std::u16string_view with) {
  const int32_t start = SelStart();
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), with);
  anchor_ = caret_ = start + static_cast<int32_t>(with.size());
  KeepCaretInView();
  Invalidate();
  Change.Raise();
}

void TextBox::OnMouseDown(gdi::POINT point) {
  const Ruler ruler(*this);
  const int32_t x = point.x - kBorder - kMargin;
  // The character boundary nearest to the click.
  const int32_t end = static_cast<int32_t>(text_.size());
  int32_t at = first_;
  while (at < end && ruler.Width(first_, at + 1) <= x) ++at;
  if (at < end && x - ruler.Width(first_, at) > ruler.Width(first_, at + 1) - x) ++at;
  if (InsidePair(text_, at)) --at;
  MoveCaret(at, win32::GetKeyState(win32::VK_SHIFT) < 0);
}

bool TextBox::OnKeyDown(int32_t vk) {
  const bool shift = win32::GetKeyState(win32::VK_SHIFT) < 0;
  const int32_t end = static_cast<int32_t>(text_.size());
  switch (vk) {
    case win32::VK_LEFT:
      MoveCaret(SelLength() > 0 && !shift ? SelStart() : Step(text_, caret_, -1), shift);
      return true;
    case win32::VK_RIGHT:
      MoveCaret(SelLength() > 0 && !shift ? SelStart() + SelLength() : Step(text_, caret_, 1), shift);
      return true;
    case win32::VK_HOME: MoveCaret(0, shift); return true;
    case win32::VK_END: MoveCaret(end, shift); return true;
    case win32::VK_BACK:
    case win32::VK_DELETE:
      if (SelLength() == 0) {
        if (vk == win32::VK_BACK ? caret_ == 0 : caret_ == end) return true;
        anchor_ = Step(text_, caret_, vk == win32::VK_BACK ? -1 : 1);
      }
      Replace(u"");
      return true;
    default:
      return false;
  }
}

win32::LRESULT TextBox::OnMessage(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  // Control characters (Backspace, Enter, Tab, Esc, Ctrl+letter) come as
  // keys; the rest is text.
  if (msg == win32::WM_CHAR && wParam >= 0x20 && wParam != 0x7F && wParam <= 0xFFFF) {
    const char16_t c = static_cast<char16_t>(wParam);
    Replace(std::u16string_view(&c, 1));
    return 0;
  }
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
  const int32_t last = std::min(static_cast<int32_t>(text_.size()), first_ + (inside.right - inside.left) + 1);
  const std::u16string_view shown =
      std::u16string_view(text_).substr(static_cast<size_t>(first_), static_cast<size_t>(last - first_));
  constexpr gdi::UINT kFormat = gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_NOPREFIX;
  SelectedFont font(hdc, forms::Font{});
  DrawCaption(hdc, shown, inside, kFormat, gdi::GetSysColor(Enabled() ? gdi::COLOR_WINDOWTEXT : gdi::COLOR_GRAYTEXT),
              true);
  if (!HasFocus()) return;  // the selection and the caret show only in the focused box
  const int32_t from = std::max(SelStart(), first_), to = std::min(SelStart() + SelLength(), last);
  if (to > from) {
    const gdi::RECT marked{inside.left + ruler.Width(first_, from), inside.top,
                           std::min<int32_t>(inside.left + ruler.Width(first_, to), inside.right), inside.bottom};
    FillColor(hdc, marked, gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
    DrawCaption(hdc, std::u16string_view(text_).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)),
                marked, kFormat, gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT), true);
  }
  const int32_t x = std::min<int32_t>(inside.left + ruler.Width(first_, caret_), inside.right - 1);
  FillColor(hdc, {x, inside.top + 1, x + 1, inside.bottom - 1}, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
}

}  // namespace forms
