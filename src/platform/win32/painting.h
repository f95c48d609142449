// Painting. Each window keeps the part of its client area that needs
// painting (one rectangle: the union of what was invalidated). When nothing
// is posted the queue makes WM_PAINT for the first window with such a part;
// BeginPaint sends WM_ERASEBKGND when the background was to be erased and
// hands out a device context clipped to that part, and the part is then
// valid again.
//
// Only a visible window (visibility.h) is told to paint; showing one
// invalidates it, hiding one invalidates its place on its parent.
//
// Every top-level window has one surface, made at its size on first use; a
// child paints into it at its place, clipped to its own client area and to
// its ancestors'. Invalidating a window invalidates the children it covers,
// so they paint over their parent again. A front end asks for the screen:
// every window's pending painting is done, then the visible top-level
// surfaces are laid over the desktop in creation order, and the menus a
// loop has open over them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/surface.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/types.h"

namespace win32 {

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase = 0;  // the background still needs erasing (WM_ERASEBKGND answered 0)
  RECT rcPaint;     // the part to paint, in client coordinates
  BOOL fRestore = 0;
  BOOL fIncUpdate = 0;
  uint8_t rgbReserved[32] = {};
};

// Win32. A null rectangle means the whole client area.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
// The part still to paint (empty when none); TRUE when there is one.
BOOL GetUpdateRect(HWND hWnd, RECT* lpRect, BOOL bErase);
// Sends WM_PAINT at once when the window has a part to paint.
BOOL UpdateWindow(HWND hWnd);
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// A device context on the window's whole client area, outside WM_PAINT.
HDC GetDC(HWND hWnd);
int32_t ReleaseDC(HWND hWnd, HDC hDC);

// A device context as a message's wParam (WM_ERASEBKGND) and back.
inline WPARAM WParamFromHdc(HDC dc) { return HandleValue(dc); }
inline HDC HdcFromWParam(WPARAM w) { return HdcFromHandleValue(w); }

// Ours: what DefWindowProcA does for WM_ERASEBKGND: fills the client area
// with the window's background brush; false when it has none.
bool EraseBackground(HWND hwnd, HDC dc);

// Ours, for the queue: a WM_PAINT for the first window (of `filter`, or
// any when 0) with a part to paint; false when there is none.
bool TakePaintMessage(MSG* msg, HWND filter);

// Ours: sends WM_PAINT, and validates the window when its procedure left
// the same part to paint (neither painted nor validated), so that no loop
// asks it forever. DispatchMessageA sends WM_PAINT this way.
LRESULT SendPaint(HWND hwnd);

// Ours, for front ends and tests. Both first do every pending painting.
// The screen: the desktop colour with every top-level window on it.
std::shared_ptr<gdi::Surface> ComposeScreen();
// What a window shows: its client area, cut from its top-level surface
// (null for an invalid window or an empty one).
std::shared_ptr<gdi::Surface> PictureOfWindow(HWND hWnd);
// Sends WM_PAINT to every visible window with a part to paint, parents first,
// until none is left; returns how many were sent.
int32_t PaintPendingWindows();

}  // namespace win32
