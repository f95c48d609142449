// mAPIAndCallbacks: the drawing primitives all menu objects share — a
// banded gradient, a lightened colour for check squares, menu glyphs drawn
// transparently, image-list icons drawn normally or disabled, picture
// tiling, the display colour-depth test and OLE colour translation.
// Their module-wide state lives in the current session.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace popupmenu {

// The module-wide state, one per session.
struct mAPIAndCallbacksState {
  gdi::HDC glyph_dc;
  gdi::HBITMAP glyph_bitmap;
  gdi::HGDIOBJ glyph_replaced;
  int32_t glyph_width = 0;
  int32_t glyph_height = 0;
  gdi::COLORREF last_lighten_input = 0;
  gdi::COLORREF last_lighten_result = 0;
  bool depth_tested = false;
  bool high_colour = false;
};

namespace mAPIAndCallbacks {

mAPIAndCallbacksState& State();

void GradientFillRect(gdi::HDC hdc, const gdi::RECT& rect, gdi::COLORREF start, gdi::COLORREF end, bool vertical);
gdi::COLORREF LightenColour(gdi::OLE_COLOR colour);
// The glyph's dark pixels in black, or with DFCS_INACTIVE embossed as
// disabled text is; the rest of the rectangle and the device context's
// colours are left as they were.
void DrawFrameControlTransparent(gdi::HDC hdc, const gdi::RECT& rect, gdi::UINT type, gdi::UINT state);
void ImageListDrawIcon(gdi::HDC hdc, gdi::HIMAGELIST list, int32_t index, int32_t x, int32_t y);
void ImageListDrawIconDisabled(gdi::HDC hdc, gdi::HIMAGELIST list, int32_t index, int32_t x, int32_t y,
                               int32_t size);
void TileArea(gdi::HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, gdi::HDC src, int32_t src_width,
              int32_t src_height, int32_t offset_x, int32_t offset_y);
bool IsHighColourDisplay();
// OleTranslateColor's result, or CLR_INVALID (−1) when it fails.
gdi::COLORREF TranslateOleColour(gdi::OLE_COLOR colour, gdi::HPALETTE palette);
void ReleaseGlyphCache();

}  // namespace mAPIAndCallbacks
}  // namespace popupmenu
