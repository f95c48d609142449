// Whether windows are shown and take input, and which window a point of
// the screen falls on. Both live in the window's style bits, as they do on
// the real system; a window is seen only when it and all its ancestors are
// visible, and takes input only when none of them is disabled.
#pragma once

#include "platform/win32/types.h"

namespace win32 {

inline constexpr LONG WS_VISIBLE = 0x10000000;
inline constexpr LONG WS_DISABLED = 0x08000000;
inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOW = 5;
inline constexpr int32_t MK_LBUTTON = 0x0001;
inline constexpr LONG WM_ENABLE = 0x000A;
inline constexpr LONG WM_SHOWWINDOW = 0x0018;

// Win32. ShowWindow returns whether the window was visible before; it sends
// WM_SHOWWINDOW when that changes. EnableWindow returns whether it was
// disabled before and sends WM_ENABLE when that changes; a disabled window
// loses the focus.
BOOL ShowWindow(HWND hWnd, int32_t nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
// The deepest visible window under a point of the screen: among siblings
// the one made last is on top. 0 over no window.
HWND WindowFromPoint(POINT point);

// Ours: whether the window and every ancestor of it are enabled, so that
// the person's input reaches it.
bool TakesInput(HWND hWnd);
// Ours, the driver side: a mouse button message for the window under a
// point of the screen, in its client coordinates. Nothing is posted over no
// window or over a window that takes no input (or whose ancestor takes
// none); returns whether it was posted.
bool PostMouseAt(LONG msg, POINT screen);
// Button down and up at a point.
bool ClickAt(POINT screen);

}  // namespace win32
