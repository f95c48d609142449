// The tool window's two view buttons (View Code, View Object): a picture,
// an enabled state the tree's selection sets, a place in twips, and the
// click a person gives.
#pragma once

#include <cstdint>

#include "platform/com/event.h"

namespace toolwindow {

class ViewButton {
 public:
  ViewButton(float left, float top, float width, float height, int16_t picture)
      : left_(left), top_(top), width_(width), height_(height), picture_(picture) {}

  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled) { enabled_ = enabled; }
  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  int16_t Picture() const { return picture_; }  // an image of ImageList1

  // A person's click: raises Click when the button is enabled.
  void PerformClick() {
    if (enabled_) Click.Raise();
  }
  com::Event<> Click;

 private:
  float left_, top_, width_, height_;
  int16_t picture_;
  bool enabled_ = false;
};

}  // namespace toolwindow
