// Message packing: the one place where two 16-bit halves become a 32-bit
// wParam or lParam and back.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

namespace win32 {

constexpr int32_t LOWORD(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFFu); }
constexpr int32_t HIWORD(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 16); }

constexpr int32_t MAKELONG(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                              ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}
constexpr LPARAM MAKELPARAM(int32_t low, int32_t high) { return MAKELONG(low, high); }
constexpr WPARAM MAKEWPARAM(int32_t low, int32_t high) { return MAKELONG(low, high); }

// The halves read as signed 16-bit numbers (coordinates left of or above
// the origin).
constexpr int32_t SignedLoWord(int32_t value) { return static_cast<int16_t>(LOWORD(value)); }
constexpr int32_t SignedHiWord(int32_t value) { return static_cast<int16_t>(HIWORD(value)); }

}  // namespace win32
