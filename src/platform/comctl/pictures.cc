// The pictures of the tool window's image list, drawn here so they ship
// with the program: a project (two windows, one over the other) and a
// component (a page of code). '.' is transparent.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/comctl/image_list.h"
#include "platform/gdi/surface.h"

namespace comctl {
namespace {

using Picture = std::array<const char*, 16>;

// Letters are turned into colours by ColorOf. Each picture needs 16 strings of 16 characters,
// because AddPicture reads row[0] to row[15] without checking the length.
constexpr Picture kProject = {
    "................", ".kkkkkkkkkk.....", ".kbbbbbbbbk.....", ".kkkkkkkkkk.....",
    ".kwwwwwwwwk.....", ".kwwwkkkkkkkkkk.", ".kwwwkbbbbbbbbk.", ".kwwwkkkkkkkkkk.",
    ".kwwwkwwwwwwwwkg", ".kkkkkwwwwwwwwkg", ".....kwwyywwwwkg", ".....kwwyywwwwkg",
    ".....kwwwwwwwwkg", ".....kkkkkkkkkkg", "......gggggggggg", "................",
};

constexpr Picture kComponent = {
    "................", "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwwwwkwk...",
    "..kwbbbbwwkkkk..", "..kwwwwwwwwwwk..", "..kwwbbbbbbwwk..", "..kwwwwwwwwwwk..",
    "..kwwbbbbbwwwk..", "..kwwwwwwwwwwk..", "..kwbbbbbbbwwk..", "..kwwwwwwwwwwk..",
    "..kwwbbbbwwwwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................",
};

// No letter in ColorOf gives this colour, so a pixel that has it came from the default case and
// counts as transparent.
constexpr gdi::COLORREF kMask = gdi::RGB(255, 0, 255);

// '.' has no case of its own and reaches the mask through the default, as would any letter not
// listed here.
gdi::COLORREF ColorOf(char c) {
  switch (c) {
    case 'k': return gdi::RGB(0, 0, 0);
    case 'b': return gdi::RGB(0, 0, 128);
    case 'w': return gdi::RGB(255, 255, 255);
    case 'g': return gdi::RGB(128, 128, 128);
    case 'y': return gdi::RGB(255, 255, 0);
    default: return kMask;
  }
}

// Pixels are laid down row by row from the top, so column x of row y lands at index y * 16 + x.
void AddPicture(ImageList& list, const Picture& picture) {
  std::vector<uint32_t> bits;
  bits.reserve(16 * 16);
  for (const char* row : picture)
    for (int x = 0; x < 16; ++x) bits.push_back(gdi::PixelFromColor(ColorOf(row[x])));
  gdi::HBITMAP bitmap = gdi::CreateBitmap(16, 16, 1, 32, bits.data());
  list.Add(bitmap, kMask);
  // The bitmap was created here and is released here, after Add has taken the picture from it.
  gdi::DeleteObject(bitmap);
}

}  // namespace

// The order of these calls fixes the order of the images: project first, component second.
std::shared_ptr<ImageList> MakeImageList1() {
  auto list = std::make_shared<ImageList>(16, 16);
  AddPicture(*list, kProject);
  AddPicture(*list, kComponent);
  return list;
}

}  // namespace comctl
