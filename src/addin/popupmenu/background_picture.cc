/*
 * Copies the caller's bitmap through a temporary DC into a bitmap that stays selected in a memory
 * DC, then tiles from that DC. Set fills in width_ and height_ last, so HasPicture is false until
 * the blit has succeeded. Clear resets the object to empty and serves Set, its failure path and
 * the destructor alike.
 */
#include "addin/popupmenu/background_picture.h"

#include "addin/popupmenu/api_and_callbacks.h"

namespace popupmenu {

using namespace gdi;

BackgroundPictureCopy::~BackgroundPictureCopy() {
  session_.Run([&] { Clear(); });
}

void BackgroundPictureCopy::Set(HBITMAP picture) {
  Clear();
  BITMAP info;
  if (!GetObjectA(picture, sizeof info, &info)) return;
  int32_t w = info.bmWidth;
  int32_t h = info.bmHeight;
  if (w < 1 || h < 1) return;
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HDC temp = CreateCompatibleDC(display);
  HGDIOBJ temp_old = SelectObject(temp, picture);
  dc_ = CreateCompatibleDC(display);
  bitmap_ = CreateCompatibleBitmap(display, w, h);
  replaced_ = SelectObject(dc_, bitmap_);
  // SelectObject gives null for a bitmap already selected into another DC, so such a picture fails
  // here.
  bool ok = display && temp && temp_old && dc_ && bitmap_ && replaced_ &&
            BitBlt(dc_, 0, 0, w, h, temp, 0, 0, SRCCOPY);
  if (temp_old) SelectObject(temp, temp_old);
  DeleteDC(temp);
  DeleteDC(display);
  if (!ok) {
    Clear();
    return;
  }
  width_ = w;
  height_ = h;
}

void BackgroundPictureCopy::Clear() {
  // A bitmap must leave its DC before it can be deleted.
  if (dc_ && replaced_) SelectObject(dc_, replaced_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
  dc_ = HDC();
  bitmap_ = HBITMAP();
  replaced_ = HGDIOBJ();
  width_ = 0;
  height_ = 0;
}

void BackgroundPictureCopy::Tile(HDC hdc, const RECT& area) const {
  if (!HasPicture()) return;
  mAPIAndCallbacks::TileArea(hdc, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_, width_,
                             height_, 0, 0);
}

}  // namespace popupmenu
