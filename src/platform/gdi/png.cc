// PNG through libpng's simplified API, which reports errors instead of
// jumping out of the caller.
#include "platform/gdi/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/gdi/gdi.h"

namespace gdi {
namespace {

constexpr uint32_t kMaxSide = 16384;
// Both limits are needed: 16384 × 16384 passes the side test but is 1 << 28 pixels, four times
// this bound.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;  // as for bitmaps

// Second half of both readers. It takes an image whose header has been read, checks the size
// before allocating anything, decodes, and replaces *out only on success; each failure leaves *out
// as it was.
bool FinishRead(png_image& image, const std::string& what, Surface* out, std::string* error) {
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
      uint64_t{image.width} * image.height > kMaxPixels) {
    // The read has begun but will not be finished, so libpng's state has to be released here.
    png_image_free(&image);
    *error = what + ": the picture's size is not supported";
    return false;
  }
  // Must be taken before the next line: the BGRA format set there has the alpha flag itself, so
  // every picture would seem to have transparency.
  bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // BGRA is the byte order of a colour surface's words, which lets whole rows be copied below
  // without converting pixels.
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    *error = what + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  Surface s(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height), Surface::Format::kColor32);
  // The zero stride passed to libpng means rows without padding: in a picture 100 wide, row 2
  // starts at byte 2 × 100 × 4 = 800.
  for (int32_t y = 0; y < s.height(); ++y) std::memcpy(s.Row(y), &buffer[static_cast<size_t>(y) * s.width() * 4], s.width() * 4u);
  s.set_has_alpha(alpha);
  *out = std::move(s);
  return true;
}

}  // namespace

// GetColor turns monochrome pixels into full black or white, so both surface formats share this
// path. Alpha is dropped. The data goes to a temporary name first and is renamed at the end, so an
// earlier file at path stays whole until the new one is complete.
PngResult WritePng(const Surface& surface, const std::string& path) {
  std::vector<uint8_t> rgb(static_cast<size_t>(surface.width()) * surface.height() * 3);
  size_t i = 0;
  for (int32_t y = 0; y < surface.height(); ++y) {
    for (int32_t x = 0; x < surface.width(); ++x) {
      COLORREF c = surface.GetColor(x, y);
      rgb[i++] = GetRValue(c);
      rgb[i++] = GetGValue(c);
      rgb[i++] = GetBValue(c);
    }
  }
  png_image image;
  // The simplified API requires a zeroed struct with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width());
  image.height = static_cast<png_uint_32>(surface.height());
  image.format = PNG_FORMAT_RGB;
  std::string temp = path + ".tmp";
  if (!png_image_write_to_file(&image, temp.c_str(), 0, rgb.data(), 0, nullptr)) {
    // A failed write may leave part of a file under the temporary name.
    std::remove(temp.c_str());
    return {false, "cannot write " + path + ": " + image.message};
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return {false, "cannot write " + path + ": " + std::strerror(errno)};
  }
  return {true, ""};
}

PngResult WritePng(HBITMAP bitmap, const std::string& path) {
  std::shared_ptr<Surface> s = SurfaceOf(bitmap);
  if (!s) return {false, "cannot write " + path + ": not a bitmap"};
  return WritePng(*s, path);
}

PngResult WritePng(HDC hdc, const std::string& path) {
  std::shared_ptr<Surface> s = SurfaceOf(hdc);
  if (!s) return {false, "cannot write " + path + ": not a device context"};
  return WritePng(*s, path);
}

// Beginning the read parses only the header, which gives FinishRead the width, height and format
// it tests before any pixel is decoded.
bool ReadPngSurface(const std::string& path, Surface* out, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return FinishRead(image, "cannot read " + path, out, error);
}

// libpng reads straight from bytes, which must therefore stay unchanged until FinishRead returns.
bool ReadPngMemory(const std::vector<uint8_t>& bytes, Surface* out, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    *error = std::string("cannot read the picture: ") + image.message;
    png_image_free(&image);
    return false;
  }
  return FinishRead(image, "cannot read the picture", out, error);
}

HBITMAP ReadPng(const std::string& path, std::string* error) {
  GraphicsState& ctx = Graphics();
  // A 1 × 1 placeholder, since Surface has no default constructor; a successful read replaces it
  // whole.
  Surface s(1, 1, Surface::Format::kColor32);
  if (!ReadPngSurface(path, &s, error)) return HBITMAP();
  return HBITMAP(ctx.Add(BitmapObject{std::make_shared<Surface>(std::move(s)), HDC()}));
}

}  // namespace gdi
