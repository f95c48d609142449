// Windows and messages. Every call acts on the current session and refuses
// a handle that names no live window the way the real function does: it
// returns 0 / FALSE and sets the last error.
//
// A window has no frame: its client area is the whole window, so client
// coordinates start at the window's origin. Painting is in painting.h.
#pragma once

#include "platform/win32/types.h"

namespace win32 {

// Ours, in place of window classes and CreateWindowExA: what a new window is.
struct WindowSpec {
  HWND parent{};
  LONG x = 0;  // in the parent's client area, or on the screen
  LONG y = 0;
  LONG width = 0;
  LONG height = 0;
  WindowProcedure proc;  // none: DefWindowProcA
  LONG style = 0;
  LONG id = 0;
  DWORD process_id = 0;  // 0: the current process; another makes an "external" window
  DWORD thread_id = 0;   // 0: the current thread
  bool fixed_procedure = false;  // SetWindowLongA(GWL_WNDPROC) fails, as for a protected window
  gdi::HBRUSH background;  // the class background: DefWindowProcA erases with it
};

// Creates the window and sends it WM_CREATE; a procedure that answers -1
// refuses, and the window is destroyed. 0 for an invalid parent.
HWND NewWindow(const WindowSpec& window_spec);

// VB's AddressOf: the 32-bit address of a procedure for GWL_WNDPROC.
LONG AddressOf(WNDPROC proc);
LONG AddressOf(WindowProcedure proc);

BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
HWND GetParent(HWND hWnd);
LONG GetWindowLongA(HWND hWnd, int32_t nIndex);
// Returns the previous value; 0 on failure (an invalid window or index, or
// a window procedure of another process).
LONG SetWindowLongA(HWND hWnd, int32_t nIndex, LONG dwNewLong);
LRESULT CallWindowProcA(LONG lpPrevWndFunc, HWND hWnd, LONG Msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hWnd, LONG Msg, WPARAM wParam, LPARAM lParam);
// Synchronous: the window's procedure runs before it returns, and may send
// further messages (to this window too) while it runs.
LRESULT SendMessageA(HWND hWnd, LONG Msg, WPARAM wParam, LPARAM lParam);

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* lpdwProcessId);
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint);
BOOL ScreenToClient(HWND hWnd, POINT* lpPoint);
BOOL GetWindowRect(HWND hWnd, RECT* lpRect);
BOOL GetClientRect(HWND hWnd, RECT* lpRect);
// Sends WM_SIZE (client width and height) when the size changes; with
// bRepaint the window is invalidated whole, and so is the old place on
// its parent.
BOOL MoveWindow(HWND hWnd, LONG X, LONG Y, LONG nWidth, LONG nHeight, BOOL bRepaint);

// Focus moves with WM_KILLFOCUS to the old window and WM_SETFOCUS to the
// new; the top-level window holding the focus becomes the active window.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
// Ours, for front ends: the application's real window gained (true) or
// lost the keyboard. Losing it sends the active window WM_ACTIVATE
// (WA_INACTIVE) and the focus window WM_KILLFOCUS, and leaves neither;
// gaining it sends that window WM_ACTIVATE (WA_ACTIVE) again, whose
// DefWindowProcA gives the focus back to the window inside it that had it
// (WM_SETFOCUS), or to itself when that one is gone, hidden or disabled.
void SetApplicationActive(bool active);

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

}  // namespace win32
