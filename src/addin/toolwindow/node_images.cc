/*
 * Turns the built-in PNG pictures into the tree's image list, raising an error at the first one
 * that cannot be read or is not 16 x 16. Pictures go in by the order of kNodeIcons, which has to
 * match NodeImage, whose values are positions counted from 1.
 */
#include "addin/toolwindow/node_images.h"

#include <string>
#include <vector>

#include "addin/toolwindow/node_icons.h"  // generated: kNodeIcons
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"

namespace toolwindow {
namespace {

// Magenta marks the transparent pixels, as the classic pictures have it.
constexpr gdi::COLORREF kMask = gdi::RGB(255, 0, 255);

}  // namespace

std::shared_ptr<comctl::ImageList> MakeNodeImages() {
  auto list = std::make_shared<comctl::ImageList>(16, 16);
  for (const NodeIcon& icon : kNodeIcons) {
    gdi::Surface surface(1, 1, gdi::Surface::Format::kColor32);
    std::string error;
    if (!gdi::ReadPngMemory(std::vector<uint8_t>(icon.bytes, icon.bytes + icon.size), &surface, &error) ||
        surface.width() != 16 || surface.height() != 16) {
      // An empty error text is taken to mean that the picture was read but has the wrong size.
      throw com::Error(481, u"Fernwick", u"The picture " + com::FromUtf8(icon.name) + u" is invalid: " +
                                             (error.empty() ? u"not 16 x 16 pixels" : com::FromUtf8(error)));
    }
    std::vector<uint32_t> bits;
    bits.reserve(16 * 16);
    // Rows go top down without padding, as CreateBitmap expects at 32 bits a pixel.
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) bits.push_back(gdi::PixelFromColor(surface.GetColor(x, y)));
    gdi::HBITMAP bitmap = gdi::CreateBitmap(16, 16, 1, 32, bits.data());
    list->Add(bitmap, kMask);
    gdi::DeleteObject(bitmap);
  }
  return list;
}

}  // namespace toolwindow
