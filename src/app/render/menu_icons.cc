/*
 * Draws the bundled icons from filled rectangles into one bitmap strip, with a 16 x 16 cell for
 * each icon, and turns the strip into an image list. MakeBundledIcons first fills the whole strip
 * with the mask colour. DrawIcon then covers parts of each cell through Box, and whatever keeps
 * the mask colour becomes transparent when the strip is added to the list.
 */
#include "app/render/menu_icons.h"

namespace app {
namespace {

// No icon may be drawn in this colour, because its pixels would turn transparent.
constexpr gdi::COLORREF kMask = gdi::RGB(255, 0, 255);

// FillRect leaves out the right and bottom edges, so a box from 3 to 5 covers rows 3 and 4.
void Box(gdi::HDC dc, int left, int top, int right, int bottom, gdi::COLORREF colour) {
  gdi::RECT r{left, top, right, bottom};
  gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
  gdi::FillRect(dc, &r, brush);
  gdi::DeleteObject(brush);
}

// Icon n of the strip, drawn at x.
void DrawIcon(gdi::HDC dc, int n, int x) {
  const gdi::COLORREF dark = gdi::RGB(0, 0, 0);
  switch (n) {
    case 0:  // a folder
      Box(dc, x + 1, 3, x + 7, 5, gdi::RGB(230, 190, 60));
      Box(dc, x + 1, 5, x + 15, 14, gdi::RGB(240, 205, 80));
      Box(dc, x + 1, 13, x + 15, 14, gdi::RGB(150, 110, 20));
      break;
    case 1:  // a page
      Box(dc, x + 3, 1, x + 13, 15, dark);
      Box(dc, x + 4, 2, x + 12, 14, gdi::RGB(255, 255, 255));
      // Draws at y = 4, 7 and 10; 13 ends the loop.
      for (int y = 4; y < 13; y += 3) Box(dc, x + 5, y, x + 11, y + 1, gdi::RGB(0, 0, 160));
      break;
    case 2:  // a floppy disk
      Box(dc, x + 1, 1, x + 15, 15, gdi::RGB(40, 60, 160));
      Box(dc, x + 4, 1, x + 12, 6, gdi::RGB(220, 220, 220));
      Box(dc, x + 4, 9, x + 12, 15, gdi::RGB(250, 250, 250));
      break;
    case 3:  // a green tick
      for (int i = 0; i < 4; ++i) Box(dc, x + 2 + i, 7 + i, x + 4 + i, 9 + i, gdi::RGB(0, 150, 0));
      for (int i = 0; i < 8; ++i) Box(dc, x + 6 + i, 9 - i, x + 8 + i, 11 - i, gdi::RGB(0, 150, 0));
      break;
    case 4:  // a blue dot
      Box(dc, x + 5, 4, x + 11, 12, gdi::RGB(0, 90, 200));
      Box(dc, x + 4, 5, x + 12, 11, gdi::RGB(0, 90, 200));
      break;
    case 5:  // a red cross
      for (int i = 0; i < 11; ++i) {
        Box(dc, x + 2 + i, 2 + i, x + 4 + i, 4 + i, gdi::RGB(200, 0, 0));
        Box(dc, x + 12 - i, 2 + i, x + 14 - i, 4 + i, gdi::RGB(200, 0, 0));
      }
      break;
    case 6:  // a gear-like square
      Box(dc, x + 2, 2, x + 14, 14, gdi::RGB(120, 120, 120));
      Box(dc, x + 5, 5, x + 11, 11, gdi::RGB(200, 200, 200));
      break;
    // With a count of 8 this is icon 7.
    default:  // a question mark block
      Box(dc, x + 2, 2, x + 14, 14, gdi::RGB(250, 200, 0));
      Box(dc, x + 7, 4, x + 9, 9, dark);
      Box(dc, x + 7, 11, x + 9, 13, dark);
      break;
  }
}

}  // namespace

gdi::HIMAGELIST MakeBundledIcons() {
  gdi::HDC display = gdi::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  gdi::HDC dc = gdi::CreateCompatibleDC(display);
  // Made from the display's context, because a new memory context holds a monochrome bitmap and a
  // strip compatible with that would lose its colours.
  gdi::HBITMAP strip = gdi::CreateCompatibleBitmap(display, 16 * kBundledIconCount, 16);
  gdi::DeleteDC(display);
  gdi::HGDIOBJ kept = gdi::SelectObject(dc, strip);
  Box(dc, 0, 0, 16 * kBundledIconCount, 16, kMask);
  for (int n = 0; n < kBundledIconCount; ++n) DrawIcon(dc, n, 16 * n);
  // The strip must be out of the context before the image list reads it.
  gdi::SelectObject(dc, kept);
  gdi::DeleteDC(dc);
  gdi::HIMAGELIST list = gdi::ImageList_Create(16, 16, gdi::ILC_COLOR32 | gdi::ILC_MASK, kBundledIconCount, 1);
  gdi::ImageList_AddMasked(list, strip, kMask);
  gdi::DeleteObject(strip);
  return list;
}

}  // namespace app
