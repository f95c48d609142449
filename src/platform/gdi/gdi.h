// The Win32-named graphics API. Each function acts on the current
// session's graphics state (session::Scope) and fails as the real one does: 0, FALSE or CLR_INVALID
// for a stale handle, a handle of the wrong kind or a size below 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/context.h"
#include "platform/gdi/wintypes.h"

namespace gdi {

// Device contexts. A memory DC starts with a 1 × 1 monochrome bitmap, so a
// bitmap made compatible with it is monochrome; "DISPLAY" draws on the
// context's screen.
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDCA(const char* driver, const char* device, const char* output, const void* init_data);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);
int GetDeviceCaps(HDC hdc, int index);

// Objects.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// planes 1; bits_per_pixel 1 (rows padded to 16 bits, most significant
// bit leftmost, 1 = white) or 32 (BGRA words); bits may be null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HFONT CreateFontIndirectA(const LOGFONTA* logfont);
// Bitmap: BITMAP; font: LOGFONTA; brush: LOGBRUSH. Size of the record, or 0.
int GetObjectA(HGDIOBJ object, int size, void* buffer);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Refused (FALSE) while the object is selected into a DC.
BOOL DeleteObject(HGDIOBJ object);

// Drawing state and pixels.
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// Rectangles.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL OffsetRect(RECT* rect, int dx, int dy);

// A brush value of 1 to 31 stands for system colour value − 1.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, uint32_t rop);

// Text, in Windows-1252 bytes; count −1 means up to the terminating NUL.
int DrawTextA(HDC hdc, const char* text, int count, RECT* rect, UINT format);
BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count);
BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size);

// Three-dimensional edges in the system colours.
BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);
// DFC_MENU glyphs, black on white in the rectangle (whatever the state).
// DFC_BUTTON check boxes (DFCS_BUTTONCHECK, DFCS_BUTTON3STATE): a sunken
// square filling the rectangle, window-coloured inside (face-coloured when
// DFCS_INACTIVE or DFCS_PUSHED, or for a checked 3-state box, which is
// greyed), with the tick for DFCS_CHECKED (grey when inactive or greyed).
// DFC_CAPTION DFCS_CAPTIONCLOSE: the caption's close button, raised (sunken
// when DFCS_PUSHED) with its cross. DFC_SCROLL DFCS_SCROLLUP / DFCS_SCROLLDOWN:
// a scroll bar's arrow button, drawn the same way with its arrow.
BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state);
// DST_ICON (data = HICON value) drawn normally or embossed (DSS_DISABLED);
// cx, cy of 0 take the icon's size.
BOOL DrawStateA(HDC hdc, HBRUSH brush, const void* output_proc, intptr_t data, uintptr_t wdata, int x,
                int y, int cx, int cy, UINT flags);

// Colours and the system.
HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* result);
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
int GetSystemMetrics(int index);
BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT win_ini);

// Image lists and icons.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds width \ cx images; a monochrome mask marks transparent pixels with 1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask_color);
int ImageList_GetImageCount(HIMAGELIST list);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
BOOL DestroyIcon(HICON icon);

// Modules and their bitmap resources. LoadImageA gives a new bitmap the
// caller deletes; LR_LOADMAP3DCOLORS maps the three greys to the 3D colours.
HGDIOBJ LoadImageA(HINSTANCE module, uint32_t resource_id, UINT type, int cx, int cy, UINT flags);

// Not Win32: what the platform itself needs.
HINSTANCE CreateModule(std::string name);
BOOL AddBitmapResource(HINSTANCE module, uint32_t resource_id, HBITMAP bitmap);
// A DC over a surface owned elsewhere (a window's part of the screen):
// logical 0, 0 at `origin`, painting limited to `clip` (surface coordinates).
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip);
// The surface a DC draws on (its selected bitmap for a memory DC), or null.
std::shared_ptr<Surface> SurfaceOf(HDC hdc);
std::shared_ptr<Surface> SurfaceOf(HBITMAP bitmap);

}  // namespace gdi
