// VB's Screen object: the screen's size in twips and its twips per pixel.
#pragma once

namespace forms {

class ScreenObject {
 public:
  float Width() const;
  float Height() const;
  float TwipsPerPixelX() const;
  float TwipsPerPixelY() const;
};

inline ScreenObject Screen() { return {}; }

}  // namespace forms
