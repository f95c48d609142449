// Pictures on disk: any bitmap or DC written as a PNG file, and a PNG file
// read into a new colour bitmap. Failures come back as a message that names
// the file; nothing is half-written (the file is replaced whole).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/gdi/wintypes.h"

namespace gdi {

struct PngResult {
  bool ok = false;
  std::string error;  // "" when ok
};

PngResult WritePng(const Surface& surface, const std::string& path);
PngResult WritePng(HBITMAP bitmap, const std::string& path);
PngResult WritePng(HDC hdc, const std::string& path);

// Reads a PNG into a surface; false with `error` set when the file is
// unreadable, corrupt, wider or higher than 16384 or above 64 M pixels.
bool ReadPngSurface(const std::string& path, Surface* out, std::string* error);
bool ReadPngMemory(const std::vector<uint8_t>& bytes, Surface* out, std::string* error);
// A new bitmap the caller deletes, or 0 with `error` set.
HBITMAP ReadPng(const std::string& path, std::string* error);

}  // namespace gdi
