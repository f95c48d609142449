/*
 * Implements the two controls that hold others: a frame with a caption set into its border, and a
 * picture box with an optional sunken border. Each fills its background and then draws the Line
 * controls placed directly in it, which have it as their container. ChildOrigin tells
 * Control::PixelRect where children start, so the picture box's border also moves what lies inside
 * it.
 */
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/win32/screen.h"

namespace forms {
namespace {

// Pixels per side, matching the width of the sunken edge that Paint draws.
constexpr int32_t kSunkenBorder = 2;

// The Line controls a container holds, drawn over its background.
void DrawLinesOf(const Control* container, gdi::HDC hdc) {
  for (Control* c : container->Parent().Controls())
    if (auto* line = dynamic_cast<Line*>(c); line != nullptr && c->Container() == container && c->Visible())
      line->DrawIn(hdc);
}

}  // namespace

Frame::Frame(Form& form, std::u16string name, Control* container) : Control(form, std::move(name), container) {}

void Frame::Caption(std::u16string text) {
  caption_ = std::move(text);
  Invalidate();
}
char16_t Frame::Mnemonic() const { return MnemonicOf(caption_); }

void Frame::OnMnemonic() {
  // The first control inside that takes the focus.
  for (Control* c : Parent().TabOrder()) {
    // Climbs through every container, so a control in a picture box within this frame counts as
    // inside it too.
    for (const Control* up = c->Container(); up != nullptr; up = up->Container()) {
      if (up == this) {
        c->SetFocus();
        return;
      }
    }
  }
}

void Frame::Paint(gdi::HDC hdc, const gdi::RECT& client) {
  FillColor(hdc, client, gdi::GetSysColor(gdi::COLOR_3DFACE));
  SelectedFont font(hdc, forms::Font{});
  // An empty caption is measured as "X", so the border keeps the same height with or without text.
  const gdi::SIZE text = TextSize(hdc, caption_.empty() ? u"X" : caption_, true);
  // The top border runs through the middle of the caption: text 13 pixels high puts it 6 pixels
  // down.
  gdi::RECT border{client.left, client.top + text.cy / 2, client.right, client.bottom};
  gdi::DrawEdge(hdc, &border, gdi::EDGE_ETCHED, gdi::BF_RECT);
  if (!caption_.empty()) {
    // Clears the border behind the caption with 2 pixels to spare on each side: text 40 wide gives
    // a gap from 6 to 50 and text from 8 to 48.
    const gdi::RECT gap{client.left + 6, client.top, client.left + 6 + text.cx + 4, client.top + text.cy};
    FillColor(hdc, gap, gdi::GetSysColor(gdi::COLOR_3DFACE));
    DrawCaption(hdc, caption_, {gap.left + 2, gap.top, gap.right - 2, gap.bottom}, gdi::DT_LEFT,
                gdi::GetSysColor(gdi::COLOR_BTNTEXT), Enabled());
  }
  DrawLinesOf(this, hdc);
}

PictureBox::PictureBox(Form& form, std::u16string name, Control* container)
    : Control(form, std::move(name), container), back_color_(SystemColor(gdi::COLOR_3DFACE)) {}

void PictureBox::BackColor(OLE_COLOR color) {
  back_color_ = color;
  Invalidate();
}

void PictureBox::BorderStyle(int16_t style) {
  border_style_ = style == 0 ? 0 : 1;
  // Moving to the same place applies no new size, but repaints the control with its new border.
  Move(Left(), Top(), Width(), Height());
}

gdi::POINT PictureBox::ChildOrigin() const {
  return border_style_ == 1 ? gdi::POINT{kSunkenBorder, kSunkenBorder} : gdi::POINT{};
}

float PictureBox::ScaleWidth() const {
  // Takes off the border on both sides: at 15 twips per pixel, a bordered box 3000 wide leaves
  // 2940.
  return Width() - static_cast<float>(win32::PixelsToTwipsX(2 * ChildOrigin().x));
}

float PictureBox::ScaleHeight() const {
  return Height() - static_cast<float>(win32::PixelsToTwipsY(2 * ChildOrigin().y));
}

void PictureBox::Paint(gdi::HDC hdc, const gdi::RECT& client) {
  FillColor(hdc, client, ColorOf(back_color_));
  DrawLinesOf(this, hdc);
  // The edge comes last, so lines that reach the border do not cover it.
  if (border_style_ == 1) {
    gdi::RECT edge = client;
    gdi::DrawEdge(hdc, &edge, gdi::EDGE_SUNKEN, gdi::BF_RECT);
  }
}

}  // namespace forms
