/*
 * Fills rectangles, draws and measures text and makes fonts with GDI. Text and TextWidth convert
 * to ANSI the same way and use the font selected in the DC, so measured widths match the drawn
 * text.
 */
#include "app/desktop/drawing.h"

#include <cstdio>

#include "platform/com/text.h"

namespace desktop {

void Fill(gdi::HDC dc, const win32::RECT& r, gdi::COLORREF colour) {
  gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
  gdi::FillRect(dc, &r, brush);
  gdi::DeleteObject(brush);
}

void Text(gdi::HDC dc, const std::u16string& text, win32::RECT r, gdi::COLORREF colour, gdi::UINT format) {
  std::string ansi = com::ToAnsi(text);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, colour);
  gdi::DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &r, format | gdi::DT_NOPREFIX);
}

int32_t TextWidth(gdi::HDC dc, std::u16string_view text) {
  std::string ansi = com::ToAnsi(text);
  gdi::SIZE size{};
  gdi::GetTextExtentPoint32A(dc, ansi.c_str(), static_cast<int>(ansi.size()), &size);
  return size.cx;
}

gdi::HFONT MakeFont(const char* face, int32_t height, bool bold) {
  gdi::LOGFONTA lf;
  // A negative height asks for the character height, without the internal leading.
  lf.lfHeight = -height;
  lf.lfWeight = bold ? gdi::FW_BOLD : 400;
  // A longer face name is cut to fit.
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  return gdi::CreateFontIndirectA(&lf);
}

}  // namespace desktop
