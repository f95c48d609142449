// The person's hand on the tree: mouse and keyboard input sent to the
// control's client window as the window system would deliver it. Tests
// script it; the desktop shell passes a person's input through it.
// Positions are client pixels; `At` finds the middle of a node's label.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/comctl/treeview.h"
#include "platform/win32/types.h"

namespace comctl {

class TreeViewDriver {
 public:
  explicit TreeViewDriver(TreeView& tree) : tree_(tree) {}

  // The middle of the node's label (the node must be in an expanded row).
  win32::POINT At(const Node& node);

  void LeftDown(win32::POINT p);
  void LeftUp(win32::POINT p);
  void Click(win32::POINT p);
  void DoubleClick(win32::POINT p);
  void RightClick(win32::POINT p);
  void MoveTo(win32::POINT p, bool left_held = false);
  // Press on `from`, move in steps to `to` holding the button, release.
  void Drag(win32::POINT from, win32::POINT to);
  void Press(int32_t vk);
  void Type(std::u16string_view text);
  // Files dragged in from the desktop shell and released at `p`.
  int32_t DropFiles(std::vector<std::u16string> paths, win32::POINT p);
  void Scroll(int32_t code, int32_t position = 0);
  // Turns the mouse wheel; positive notches scroll up.
  void Wheel(int32_t notches);

  // Shift and Ctrl held for the following mouse input.
  void Hold(bool shift, bool ctrl) {
    shift_ = shift;
    ctrl_ = ctrl;
  }

 private:
  void Mouse(win32::LONG msg, win32::WPARAM buttons, win32::POINT p);

  TreeView& tree_;
  bool shift_ = false;
  bool ctrl_ = false;
};

}  // namespace comctl
