// Message numbers, window-long indexes, hook kinds, virtual keys and error
// codes, with their Win32 values.
#pragma once

#include "platform/win32/types.h"

namespace win32 {

// Messages
inline constexpr LONG WM_NULL = 0x0000;
inline constexpr LONG WM_CREATE = 0x0001;
inline constexpr LONG WM_DESTROY = 0x0002;
inline constexpr LONG WM_MOVE = 0x0003;
inline constexpr LONG WM_SIZE = 0x0005;
inline constexpr LONG WM_ACTIVATE = 0x0006;
inline constexpr LONG WM_SETFOCUS = 0x0007;
inline constexpr LONG WM_KILLFOCUS = 0x0008;
inline constexpr LONG WM_PAINT = 0x000F;
inline constexpr LONG WM_CLOSE = 0x0010;
// Ends the message loop: GetMessage returns 0 for it, so it is not dispatched to a window
// procedure.
inline constexpr LONG WM_QUIT = 0x0012;
inline constexpr LONG WM_ERASEBKGND = 0x0014;
inline constexpr LONG WM_WININICHANGE = 0x001A;
inline constexpr LONG WM_DRAWITEM = 0x002B;
inline constexpr LONG WM_MEASUREITEM = 0x002C;
inline constexpr LONG WM_NOTIFY = 0x004E;
// Arrives after WM_DESTROY, once the child windows are gone, and so is the place to release data
// kept per window.
inline constexpr LONG WM_NCDESTROY = 0x0082;
inline constexpr LONG WM_KEYDOWN = 0x0100;
inline constexpr LONG WM_KEYUP = 0x0101;
inline constexpr LONG WM_CHAR = 0x0102;
// The Alt variants sit 4 above the plain ones: 0x0100 + 4 = 0x0104 for a press, 0x0102 + 4 =
// 0x0106 for a character.
inline constexpr LONG WM_SYSKEYDOWN = 0x0104;
inline constexpr LONG WM_SYSKEYUP = 0x0105;
inline constexpr LONG WM_SYSCHAR = 0x0106;
inline constexpr LONG WM_COMMAND = 0x0111;
inline constexpr LONG WM_TIMER = 0x0113;
inline constexpr LONG WM_INITMENUPOPUP = 0x0117;
inline constexpr LONG WM_MENUSELECT = 0x011F;
inline constexpr LONG WM_MENUCHAR = 0x0120;
inline constexpr LONG WM_ENTERIDLE = 0x0121;
inline constexpr LONG WM_MOUSEMOVE = 0x0200;
inline constexpr LONG WM_LBUTTONDOWN = 0x0201;
inline constexpr LONG WM_LBUTTONUP = 0x0202;
inline constexpr LONG WM_LBUTTONDBLCLK = 0x0203;
inline constexpr LONG WM_RBUTTONDOWN = 0x0204;
inline constexpr LONG WM_RBUTTONUP = 0x0205;
inline constexpr LONG WM_MOUSEWHEEL = 0x020A;
// The rotation is a signed value in the high word of wParam: one notch back is -120, stored as
// 0xFF88, so it must be read with its sign.
inline constexpr int32_t WHEEL_DELTA = 120;  // a notch of the wheel
inline constexpr LONG WM_ENTERMENULOOP = 0x0211;
inline constexpr LONG WM_EXITMENULOOP = 0x0212;
// Numbers from here up to 0x7FFF belong to each window class, so the same value can mean different
// things to different windows.
inline constexpr LONG WM_USER = 0x0400;

// WM_ACTIVATE's state (the low word of wParam)
inline constexpr int32_t WA_INACTIVE = 0;
inline constexpr int32_t WA_ACTIVE = 1;
// Activation by mouse also means active, so test for "not WA_INACTIVE" rather than for WA_ACTIVE.
inline constexpr int32_t WA_CLICKACTIVE = 2;

// GetWindowLongA / SetWindowLongA indexes
inline constexpr int32_t GWL_WNDPROC = -4;
// The system's own fields have negative indexes because indexes from 0 up address the window's
// extra bytes.
inline constexpr int32_t GWL_ID = -12;
inline constexpr int32_t GWL_STYLE = -16;
inline constexpr int32_t GWL_EXSTYLE = -20;
inline constexpr int32_t GWL_USERDATA = -21;

// Hooks
inline constexpr int32_t WH_KEYBOARD = 2;
// A hook procedure acts on codes from 0 up; a negative code must go straight on to CallNextHookEx.
inline constexpr int32_t HC_ACTION = 0;

// PeekMessageA
inline constexpr int32_t PM_NOREMOVE = 0;
inline constexpr int32_t PM_REMOVE = 1;

// GetSystemMetrics
inline constexpr int32_t SM_CXSCREEN = 0;
inline constexpr int32_t SM_CYSCREEN = 1;

// Virtual keys
inline constexpr int32_t VK_BACK = 0x08;
inline constexpr int32_t VK_TAB = 0x09;
inline constexpr int32_t VK_CLEAR = 0x0C;
inline constexpr int32_t VK_RETURN = 0x0D;
inline constexpr int32_t VK_SHIFT = 0x10;
inline constexpr int32_t VK_CONTROL = 0x11;
// The Alt key.
inline constexpr int32_t VK_MENU = 0x12;
inline constexpr int32_t VK_PAUSE = 0x13;
inline constexpr int32_t VK_CAPITAL = 0x14;
inline constexpr int32_t VK_ESCAPE = 0x1B;
inline constexpr int32_t VK_SPACE = 0x20;
// Page Up, with VK_NEXT as Page Down.
inline constexpr int32_t VK_PRIOR = 0x21;
inline constexpr int32_t VK_NEXT = 0x22;
inline constexpr int32_t VK_END = 0x23;
inline constexpr int32_t VK_HOME = 0x24;
inline constexpr int32_t VK_LEFT = 0x25;
inline constexpr int32_t VK_UP = 0x26;
inline constexpr int32_t VK_RIGHT = 0x27;
inline constexpr int32_t VK_DOWN = 0x28;
inline constexpr int32_t VK_INSERT = 0x2D;
inline constexpr int32_t VK_DELETE = 0x2E;
inline constexpr int32_t VK_F1 = 0x70;
// Function keys are consecutive, so key n is VK_F1 + n - 1: for F10, 0x70 + 9 = 0x79.
inline constexpr int32_t VK_F10 = 0x79;
inline constexpr int32_t VK_F12 = 0x7B;
inline constexpr int32_t VK_F16 = 0x7F;
// A toggle key: the low bit of GetKeyState tells whether it is on, the high bit whether it is
// held.
inline constexpr int32_t VK_NUMLOCK = 0x90;
inline constexpr int32_t VK_SCROLL = 0x91;

// GetLastError codes
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;
// Set for a bad window-long index. Since 0 can also be a valid stored value, only the last error
// tells the two apart.
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
inline constexpr DWORD ERROR_INVALID_HOOK_FILTER = 1426;
inline constexpr DWORD ERROR_HOOK_NEEDS_HMOD = 1428;
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;

}  // namespace win32
