// Typed views of message parameters, unpacked here and nowhere else. Window
// procedures keep the raw (hWnd, msg, wParam, lParam) shape; code that needs
// the fields asks for them through these.
#pragma once

#include <cstdint>

#include "platform/win32/packing.h"
#include "platform/win32/types.h"

namespace win32 {

// The lParam of WM_KEYDOWN / WM_KEYUP / WM_SYSKEY* / WM_CHAR and of a
// keyboard hook: bits 0-15 repeat count, 16-23 scan code, 24 extended key,
// 29 Alt held, 30 key was down before, 31 key is being released.
struct KeyFlags {
  int32_t repeat = 1;
  int32_t scan_code = 0;
  bool extended = false;
  bool alt = false;
  bool was_down = false;
  bool released = false;

  friend bool operator==(const KeyFlags&, const KeyFlags&) = default;
};

// The low word holds the repeat count; the high word the scan code (bits
// 0-7) and the flags (8: extended, 13: alt, 14: was down, 15: released).
constexpr LPARAM PackKeyFlags(const KeyFlags& f) {
  int32_t high = f.scan_code & 0xFF;
  if (f.extended) high |= 1 << 8;
  if (f.alt) high |= 1 << 13;
  if (f.was_down) high |= 1 << 14;
  if (f.released) high |= 1 << 15;
  return MAKELPARAM(f.repeat, high);
}

constexpr KeyFlags UnpackKeyFlags(LPARAM lParam) {
  const int32_t high = HIWORD(lParam);
  return KeyFlags{LOWORD(lParam),         high & 0xFF,           (high & (1 << 8)) != 0, (high & (1 << 13)) != 0,
                  (high & (1 << 14)) != 0, (high & (1 << 15)) != 0};
}

// WM_SETFOCUS / WM_KILLFOCUS carry the other window in wParam.
constexpr WPARAM WindowToParam(HWND h) { return static_cast<WPARAM>(h); }
constexpr HWND WindowFromParam(int32_t param) { return static_cast<HWND>(param); }

}  // namespace win32
