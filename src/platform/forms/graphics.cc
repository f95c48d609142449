/*
 * Implements the controls that only display: Label, Image and Line. Setters store a value and call
 * Invalidate, and the drawing methods later read what was stored, so nothing is drawn from a
 * setter. Label and Image paint into a client rectangle they are handed, while Line draws straight
 * into the DC it is given, offset by its container. All three turn TabStop off, so Tab passes them
 * by.
 */
#include <cmath>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/gdi/png.h"
#include "platform/win32/screen.h"

namespace forms {

Label::Label(Form& form, std::u16string name, Control* container)
    : Control(form, std::move(name), container),
      fore_color_(SystemColor(gdi::COLOR_BTNTEXT)),
      back_color_(SystemColor(gdi::COLOR_3DFACE)) {
  TabStop(false);
}

void Label::Caption(std::u16string text) {
  caption_ = std::move(text);
  Invalidate();
}
void Label::Font(forms::Font font) {
  font_ = std::move(font);
  Invalidate();
}
void Label::ForeColor(OLE_COLOR color) {
  fore_color_ = color;
  Invalidate();
}
void Label::BackColor(OLE_COLOR color) {
  back_color_ = color;
  Invalidate();
}
// Any value but 0 becomes 1, the opaque style; with 0 Paint leaves the background as it was.
void Label::BackStyle(int16_t style) {
  back_style_ = style == 0 ? 0 : 1;
  Invalidate();
}
void Label::Alignment(int16_t alignment) {
  alignment_ = alignment >= 0 && alignment <= 2 ? alignment : 0;
  Invalidate();
}
char16_t Label::Mnemonic() const { return MnemonicOf(caption_); }

// TabOrder is sorted, so the first control with a higher index is the nearest one after the label.
// If none follows, the focus stays where it is.
void Label::OnMnemonic() {
  // Focus goes to the control after the label in the tab order.
  for (Control* c : Parent().TabOrder()) {
    if (c->TabIndex() > TabIndex()) {
      c->SetFocus();
      return;
    }
  }
}

void Label::Paint(gdi::HDC hdc, const gdi::RECT& client) {
  if (back_style_ == 1) FillColor(hdc, client, ColorOf(back_color_));
  // The font must be selected before DrawWrapped, which measures words with whatever font the DC
  // holds.
  SelectedFont font(hdc, font_);
  const gdi::COLORREF color = Enabled() ? ColorOf(fore_color_) : gdi::GetSysColor(gdi::COLOR_GRAYTEXT);
  DrawWrapped(hdc, caption_, client, alignment_, color, true);
}

Image::Image(Form& form, std::u16string name, Control* container) : Control(form, std::move(name), container) {
  TabStop(false);
}

// Decodes into a new surface and swaps it in only on success, so a bad PNG leaves the old picture
// showing.
bool Image::LoadPicture(const std::vector<uint8_t>& png, std::string* error) {
  auto picture = std::make_shared<gdi::Surface>(1, 1, gdi::Surface::Format::kColor32);
  if (!gdi::ReadPngMemory(png, picture.get(), error)) return false;
  picture_ = std::move(picture);
  Invalidate();
  return true;
}

// Draws pixel for pixel from the top-left corner, cut off at the client area and never scaled.
void Image::Paint(gdi::HDC hdc, const gdi::RECT& client) {
  if (!picture_) return;
  for (int32_t y = 0; y < picture_->height() && client.top + y < client.bottom; ++y) {
    for (int32_t x = 0; x < picture_->width() && client.left + x < client.right; ++x) {
      const uint32_t word = picture_->Word(x, y);
      const uint32_t alpha = picture_->has_alpha() ? word >> 24 : 255;
      if (alpha == 0) continue;
      gdi::COLORREF c = gdi::ColorFromPixel(word);
      if (alpha < 255) {
        const gdi::COLORREF under = gdi::GetPixel(hdc, client.left + x, client.top + y);
        auto mix = [&](uint8_t over, uint8_t back) {
          // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 gives (25600 + 12700
          // + 127) / 255 = 150.
          return static_cast<uint8_t>((over * alpha + back * (255 - alpha) + 127) / 255);
        };
        c = gdi::RGB(mix(gdi::GetRValue(c), gdi::GetRValue(under)), mix(gdi::GetGValue(c), gdi::GetGValue(under)),
                     mix(gdi::GetBValue(c), gdi::GetBValue(under)));
      }
      gdi::SetPixel(hdc, client.left + x, client.top + y, c);
    }
  }
}

Line::Line(Form& form, std::u16string name, Control* container)
    : Control(form, std::move(name), container), border_color_(SystemColor(gdi::COLOR_WINDOWTEXT)) {
  TabStop(false);
}

void Line::Points(float x1, float y1, float x2, float y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  Invalidate();
}

void Line::BorderColor(OLE_COLOR color) {
  border_color_ = color;
  Invalidate();
}

void Line::DrawIn(gdi::HDC hdc) const {
  // Without a container the points count from the DC's own origin.
  const gdi::POINT origin = Container() ? Container()->ChildOrigin() : gdi::POINT{};
  DrawLine(hdc, {origin.x + PixelsX(x1_), origin.y + PixelsY(y1_)}, {origin.x + PixelsX(x2_), origin.y + PixelsY(y2_)},
           ColorOf(border_color_));
}

}  // namespace forms
