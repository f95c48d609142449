// An image list control: pictures of one size, drawn by index from 1, over
// an image list of the graphics layer. `MakeImageList1` gives the tool
// window's list with the project (1) and component (2) pictures we ship.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/object.h"
#include "platform/gdi/gdi.h"
#include "platform/session/session.h"

namespace comctl {

class ImageList : public com::Object {
 public:
  explicit ImageList(int32_t width = 16, int32_t height = 16);
  ~ImageList() override;
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;
  std::u16string_view TypeName() const override { return u"ImageList"; }

  int32_t ImageWidth() const { return width_; }
  int32_t ImageHeight() const { return height_; }
  gdi::HIMAGELIST hImageList() const { return list_; }
  int32_t Count() const;  // ListImages.Count
  // Adds the bitmap's pictures; pixels of `mask_color` stay transparent.
  // Returns the index (from 1) of the first one added.
  int32_t Add(gdi::HBITMAP picture, gdi::COLORREF mask_color);
  // Draws image `index` (from 1) at (x, y); false when there is none.
  bool Draw(int32_t index, gdi::HDC dc, int32_t x, int32_t y) const;

 private:
  session::Ref session_;  // the session the picture list belongs to
  int32_t width_;
  int32_t height_;
  gdi::HIMAGELIST list_;
};

std::shared_ptr<ImageList> MakeImageList1();

}  // namespace comctl
