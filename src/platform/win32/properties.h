// Window properties: named 32-bit values on a window. Names are ANSI
// (Windows-1252) strings compared without regard to ASCII case, as the
// system's atoms are. A window's properties go with it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/types.h"

namespace win32 {

BOOL SetPropA(HWND hWnd, std::string_view lpString, LONG hData);
LONG GetPropA(HWND hWnd, std::string_view lpString);  // 0 when missing
LONG RemovePropA(HWND hWnd, std::string_view lpString);  // the value removed, or 0

// Ours, for tests and inspection: every property of a window, in the order
// set (EnumPropsA's information without the callback).
std::vector<std::pair<std::string, LONG>> WindowProperties(HWND hWnd);

}  // namespace win32
