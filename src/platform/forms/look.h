// The classic look, drawn through the graphics layer: fonts by VB's name
// and point size, text that wraps, disabled (embossed) text, the dotted
// focus rectangle, the check box square and the caption's close box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"

namespace forms {

// VB's Font: name, size in points, bold.
struct Font {
  std::u16string Name = u"MS Sans Serif";
  float Size = 8.25f;
  bool Bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// A font object for `font` that the holder deletes. When the system's own
// fonts are the built-in bitmap font (pictures that must not depend on the
// machine), every form font is that font too, at the same pixel height.
class FontHandle {
 public:
  explicit FontHandle(const Font& font);
  // The system's caption font (bold), for the title bar.
  static FontHandle Caption();
  ~FontHandle();
  FontHandle(const FontHandle&) = delete;
  FontHandle& operator=(const FontHandle&) = delete;
  gdi::HFONT get() const { return font_; }

 private:
  friend class SelectedFont;
  explicit FontHandle(gdi::HFONT font) : font_(font) {}
  gdi::HFONT font_;
};

// Selects a font into a DC for the scope's life.
class SelectedFont {
 public:
  SelectedFont(gdi::HDC hdc, const Font& font);
  SelectedFont(gdi::HDC hdc, const FontHandle& font);
  ~SelectedFont();
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  gdi::HDC hdc_;
  FontHandle own_;
  gdi::HGDIOBJ previous_;
};

void FillColor(gdi::HDC hdc, const gdi::RECT& r, gdi::COLORREF color);
// A one-pixel outline just inside `r`.
void FrameColor(gdi::HDC hdc, const gdi::RECT& r, gdi::COLORREF color);
// A one-pixel line, horizontal, vertical or slanted.
void DrawLine(gdi::HDC hdc, gdi::POINT from, gdi::POINT to, gdi::COLORREF color);
// The dotted focus rectangle: every other pixel of its outline, black.
void DrawFocusRect(gdi::HDC hdc, const gdi::RECT& r);

// Text size of one line (the "&" prefix processed) in the selected font.
gdi::SIZE TextSize(gdi::HDC hdc, std::u16string_view text, bool prefix);
// One line in `r` with DrawTextA's format (DT_SINGLELINE is added); when
// disabled, embossed: highlight one pixel down-right, then the grey text.
void DrawCaption(gdi::HDC hdc, std::u16string_view text, gdi::RECT r, gdi::UINT format, gdi::COLORREF color,
                 bool enabled);
// Text wrapped at spaces (and at explicit line breaks) to `r`'s width, lines
// aligned 0 left, 1 right, 2 centre; returns the lines' total height.
int32_t DrawWrapped(gdi::HDC hdc, std::u16string_view text, const gdi::RECT& r, int16_t alignment,
                    gdi::COLORREF color, bool prefix);

// The side of the check box square (smaller when the control is lower).
inline constexpr int32_t kCheckBoxSize = 13;

// The letter after the first single "&" of a caption, lower case; 0 for none.
char16_t MnemonicOf(std::u16string_view caption);

}  // namespace forms
