/*
 * Turns scripted gestures into window messages sent straight to the tree's client window, so the
 * handlers have run by the time a call returns. Mouse adds the keys set by Hold; file drops skip
 * messages and call the tree directly.
 */
#include "platform/comctl/driver.h"

#include "platform/comctl/constants.h"
#include "platform/win32/constants.h"
#include "platform/win32/packing.h"
#include "platform/win32/window_api.h"

namespace comctl {

win32::POINT TreeViewDriver::At(const Node& node) {
  gdi::RECT r = tree_.LabelRect(node);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void TreeViewDriver::Mouse(win32::LONG msg, win32::WPARAM buttons, win32::POINT p) {
  if (shift_) buttons |= MK_SHIFT;
  if (ctrl_) buttons |= MK_CONTROL;
  win32::SendMessageA(tree_.ClientWindow(), msg, buttons, win32::MAKELPARAM(p.x, p.y));
}

void TreeViewDriver::LeftDown(win32::POINT p) { Mouse(win32::WM_LBUTTONDOWN, MK_LBUTTON, p); }
void TreeViewDriver::LeftUp(win32::POINT p) { Mouse(win32::WM_LBUTTONUP, 0, p); }

void TreeViewDriver::Click(win32::POINT p) {
  LeftDown(p);
  LeftUp(p);
}

void TreeViewDriver::DoubleClick(win32::POINT p) {
  Click(p);
  // The second press arrives as its own message in place of a button-down, after a complete first
  // click.
  Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, p);
  LeftUp(p);
}

void TreeViewDriver::RightClick(win32::POINT p) {
  Mouse(win32::WM_RBUTTONDOWN, MK_RBUTTON, p);
  Mouse(win32::WM_RBUTTONUP, 0, p);
}

void TreeViewDriver::MoveTo(win32::POINT p, bool left_held) {
  Mouse(win32::WM_MOUSEMOVE, left_held ? MK_LBUTTON : 0, p);
}

void TreeViewDriver::Drag(win32::POINT from, win32::POINT to) {
  LeftDown(from);
  constexpr int kSteps = 4;
  // Multiplying before dividing makes the last step land exactly on `to`, and that move's effect
  // decides whether the release drops.
  for (int i = 1; i <= kSteps; ++i)
    MoveTo({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps}, true);
  LeftUp(to);
}

void TreeViewDriver::Press(int32_t vk) {
  win32::SendMessageA(tree_.ClientWindow(), win32::WM_KEYDOWN, vk, 1);
  win32::SendMessageA(tree_.ClientWindow(), win32::WM_KEYUP, vk, static_cast<win32::LPARAM>(0xC0000001u));
}

void TreeViewDriver::Type(std::u16string_view text) {
  // Only characters are sent; Enter, Escape and Backspace act on key-down, so they need Press.
  for (char16_t c : text) win32::SendMessageA(tree_.ClientWindow(), win32::WM_CHAR, c, 1);
}

int32_t TreeViewDriver::DropFiles(std::vector<std::u16string> paths, win32::POINT p) {
  auto data = std::make_shared<DataObject>();
  data->Files(std::move(paths));
  int16_t shift = static_cast<int16_t>((shift_ ? vbShiftMask : 0) | (ctrl_ ? vbCtrlMask : 0));
  // Gives vbDropEffectNone when the tree is hidden or its handler refuses.
  return tree_.DropFromOutside(data, vbDropEffectCopy | vbDropEffectMove, p.x, p.y, shift);
}

void TreeViewDriver::Scroll(int32_t code, int32_t position) {
  win32::SendMessageA(tree_.ClientWindow(), WM_VSCROLL, win32::MAKEWPARAM(code, position), 0);
}

}  // namespace comctl

namespace comctl {

void TreeViewDriver::Wheel(int32_t notches) {
  // One notch down puts -120 in the high word, which ClientProc turns into top + 3.
  win32::SendMessageA(tree_.ClientWindow(), WM_MOUSEWHEEL, win32::MAKEWPARAM(0, notches * WHEEL_DELTA), 0);
}

}  // namespace comctl
