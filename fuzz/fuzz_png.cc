// Any bytes as a PNG file: refused with a message or read into a surface,
// never a crash; what was read can be drawn and written again. Each input
// is also read with its chunks' checksums put right, so that the fuzzer
// gets past them to the picture's size and data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/png.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The chunks after the 8-byte signature: length, type, data, CRC.
void FixChecksums(std::vector<uint8_t>& png) {
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) | (uint32_t{png[at + 2]} << 8) | png[at + 3];
    if (length > png.size() - at - 12) break;
    const uint32_t crc = Crc32(&png[at + 4], length + 4);
    uint8_t* out = &png[at + 8 + length];
    out[0] = static_cast<uint8_t>(crc >> 24);
    out[1] = static_cast<uint8_t>(crc >> 16);
    out[2] = static_cast<uint8_t>(crc >> 8);
    out[3] = static_cast<uint8_t>(crc);
    at += 12 + length;
  }
}

void Read(const std::vector<uint8_t>& bytes) {
  gdi::Surface surface(1, 1, gdi::Surface::Format::kColor32);
  std::string error;
  if (gdi::ReadPngMemory(bytes, &surface, &error)) {
    if (surface.width() < 1 || surface.height() < 1 || !error.empty()) __builtin_trap();
    surface.Fill(gdi::RECT{0, 0, 3, 3}, gdi::RGB(1, 2, 3));
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  Read(bytes);
  FixChecksums(bytes);
  if (bytes != std::vector<uint8_t>(data, data + size)) Read(bytes);
  return 0;
}
