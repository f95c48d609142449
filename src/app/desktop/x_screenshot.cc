// Test helper: writes what the X display shows (its root window) as PNG,
// so a test can check what a person at that screen sees.
//   x_screenshot OUT.png [X Y WIDTH HEIGHT]
//   x_screenshot --compare A.png B.png     exit 1 when the pictures differ
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"

namespace {

// Exit codes separate a real difference (1) from a picture that cannot be read (2), so a calling
// test can tell a failed check from a broken run. A difference in size ends the comparison early,
// because the pixel loop takes its bounds from the first picture only.
int Compare(const char* a_path, const char* b_path) {
  gdi::Surface a(1, 1, gdi::Surface::Format::kColor32), b(1, 1, gdi::Surface::Format::kColor32);
  std::string error;
  if (!gdi::ReadPngSurface(a_path, &a, &error) || !gdi::ReadPngSurface(b_path, &b, &error)) {
    std::fprintf(stderr, "x_screenshot: %s\n", error.c_str());
    return 2;
  }
  if (a.width() != b.width() || a.height() != b.height()) {
    std::fprintf(stderr, "the pictures differ in size: %dx%d and %dx%d\n", a.width(), a.height(), b.width(), b.height());
    return 1;
  }
  long differ = 0;
  // The box starts inside out, so the first differing pixel sets all four sides. In a 10x10
  // picture with one difference at (3, 4), left goes from 10 to 3 and right from -1 to 3, which
  // reports (3, 4)-(3, 4); both corners are inclusive.
  int left = a.width(), top = a.height(), right = -1, bottom = -1;
  // Only the low 24 bits count: pixels that differ just in the top byte are equal here.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.Word(x, y) & 0xFFFFFFu) != (b.Word(x, y) & 0xFFFFFFu)) {
        ++differ;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  if (differ == 0) return 0;
  std::fprintf(stderr, "%ld pixels differ, within (%d, %d)-(%d, %d)\n", differ, left, top, right, bottom);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--compare") return Compare(argv[2], argv[3]);
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: x_screenshot OUT.png [X Y WIDTH HEIGHT]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_screenshot: cannot open the display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  int x = 0, y = 0, width = attributes.width, height = attributes.height;
  if (argc == 6) {
    x = std::atoi(argv[2]);
    y = std::atoi(argv[3]);
    width = std::atoi(argv[4]);
    height = std::atoi(argv[5]);
  }
  XImage* image = XGetImage(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "x_screenshot: cannot read the screen\n");
    XCloseDisplay(display);
    return 2;
  }
  gdi::Surface surface(width, height, gdi::Surface::Format::kColor32);
  // The top byte is forced to FF whatever XGetPixel returned there, so every pixel is stored with
  // the same value in it.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      surface.SetWord(column, row, 0xFF000000u | (XGetPixel(image, column, row) & 0xFFFFFFu));
  // The surface now has its own copy of the pixels, so the image and the connection can go before
  // the file is written, and the error path below has nothing left to release.
  XDestroyImage(image);
  XCloseDisplay(display);
  gdi::PngResult result = gdi::WritePng(surface, argv[1]);
  if (!result.ok) {
    std::fprintf(stderr, "x_screenshot: %s\n", result.error.c_str());
    return 2;
  }
  return 0;
}
