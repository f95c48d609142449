/*
 * Shifts between the caller's picture numbers from 1 and the graphics layer's from 0, and owns the
 * underlying list.
 */
#include "platform/comctl/image_list.h"

namespace comctl {

ImageList::ImageList(int32_t width, int32_t height)
    : width_(width), height_(height), list_(gdi::ImageList_Create(width, height, gdi::ILC_COLOR32 | gdi::ILC_MASK, 4, 4)) {}

ImageList::~ImageList() {
  // The handle belongs to this session, so it is destroyed inside it.
  session_.Run([&] {
    if (list_) gdi::ImageList_Destroy(list_);
  });
}

int32_t ImageList::Count() const { return gdi::ImageList_GetImageCount(list_); }

int32_t ImageList::Add(gdi::HBITMAP picture, gdi::COLORREF mask_color) {
  int32_t first = gdi::ImageList_AddMasked(list_, picture, mask_color);
  // A failed add (-1) gives 0, which Draw refuses.
  return first < 0 ? 0 : first + 1;
}

bool ImageList::Draw(int32_t index, gdi::HDC dc, int32_t x, int32_t y) const {
  if (index < 1 || index > Count()) return false;
  return gdi::ImageList_Draw(list_, index - 1, dc, x, y, gdi::ILD_TRANSPARENT) != 0;
}

}  // namespace comctl
