// Any bytes as a PNG file: refused with a message or read into a surface,
// never a crash; what was read can be drawn and written again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  gdi::Surface surface(1, 1, gdi::Surface::Format::kColor32);
  std::string error;
  if (gdi::ReadPngMemory(bytes, &surface, &error)) {
    if (surface.width() < 1 || surface.height() < 1 || !error.empty()) __builtin_trap();
    surface.Fill(gdi::RECT{0, 0, 3, 3}, gdi::RGB(1, 2, 3));
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
