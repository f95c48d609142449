// DrawTextA and friends: lines, alignment, clipping and the "&" prefix.
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/text.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/painter.h"

namespace gdi {
namespace {

struct TextLine {
  std::u16string text;
  std::vector<bool> underline;  // per character of `text`
};

// A negative count means the text ends at its zero byte; otherwise exactly that many bytes are
// taken, zero bytes included. A null pointer gives an empty text.
std::u16string Decode(const char* text, int count) {
  if (!text) return {};
  size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
  return com::FromAnsi(std::string_view(text, n));
}

// "&x" marks x for underlining, "&&" is a literal "&", a lone "&" at the
// end shows nothing.
TextLine StripPrefix(std::u16string_view raw, bool process, bool show) {
  // Both fields grow together, so each mark keeps the index of its character: "a&bc" gives "abc"
  // with only b marked.
  TextLine line;
  for (size_t i = 0; i < raw.size(); ++i) {
    char16_t c = raw[i];
    bool marked = false;
    if (process && c == u'&') {
      if (i + 1 >= raw.size()) break;
      c = raw[++i];
      marked = c != u'&' && show;
    }
    line.text.push_back(c);
    line.underline.push_back(marked);
  }
  return line;
}

std::vector<TextLine> SplitLines(std::u16string_view text, UINT format) {
  bool process = !(format & DT_NOPREFIX);
  bool show = !(format & DT_HIDEPREFIX);
  std::vector<TextLine> lines;
  if (format & DT_SINGLELINE) {
    std::u16string flat;
    for (char16_t c : text) {
      if (c != u'\r' && c != u'\n') flat.push_back(c);
    }
    lines.push_back(StripPrefix(flat, process, show));
    return lines;
  }
  size_t start = 0;
  // Running one step past the last character lets the final line be added like the others. A text
  // that ends in a line break therefore yields an empty last line, which counts toward the height.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
    lines.push_back(StripPrefix(text.substr(start, i - start), process, show));
    // A CR LF pair is skipped as one break, or it would add an empty line in between.
    if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  return lines;
}

}  // namespace

int DrawTextA(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
  GraphicsState& ctx = Graphics();
  if (!rect) return 0;
  auto p = Painter::For(ctx, hdc);
  if (!p) return 0;
  std::u16string decoded = Decode(text, count);
  if (decoded.empty()) {
    if (format & DT_CALCRECT) {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return 0;
  }
  std::vector<TextLine> lines = SplitLines(decoded, format);
  int32_t line_height = p->font().face->height();
  int32_t total_height = line_height * static_cast<int32_t>(lines.size());
  std::vector<int32_t> widths;
  int32_t max_width = 0;
  for (const TextLine& l : lines) {
    widths.push_back(p->TextWidth(l.text));
    max_width = std::max(max_width, widths.back());
  }
  // Measuring ends here: right and bottom follow from the widest line and the number of lines, and
  // nothing is drawn.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + max_width;
    rect->bottom = rect->top + total_height;
    return total_height;
  }
  RECT limit = (format & DT_NOCLIP) ? p->clip() : p->ToSurface(*rect);
  int32_t top = rect->top;
  // DT_VCENTER and DT_BOTTOM count only together with DT_SINGLELINE. Centring a 13-pixel line in
  // 20 pixels moves it down by 3.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      top = rect->top + (rect->bottom - rect->top - line_height) / 2;
    } else if (format & DT_BOTTOM) {
      top = rect->bottom - line_height;
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    int32_t left = rect->left;
    if (format & DT_CENTER) {
      // Each line is centred by its own width; one clearly wider than the rectangle starts to the
      // left of it.
      left = rect->left + (rect->right - rect->left - widths[i]) / 2;
    } else if (format & DT_RIGHT) {
      left = rect->right - widths[i];
    }
    p->DrawLine(left, top + line_height * static_cast<int32_t>(i), lines[i].text, lines[i].underline, limit);
  }
  return total_height;
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count) {
  auto p = Painter::For(Graphics(), hdc);
  if (!p || !text) return FALSE;
  std::u16string decoded = Decode(text, count);
  // No underline marks are passed, and ampersands and line breaks get no special treatment on this
  // path.
  p->DrawLine(x, y, decoded, {}, p->clip());
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size) {
  auto p = Painter::For(Graphics(), hdc);
  if (!p || !size) return FALSE;
  // A null text is measured as an empty one here, whereas TextOutA refuses it.
  std::u16string decoded = Decode(text, count);
  size->cx = p->TextWidth(decoded);
  size->cy = p->font().face->height();
  return TRUE;
}

}  // namespace gdi
