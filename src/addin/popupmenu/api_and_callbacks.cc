/*
 * Draws the pieces of a menu through GDI calls and works out colours for them. State() hands out
 * one record per session with the last lightened colour, a monochrome device context and bitmap
 * for glyphs, and the answer of the display depth test. DrawFrameControlTransparent builds the
 * glyph cache on demand and replaces it when a glyph does not fit; ReleaseGlyphCache gives its GDI
 * objects back. LightenColour resolves its input through TranslateOleColour first, so its cache
 * compares real colours, not system colour indexes.
 */
#include "addin/popupmenu/api_and_callbacks.h"

#include <algorithm>
#include <cmath>

namespace popupmenu::mAPIAndCallbacks {
namespace {

using namespace gdi;

int32_t Round255(double channel) {
  return std::clamp(static_cast<int32_t>(std::lround(channel * 255.0)), 0, 255);
}

// Floor modulo, so areas left of or above the origin continue the pattern.
int32_t Mod(int32_t a, int32_t m) {
  // In C++ the remainder takes the sign of the dividend: -3 % 10 is -3, which becomes 7.
  int32_t r = a % m;
  return r < 0 ? r + m : r;
}

// The dark pixels of a monochrome glyph in one colour, the others left
// alone: cleared to black through the mask, then the colour added.
void GlyphInColour(HDC hdc, int32_t x, int32_t y, int32_t w, int32_t h, HDC glyph, COLORREF colour) {
  SetTextColor(hdc, RGB(0, 0, 0));
  SetBkColor(hdc, RGB(255, 255, 255));
  BitBlt(hdc, x, y, w, h, glyph, 0, 0, SRCAND);
  // The order matters: OR gives the exact colour only where the first pass has left black. Both
  // colours stay changed on return, so the caller has to restore them.
  SetTextColor(hdc, colour);
  SetBkColor(hdc, RGB(0, 0, 0));
  BitBlt(hdc, x, y, w, h, glyph, 0, 0, SRCPAINT);
}

}  // namespace

mAPIAndCallbacksState& State() { return session::State<mAPIAndCallbacksState>(); }

void GradientFillRect(HDC hdc, const RECT& rect, COLORREF start, COLORREF end, bool vertical) {
  int32_t near_edge = vertical ? rect.top : rect.left;
  int32_t far_edge = vertical ? rect.bottom : rect.right;
  int32_t e = far_edge - near_edge;
  if (e <= 0) return;  // nothing to fill, and f below would divide by zero
  // Bands are at least 3 wide and widen with the length: 100 gives 3, 1020 gives 4.
  int32_t s = std::max(e / 255, 3);
  const int32_t start_rgb[3] = {GetRValue(start), GetGValue(start), GetBValue(start)};
  const int32_t end_rgb[3] = {GetRValue(end), GetGValue(end), GetBValue(end)};
  int32_t current[3] = {end_rgb[0], end_rgb[1], end_rgb[2]};
  // Works from the far edge back. For a length of 100, p runs from 100 down to 1 in 34 bands, the
  // last cut to 1 pixel. When the length is a multiple of s, the pass at p = 0 has an empty band.
  for (int32_t p = e; p >= 0; p -= s) {
    int32_t band_near = std::max(far_edge - s, near_edge);
    RECT band = vertical ? RECT{rect.left, band_near, rect.right, far_edge}
                         : RECT{band_near, rect.top, far_edge, rect.bottom};
    HBRUSH brush = CreateSolidBrush(RGB(static_cast<uint8_t>(current[0]), static_cast<uint8_t>(current[1]),
                                        static_cast<uint8_t>(current[2])));
    FillRect(hdc, &band, brush);
    DeleteObject(brush);
    // This colour is for the next band, so the first two both get the end colour and the last
    // stops short of the start: at length 100 it was computed at p = 4, f = 0.96.
    double f = static_cast<double>(e - p) / e;
    for (int c = 0; c < 3; ++c) {
      current[c] = static_cast<int32_t>(std::lround(end_rgb[c] + f * (start_rgb[c] - end_rgb[c])));
    }
    far_edge = band_near;
  }
}

COLORREF LightenColour(OLE_COLOR colour) {
  mAPIAndCallbacksState& st = State();
  COLORREF input = TranslateOleColour(colour, 0);
  // The zero-initialised state is already a correct entry, since black lightens to black. A colour
  // that cannot be translated arrives as CLR_INVALID, whose channels read as 255, and counts as
  // white.
  if (input == st.last_lighten_input) return st.last_lighten_result;

  // Hexcone HLS: lightness, saturation, hue in sixths of the circle.
  double r = GetRValue(input) / 255.0;
  double g = GetGValue(input) / 255.0;
  double b = GetBValue(input) / 255.0;
  double mx = std::max({r, g, b});
  double mn = std::min({r, g, b});
  double l = (mx + mn) / 2;
  double s = 0;
  double h = 0;
  if (mx != mn) {
    double delta = mx - mn;
    s = l <= 0.5 ? delta / (mx + mn) : delta / (2 - mx - mn);
    if (r == mx) {
      h = (g - b) / delta;
    } else if (g == mx) {
      h = 2 + (b - r) / delta;
    } else {
      h = 4 + (r - g) / delta;
    }
  }
  // Near-white has no room to get lighter, so it goes darker: 1.0 becomes 0.8, channel 204.
  l = l > 0.99 ? l * 0.8 : std::min(l * 1.25, 1.0);

  double out[3];
  if (s == 0) {
    out[0] = out[1] = out[2] = l;
  } else {
    // m1 is the lowest channel and m2 the highest. Pure red goes from l = 0.5 to 0.625, so m1 is
    // 0.25 and m2 is 1, giving RGB(255, 64, 64).
    double m1 = l <= 0.5 ? l * (1 - s) : l - s * (1 - l);
    double m2 = 2 * l - m1;
    double k = m2 - m1;
    if (h < 0) {
      out[0] = m2; out[1] = m1; out[2] = m1 - h * k;
    } else if (h < 1) {
      out[0] = m2; out[1] = m1 + h * k; out[2] = m1;
    } else if (h < 2) {
      out[0] = m1 - (h - 2) * k; out[1] = m2; out[2] = m1;
    } else if (h < 3) {
      out[0] = m1; out[1] = m2; out[2] = m1 + (h - 2) * k;
    } else if (h < 4) {
      out[0] = m1; out[1] = m1 - (h - 4) * k; out[2] = m2;
    } else {
      out[0] = m1 + (h - 4) * k; out[1] = m1; out[2] = m2;
    }
  }
  COLORREF result = RGB(static_cast<uint8_t>(Round255(out[0])), static_cast<uint8_t>(Round255(out[1])),
                        static_cast<uint8_t>(Round255(out[2])));
  st.last_lighten_input = input;
  st.last_lighten_result = result;
  return result;
}

void DrawFrameControlTransparent(HDC hdc, const RECT& rect, UINT type, UINT state) {
  mAPIAndCallbacksState& st = State();
  int32_t w = rect.right - rect.left;
  int32_t h = rect.bottom - rect.top;
  bool reusable = st.glyph_dc && st.glyph_bitmap && st.glyph_replaced && w <= st.glyph_width && h <= st.glyph_height;
  if (!reusable) {
    ReleaseGlyphCache();
    // No reference device: the bitmap comes out monochrome, a mask.
    st.glyph_dc = CreateCompatibleDC(HDC());
    st.glyph_bitmap = CreateCompatibleBitmap(st.glyph_dc, w, h);
    st.glyph_replaced = SelectObject(st.glyph_dc, st.glyph_bitmap);
    SetBkColor(st.glyph_dc, RGB(255, 255, 255));
    if (!st.glyph_replaced) ReleaseGlyphCache();
    st.glyph_width = w;
    st.glyph_height = h;
  }
  RECT glyph{0, 0, w, h};
  DrawFrameControl(st.glyph_dc, &glyph, type, state);
  // The mask's 0 bits take the destination's text colour, so whatever text
  // colour the item left (white when highlighted) must not decide.
  const COLORREF text = GetTextColor(hdc), back = GetBkColor(hdc);
  if ((state & DFCS_INACTIVE) != 0) {
    // Embossed, as disabled text: a light copy one pixel down and right.
    GlyphInColour(hdc, rect.left + 1, rect.top + 1, w, h, st.glyph_dc, GetSysColor(COLOR_3DHILIGHT));
    // Drawn second, so the grey covers the light copy where they overlap.
    GlyphInColour(hdc, rect.left, rect.top, w, h, st.glyph_dc, GetSysColor(COLOR_GRAYTEXT));
  } else {
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));
    BitBlt(hdc, rect.left, rect.top, w, h, st.glyph_dc, 0, 0, SRCAND);
  }
  SetTextColor(hdc, text);
  SetBkColor(hdc, back);
}

void ImageListDrawIcon(HDC hdc, HIMAGELIST list, int32_t index, int32_t x, int32_t y) {
  ImageList_Draw(list, index, hdc, x, y, ILD_TRANSPARENT);
}

void ImageListDrawIconDisabled(HDC hdc, HIMAGELIST list, int32_t index, int32_t x, int32_t y, int32_t size) {
  // ImageList_GetIcon makes a new icon that the caller owns, hence the DestroyIcon below.
  HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
  DrawStateA(hdc, HBRUSH(), nullptr, icon.value, 0, x, y, size, size, DST_ICON | DSS_DISABLED);
  DestroyIcon(icon);
}

void TileArea(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t src_width,
              int32_t src_height, int32_t offset_x, int32_t offset_y) {
  if (src_width <= 0 || src_height <= 0 || width <= 0 || height <= 0) return;
  // Anchored at the DC's origin, so neighbouring areas continue one pattern.
  int32_t first_col = Mod(offset_x + x, src_width);
  int32_t first_row = Mod(offset_y + y, src_height);
  int32_t right = x + width;
  int32_t bottom = y + height;
  for (int32_t py = y, sy = first_row; py < bottom; py += src_height - sy, sy = 0) {
    int32_t ph = std::min(src_height - sy, bottom - py);
    // The step reads sx before it is reset. With x = 130 and a picture 100 wide, the first piece
    // starts at column 30 and covers 70 pixels up to 200; the next starts at column 0.
    for (int32_t px = x, sx = first_col; px < right; px += src_width - sx, sx = 0) {
      int32_t pw = std::min(src_width - sx, right - px);
      BitBlt(hdc, px, py, pw, ph, src, sx, sy, SRCCOPY);
    }
  }
}

bool IsHighColourDisplay() {
  mAPIAndCallbacksState& st = State();
  if (!st.depth_tested) {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    int bits = GetDeviceCaps(display, BITSPIXEL);
    // A depth of 0 counts as a failed query and is not remembered: this call returns false and the
    // next one asks again.
    if (bits != 0) {
      st.depth_tested = true;
      st.high_colour = bits >= 9;
    }
    DeleteDC(display);
  }
  return st.high_colour;
}

COLORREF TranslateOleColour(OLE_COLOR colour, HPALETTE palette) {
  COLORREF out = 0;
  return OleTranslateColor(colour, palette, &out) == S_OK ? out : CLR_INVALID;
}

void ReleaseGlyphCache() {
  mAPIAndCallbacksState& st = State();
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first. Each handle is tested by itself, so a half-built or already released cache can be
  // passed through here.
  if (st.glyph_dc && st.glyph_replaced) SelectObject(st.glyph_dc, st.glyph_replaced);
  if (st.glyph_bitmap) DeleteObject(st.glyph_bitmap);
  if (st.glyph_dc) DeleteDC(st.glyph_dc);
  st.glyph_dc = HDC();
  st.glyph_bitmap = HBITMAP();
  st.glyph_replaced = HGDIOBJ();
  st.glyph_width = 0;
  st.glyph_height = 0;
}

}  // namespace popupmenu::mAPIAndCallbacks
