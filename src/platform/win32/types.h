// The Win32 types the add-in's calls use, at the widths of the 32-bit
// platform it was written for (VB saw every one of them as a Long).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/gdi/wintypes.h"

namespace win32 {

// The base types both layers share are the graphics layer's (one
// definition each); the window layer adds its own below.
using gdi::BOOL;
using gdi::FALSE;
using gdi::TRUE;
using gdi::UINT;

using LONG = int32_t;
using DWORD = uint32_t;
using SHORT = int16_t;
using WPARAM = int32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using HINSTANCE = int32_t;

// Handles are small numbers handed out by the session, never reused, and of
// distinct types so that one kind cannot be passed where another is expected.
// A zero handle is "none".
enum class HWND : int32_t {};
enum class HHOOK : int32_t {};

constexpr int32_t HandleValue(HWND h) { return static_cast<int32_t>(h); }
constexpr int32_t HandleValue(HHOOK h) { return static_cast<int32_t>(h); }
// A device context as the Long that VB code sees (an event's hDC argument),
// and back: the one place the typed handle becomes a number.
constexpr int32_t HandleValue(gdi::HDC h) { return static_cast<int32_t>(h.value); }
constexpr gdi::HDC HdcFromHandleValue(int32_t value) { return gdi::HDC(static_cast<uint32_t>(value)); }

// Points, rectangles, device contexts and brushes are the graphics
// layer's, so they pass between windows and painting without conversion.
using gdi::HBRUSH;
using gdi::HDC;
using gdi::POINT;
using gdi::RECT;

// A window procedure. WNDPROC is the plain function the add-in's modules
// define; WindowProcedure also admits lambdas, which tests use as the
// "original" procedure of a window. Either becomes a 32-bit address with
// AddressOf, and that address is what GWL_WNDPROC holds.
using WNDPROC = LRESULT (*)(HWND, LONG, WPARAM, LPARAM);
using WindowProcedure = std::function<LRESULT(HWND, LONG, WPARAM, LPARAM)>;

// A hook procedure (nCode, wParam, lParam).
using HOOKPROC = LRESULT (*)(int32_t, WPARAM, LPARAM);
using HookProcedure = std::function<LRESULT(int32_t, WPARAM, LPARAM)>;

}  // namespace win32
