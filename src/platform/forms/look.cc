/*
 * Draws the shared pieces of the classic look: fonts, fills, lines, focus dots and text. Controls
 * select a font through SelectedFont and then call the text functions, which measure and draw with
 * whatever font the DC holds. DrawWrapped breaks text into lines using TextSize and hands each to
 * DrawCaption, which converts it to ANSI bytes for DrawTextA. Text colour, background mode and
 * font are put back afterwards, so calls can follow one another on the same DC.
 */
#include "platform/forms/look.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/com/text.h"
#include "platform/gdi/context.h"
#include "platform/gdi/font.h"

namespace forms {
namespace {

using gdi::COLORREF;
using gdi::HDC;
using gdi::RECT;

// The message font's face stands for all the system fonts in this test.
bool SystemFontsAreBuiltin() {
  return std::strcmp(gdi::Graphics().settings().nonclient.lfMessageFont.lfFaceName, gdi::kBuiltinFontFace) == 0;
}

// Points become pixels at the screen's DPI: 8.25 points at 96 DPI is 11. The height is passed
// negative to mean character height rather than cell height, and is kept to at least 1 because 0
// would ask for a default size.
gdi::HFONT MakeFont(const Font& font) {
  const int dpi = gdi::Graphics().screen().logical_dpi;
  const int32_t pixels = static_cast<int32_t>(std::lround(font.Size * static_cast<float>(dpi) / 72.0f));
  std::string face = SystemFontsAreBuiltin() ? std::string(gdi::kBuiltinFontFace) : com::ToAnsi(font.Name);
  gdi::LOGFONTA lf = gdi::MakeLogFont(face.c_str(), -std::max(pixels, 1), font.Bold ? gdi::FW_BOLD : gdi::FW_NORMAL);
  return gdi::CreateFontIndirectA(&lf);
}

// Plain text for DrawTextA: Windows-1252 bytes.
std::string Ansi(std::u16string_view text) { return com::ToAnsi(text); }

}  // namespace

FontHandle::FontHandle(const Font& font) : font_(MakeFont(font)) {}

FontHandle FontHandle::Caption() {
  gdi::LOGFONTA lf = gdi::Graphics().settings().nonclient.lfCaptionFont;
  return FontHandle(gdi::CreateFontIndirectA(&lf));
}

FontHandle::~FontHandle() {
  if (font_) gdi::DeleteObject(font_);
}

// The members are set in declaration order, so own_ exists before its font is selected into the
// DC.
SelectedFont::SelectedFont(HDC hdc, const Font& font)
    : hdc_(hdc), own_(font), previous_(gdi::SelectObject(hdc, own_.get())) {}

// Borrows the caller's font: own_ stays null and deletes nothing, so the caller's handle must
// outlive this object.
SelectedFont::SelectedFont(HDC hdc, const FontHandle& font)
    : hdc_(hdc), own_(gdi::HFONT{}), previous_(gdi::SelectObject(hdc, font.get())) {}

// This body runs before own_ is destroyed, so the font is out of the DC by the time it is deleted;
// GDI does not delete a font that is still selected.
SelectedFont::~SelectedFont() {
  if (previous_) gdi::SelectObject(hdc_, previous_);
}

void FillColor(HDC hdc, const RECT& r, COLORREF color) {
  gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
  gdi::FillRect(hdc, &r, brush);
  gdi::DeleteObject(brush);
}

// FillRect leaves out the right and bottom edges, hence the strips that start at right - 1 and
// bottom - 1.
void FrameColor(HDC hdc, const RECT& r, COLORREF color) {
  FillColor(hdc, {r.left, r.top, r.right, r.top + 1}, color);
  FillColor(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, color);
  FillColor(hdc, {r.left, r.top, r.left + 1, r.bottom}, color);
  FillColor(hdc, {r.right - 1, r.top, r.right, r.bottom}, color);
}

void DrawLine(HDC hdc, gdi::POINT from, gdi::POINT to, COLORREF color) {
  if (from.x == to.x || from.y == to.y) {
    // Both end points are drawn, hence the + 1: from (2,5) to (6,5) fills five pixels.
    RECT r{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1};
    FillColor(hdc, r, color);
    return;
  }
  // Steps along the longer axis so the line has no gaps. It cannot be 0, as equal points took the
  // branch above. From (0,0) to (4,2) there are 4 steps, with y going 0, 1, 1, 2, 2.
  const int32_t steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  for (int32_t i = 0; i <= steps; ++i) {
    const int32_t x = from.x + static_cast<int32_t>(std::lround(static_cast<double>(to.x - from.x) * i / steps));
    const int32_t y = from.y + static_cast<int32_t>(std::lround(static_cast<double>(to.y - from.y) * i / steps));
    gdi::SetPixel(hdc, x, y, color);
  }
}

// Sets black pixels instead of inverting them as the Win32 call does, so drawing twice does not
// erase the rectangle.
void DrawFocusRect(HDC hdc, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // The outline's pixels of a checkerboard laid over the whole DC, as the
  // system's halftone pattern is.
  const COLORREF black = gdi::RGB(0, 0, 0);
  auto dot = [&](int32_t x, int32_t y) {
    if (((x + y) & 1) == 0) gdi::SetPixel(hdc, x, y, black);
  };
  for (int32_t x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  // The corners belong to the horizontal edges already drawn.
  for (int32_t y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

// DT_CALCRECT makes DrawTextA grow the empty rectangle to fit the text without drawing any.
gdi::SIZE TextSize(HDC hdc, std::u16string_view text, bool prefix) {
  std::string bytes = Ansi(text);
  RECT r{0, 0, 0, 0};
  gdi::DrawTextA(hdc, bytes.c_str(), static_cast<int>(bytes.size()), &r,
                 gdi::DT_CALCRECT | gdi::DT_SINGLELINE | (prefix ? 0 : gdi::DT_NOPREFIX));
  return {r.right - r.left, r.bottom - r.top};
}

void DrawCaption(HDC hdc, std::u16string_view text, RECT r, gdi::UINT format, COLORREF color, bool enabled) {
  std::string bytes = Ansi(text);
  const int n = static_cast<int>(bytes.size());
  // With an opaque background the grey text would wipe out the highlight drawn just before it.
  const int old_mode = gdi::SetBkMode(hdc, gdi::TRANSPARENT);
  if (enabled) {
    const COLORREF old = gdi::SetTextColor(hdc, color);
    gdi::DrawTextA(hdc, bytes.c_str(), n, &r, format | gdi::DT_SINGLELINE);
    gdi::SetTextColor(hdc, old);
  } else {
    RECT below = r;
    gdi::OffsetRect(&below, 1, 1);
    const COLORREF old = gdi::SetTextColor(hdc, gdi::GetSysColor(gdi::COLOR_3DHILIGHT));
    gdi::DrawTextA(hdc, bytes.c_str(), n, &below, format | gdi::DT_SINGLELINE);
    gdi::SetTextColor(hdc, gdi::GetSysColor(gdi::COLOR_GRAYTEXT));
    gdi::DrawTextA(hdc, bytes.c_str(), n, &r, format | gdi::DT_SINGLELINE);
    gdi::SetTextColor(hdc, old);
  }
  gdi::SetBkMode(hdc, old_mode);
}

int32_t DrawWrapped(HDC hdc, std::u16string_view text, const RECT& r, int16_t alignment, COLORREF color,
                    bool prefix) {
  const int32_t width = r.right - r.left;
  std::vector<std::u16string> lines;
  size_t start = 0;
  // The <= lets an empty text, or one ending in a line break, still yield an empty last line.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    std::u16string_view paragraph = text.substr(start, end == std::u16string_view::npos ? end : end - start);
    if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.remove_suffix(1);
    std::u16string line;
    size_t i = 0;
    while (i < paragraph.size()) {
      size_t word_end = paragraph.find(u' ', i);
      if (word_end == std::u16string_view::npos) word_end = paragraph.size();
      std::u16string candidate = line.empty() ? std::u16string(paragraph.substr(i, word_end - i))
                                              : line + u" " + std::u16string(paragraph.substr(i, word_end - i));
      // A word is accepted unmeasured when the line is empty, so one wider than the rectangle gets
      // a line to itself instead of looping or vanishing. Doubled spaces inside a line survive as
      // empty words; leading ones are dropped.
      if (!line.empty() && TextSize(hdc, candidate, prefix).cx > width) {
        lines.push_back(line);
        line = std::u16string(paragraph.substr(i, word_end - i));
      } else {
        line = candidate;
      }
      i = word_end + 1;
    }
    lines.push_back(line);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  const gdi::UINT align = alignment == 1 ? gdi::DT_RIGHT : alignment == 2 ? gdi::DT_CENTER : gdi::DT_LEFT;
  const gdi::UINT format = align | (prefix ? 0 : gdi::DT_NOPREFIX);
  int32_t y = r.top;
  for (const std::u16string& line : lines) {
    // The height comes from a fixed letter so that empty lines take up space too. Lines below
    // r.bottom are still drawn and counted.
    const int32_t h = std::max(TextSize(hdc, u"X", false).cy, 1);
    DrawCaption(hdc, line, RECT{r.left, y, r.right, y + h}, format, color, true);
    y += h;
  }
  return y - r.top;
}

// A doubled "&" is a literal ampersand and is skipped as a pair: "Save && E&xit" gives x. An "&"
// at the very end is ignored.
char16_t MnemonicOf(std::u16string_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    char16_t c = caption[i + 1];
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
  }
  return 0;
}

}  // namespace forms
