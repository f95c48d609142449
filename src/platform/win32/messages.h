// Typed views of message parameters, unpacked here and nowhere else. Window
// procedures keep the raw (hWnd, msg, wParam, lParam) shape; code that needs
// the fields asks for them through these.
#pragma once

#include <cstdint>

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

constexpr LPARAM PackKeyFlags(const KeyFlags& f) {
  uint32_t v = (static_cast<uint32_t>(f.repeat) & 0xFFFFu) |
               ((static_cast<uint32_t>(f.scan_code) & 0xFFu) << 16);
  if (f.extended) v |= 1u << 24;
  if (f.alt) v |= 1u << 29;
  if (f.was_down) v |= 1u << 30;
  if (f.released) v |= 1u << 31;
  return static_cast<LPARAM>(v);
}

constexpr KeyFlags UnpackKeyFlags(LPARAM lParam) {
  uint32_t v = static_cast<uint32_t>(lParam);
  return KeyFlags{static_cast<int32_t>(v & 0xFFFFu), static_cast<int32_t>((v >> 16) & 0xFFu),
                  (v & (1u << 24)) != 0,      (v & (1u << 29)) != 0,
                  (v & (1u << 30)) != 0,      (v & (1u << 31)) != 0};
}

// WM_SETFOCUS / WM_KILLFOCUS carry the other window in wParam.
constexpr WPARAM WindowToParam(HWND h) { return static_cast<WPARAM>(h); }
constexpr HWND WindowFromParam(int32_t param) { return static_cast<HWND>(param); }

}  // namespace win32
