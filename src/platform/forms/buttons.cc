/*
 * Implements the push button and the check box on top of Control, which delivers mouse, key and
 * paint calls and keeps pressed_. Both act on release: the button raises Click through Press,
 * while the check box changes its value through Toggle and lets Value raise Click. Press and
 * Toggle first ask Reachable, so a hidden or disabled control, or one inside such a container,
 * does not respond. Setters store the new state and then invalidate, and Paint draws everything
 * from that state.
 */
#include <algorithm>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/win32/constants.h"
#include "platform/win32/window_api.h"

namespace forms {

CommandButton::CommandButton(Form& form, std::u16string name, Control* container)
    : Control(form, std::move(name), container) {}

void CommandButton::Caption(std::u16string text) {
  caption_ = std::move(text);
  Invalidate();
}

// Turning a button on first takes the mark from any other button of the form. Turning it off
// touches this button alone, which can leave the form without a default.
void CommandButton::Default(bool on) {
  // One default button per form, as in VB.
  if (on)
    for (Control* c : Parent().Controls())
      if (auto* b = dynamic_cast<CommandButton*>(c); b != nullptr && b != this && b->default_) {
        b->default_ = false;
        b->Invalidate();
      }
  default_ = on;
  Invalidate();
}

char16_t CommandButton::Mnemonic() const { return MnemonicOf(caption_); }

void CommandButton::Press() {
  if (!Reachable()) return;
  Click.Raise();
}

// Nothing to add: Control::OnMessage has already moved the focus, set pressed_ and asked for a
// repaint.
void CommandButton::OnMouseDown(gdi::POINT) {}

bool CommandButton::OnKeyDown(int32_t vk) {
  if (vk != win32::VK_SPACE) return false;
  // Space only shows the button as pushed; the click waits for the key to come up.
  space_down_ = true;
  Invalidate();
  return true;
}

bool CommandButton::OnKeyUp(int32_t vk) {
  // A release counts only if the press was seen here, so a space bar held down while the focus
  // arrives does not click.
  if (vk != win32::VK_SPACE || !std::exchange(space_down_, false)) return false;
  Invalidate();
  Press();
  return true;
}

void CommandButton::Paint(gdi::HDC hdc, const gdi::RECT& client) {
  FillColor(hdc, client, gdi::GetSysColor(gdi::COLOR_3DFACE));
  // The button that Enter would press wears a black frame: the focused
  // button, else the default one.
  const Control* active = Parent().ActiveControl();
  // A default button loses its frame while another button has the focus, but keeps it while, say,
  // a check box has it. With no active control the cast gives null, so the default is framed.
  const bool emphasised = HasFocus() || (default_ && dynamic_cast<const CommandButton*>(active) == nullptr);
  const bool pushed = (pressed_ || space_down_) && Enabled();
  gdi::RECT r = client;
  if (emphasised) {
    FrameColor(hdc, r, gdi::GetSysColor(gdi::COLOR_WINDOWFRAME));
    // Moves the edge inside the black frame, which would otherwise be drawn over.
    gdi::InflateRect(&r, -1, -1);
  }
  if (pushed) {
    FrameColor(hdc, r, gdi::GetSysColor(gdi::COLOR_3DSHADOW));
  } else {
    gdi::RECT edge = r;
    gdi::DrawEdge(hdc, &edge, gdi::EDGE_RAISED, gdi::BF_RECT);
  }
  gdi::RECT text = client;
  // The caption shifts one pixel right and down to follow the pushed look.
  if (pushed) gdi::OffsetRect(&text, 1, 1);
  {
    SelectedFont font(hdc, forms::Font{});
    DrawCaption(hdc, caption_, text, gdi::DT_CENTER | gdi::DT_VCENTER, gdi::GetSysColor(gdi::COLOR_BTNTEXT),
                Enabled());
  }
  if (HasFocus()) {
    gdi::RECT focus = client;
    gdi::InflateRect(&focus, -4, -4);
    DrawFocusRect(hdc, focus);
  }
}

CheckBox::CheckBox(Form& form, std::u16string name, Control* container)
    : Control(form, std::move(name), container), back_color_(SystemColor(gdi::COLOR_3DFACE)) {}

void CheckBox::Caption(std::u16string text) {
  caption_ = std::move(text);
  Invalidate();
}
void CheckBox::BackColor(OLE_COLOR color) {
  back_color_ = color;
  Invalidate();
}
char16_t CheckBox::Mnemonic() const { return MnemonicOf(caption_); }

void CheckBox::Value(int16_t value) {
  // The range is checked before anything changes, so a refused value leaves the box as it was.
  if (value < vbUnchecked || value > vbGrayed) throw com::Error(com::kErrInvalidPropertyValue, u"CheckBox", u"Invalid property value");
  // Setting the present value again raises no Click. A real change does, whether it comes from
  // code or from the person.
  if (value == value_) return;
  value_ = value;
  Invalidate();
  Click.Raise();
}

void CheckBox::Toggle() {
  if (!Reachable()) return;
  // A grayed box counts as set, so toggling it gives unchecked.
  Value(value_ == vbUnchecked ? vbChecked : vbUnchecked);
}

void CheckBox::OnMnemonic() {
  SetFocus();
  Toggle();
}

void CheckBox::OnMouseDown(gdi::POINT) {}

// The point is relative to the control, so letting go outside its area leaves the value alone.
// Click is not raised here because Value does that.
void CheckBox::OnMouseUp(gdi::POINT point) {
  const gdi::RECT r = PixelRect();
  if (point.x >= 0 && point.y >= 0 && point.x < r.right - r.left && point.y < r.bottom - r.top) Toggle();
}

bool CheckBox::OnKeyUp(int32_t vk) {
  if (vk != win32::VK_SPACE) return false;
  Toggle();
  return true;
}

void CheckBox::Paint(gdi::HDC hdc, const gdi::RECT& client) {
  FillColor(hdc, client, ColorOf(back_color_));
  const int32_t height = client.bottom - client.top;
  // The box shrinks with a low control but not below 9 pixels: at height 5 it stays 9 and starts 2
  // pixels above the client area. kCheckBoxSize must be at least 9 for the clamp to be valid.
  const int32_t box = std::clamp(height, 9, kCheckBoxSize);
  gdi::RECT square{client.left, client.top + (height - box) / 2, client.left + box, client.top + (height - box) / 2 + box};
  // Grayed combines the three-state style with the checked flag, since it also differs from
  // vbUnchecked.
  const gdi::UINT state = (value_ == vbGrayed ? gdi::DFCS_BUTTON3STATE : gdi::DFCS_BUTTONCHECK) |
                          (value_ != vbUnchecked ? gdi::DFCS_CHECKED : 0) | (Enabled() ? 0 : gdi::DFCS_INACTIVE) |
                          (pressed_ ? gdi::DFCS_PUSHED : 0);
  gdi::DrawFrameControl(hdc, &square, gdi::DFC_BUTTON, state);
  SelectedFont font(hdc, forms::Font{});
  const gdi::SIZE size = TextSize(hdc, caption_, true);
  const int32_t x = client.left + box + 4;
  const int32_t y = client.top + (height - size.cy) / 2;
  DrawCaption(hdc, caption_, {x, y, x + size.cx, y + size.cy}, gdi::DT_LEFT, gdi::GetSysColor(gdi::COLOR_BTNTEXT),
              Enabled());
  // The focus rectangle sits one pixel outside the text and is cut at the client's top, right and
  // bottom.
  if (HasFocus())
    DrawFocusRect(hdc, {x - 1, std::max(y - 1, client.top), std::min(x + size.cx + 1, client.right),
                        std::min(y + size.cy + 1, client.bottom)});
}

}  // namespace forms
