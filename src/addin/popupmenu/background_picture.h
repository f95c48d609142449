// The private copy a menu object keeps of the caller's background picture:
// the picture copied into a memory DC of the menu's own, so the caller may
// change or free theirs. Tiled behind unselected items, anchored at 0, 0.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/session/session.h"

namespace popupmenu {

class BackgroundPictureCopy {
 public:
  BackgroundPictureCopy() = default;
  ~BackgroundPictureCopy();
  BackgroundPictureCopy(const BackgroundPictureCopy&) = delete;
  BackgroundPictureCopy& operator=(const BackgroundPictureCopy&) = delete;

  // BackgroundPicture: replaces the copy with one of `picture` (the
  // picture's bitmap). A picture that cannot be copied leaves none.
  void Set(gdi::HBITMAP picture);
  // ClearBackgroundPicture.
  void Clear();

  bool HasPicture() const { return dc_ && width_ > 0 && height_ > 0; }
  gdi::HDC dc() const { return dc_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // Covers the area with the picture, continuous across neighbouring areas.
  void Tile(gdi::HDC hdc, const gdi::RECT& area) const;

 private:
  session::Ref session_;  // the session the copy's objects belong to
  gdi::HDC dc_;
  gdi::HBITMAP bitmap_;
  gdi::HGDIOBJ replaced_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace popupmenu
