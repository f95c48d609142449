// The small drawing helpers the shell's windows share: colours, filled
// rectangles, text in one colour, text widths and fonts kept selected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/win32/types.h"

namespace desktop {

inline gdi::COLORREF Rgb(int r, int g, int b) { return static_cast<gdi::COLORREF>(r | (g << 8) | (b << 16)); }

void Fill(gdi::HDC dc, const win32::RECT& r, gdi::COLORREF colour);
void Text(gdi::HDC dc, const std::u16string& text, win32::RECT r, gdi::COLORREF colour, gdi::UINT format);
int32_t TextWidth(gdi::HDC dc, std::u16string_view text);
gdi::HFONT MakeFont(const char* face, int32_t height, bool bold = false);

// Keeps a font selected for a scope, and deletes it after.
class FontScope {
 public:
  FontScope(gdi::HDC dc, gdi::HFONT font) : dc_(dc), font_(font), old_(gdi::SelectObject(dc, font)) {}
  ~FontScope() {
    gdi::SelectObject(dc_, old_);
    gdi::DeleteObject(font_);
  }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  gdi::HDC dc_;
  gdi::HFONT font_;
  gdi::HGDIOBJ old_;
};

}  // namespace desktop
