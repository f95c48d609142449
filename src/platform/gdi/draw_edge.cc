// Three-dimensional edges and the glyphs of DrawFrameControl.
#include "platform/gdi/gdi.h"
#include "platform/gdi/painter.h"

namespace gdi {
namespace {

// Holds indices of system colours, not colours; DrawEdge looks them up in the current scheme when
// it draws.
struct EdgeColors {
  int top_left;
  int bottom_right;
};

// One ring of lines along the chosen sides: top and left first, so the
// bottom and right lines own the top-right and bottom-left corners.
void Ring(Painter& p, const RECT& r, UINT sides, COLORREF tl, COLORREF br) {
  if (sides & BF_TOP) p.FillSolid(RECT{r.left, r.top, r.right, r.top + 1}, tl);
  if (sides & BF_LEFT) p.FillSolid(RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
  if (sides & BF_BOTTOM) p.FillSolid(RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
  if (sides & BF_RIGHT) p.FillSolid(RECT{r.right - 1, r.top, r.right, r.bottom}, br);
}

// Moves in only the sides that were drawn, so a second ring lies right inside the first and an
// open side stays where it was. With BF_TOP alone, {0, 0, 10, 10} becomes {0, 1, 10, 10}.
void Deflate(RECT& r, UINT sides) {
  if (sides & BF_LEFT) ++r.left;
  if (sides & BF_TOP) ++r.top;
  if (sides & BF_RIGHT) --r.right;
  if (sides & BF_BOTTOM) --r.bottom;
}

// Menu glyphs as masks, '#' drawn black.
struct GlyphMask {
  int width;
  int height;
  // DrawMask reads as many rows and columns as the two sizes say without checking lengths, so each
  // used row needs the full width; rows beyond the height stay empty.
  const char* rows[7];
};

constexpr GlyphMask kCheck{7, 7, {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."}};
constexpr GlyphMask kBullet{6, 6, {"..##..", ".####.", "######", "######", ".####.", "..##..", ""}};
constexpr GlyphMask kArrow{4, 7, {"#...", "##..", "###.", "####", "###.", "##..", "#..."}};
constexpr GlyphMask kCross{8, 7, {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"}};
constexpr GlyphMask kScrollUp{7, 4, {"...#...", "..###..", ".#####.", "#######", "", "", ""}};
constexpr GlyphMask kScrollDown{7, 4, {"#######", ".#####.", "..###..", "...#...", "", "", ""}};

// A mask's pixels in one colour, its top-left at (x, y), scaled.
void DrawMask(Painter& p, const GlyphMask& glyph, int32_t x, int32_t y, int32_t scale, COLORREF color,
              const RECT& limit) {
  for (int gy = 0; gy < glyph.height; ++gy) {
    for (int gx = 0; gx < glyph.width; ++gx) {
      if (glyph.rows[gy][gx] != '#') continue;
      for (int32_t sy = 0; sy < scale; ++sy)
        for (int32_t sx = 0; sx < scale; ++sx) p.Plot(x + gx * scale + sx, y + gy * scale + sy, color, 255, limit);
    }
  }
}

BOOL DrawCheckBox(HDC hdc, Painter& p, RECT r, UINT state) {
  const auto& colors = Graphics().settings().colors;
  // The rectangle is a copy, so BF_ADJUST shrinks it only for this function. Two rings take 2
  // pixels off each side: a 13 × 13 box leaves 9 × 9 from (2, 2), and the 7 × 7 tick starts at (3,
  // 3).
  DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // A three-state box is greyed only when it is also checked; unchecked it looks like an empty
  // plain box. DFCS_PUSHED changes the fill below but not the tick's colour.
  const bool greyed = (state & 0x1F) == DFCS_BUTTON3STATE && (state & DFCS_CHECKED);
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  p.FillSolid(r, colors[greyed || inactive || (state & DFCS_PUSHED) ? COLOR_3DFACE : COLOR_WINDOW]);
  if (!(state & DFCS_CHECKED)) return TRUE;
  const int32_t x = r.left + (r.right - r.left - kCheck.width) / 2;
  const int32_t y = r.top + (r.bottom - r.top - kCheck.height) / 2;
  DrawMask(p, kCheck, x, y, 1, colors[greyed || inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT], p.ToSurface(r));
  return TRUE;
}

// A raised button (sunken when DFCS_PUSHED) with its glyph in the middle.
BOOL DrawGlyphButton(HDC hdc, Painter& p, RECT r, UINT state, const GlyphMask& glyph) {
  const auto& colors = Graphics().settings().colors;
  const bool pushed = (state & DFCS_PUSHED) != 0;
  // The face goes down first because the edge is drawn over its border. DrawEdge gets no
  // BF_ADJUST, so the glyph is centred in the whole rectangle: an 8 × 7 cross in 16 × 14 starts at
  // (4, 3), or at (5, 4) when pushed.
  p.FillSolid(r, colors[COLOR_3DFACE]);
  RECT edge = r;
  DrawEdge(hdc, &edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  const int32_t x = r.left + (r.right - r.left - glyph.width) / 2 + (pushed ? 1 : 0);
  const int32_t y = r.top + (r.bottom - r.top - glyph.height) / 2 + (pushed ? 1 : 0);
  DrawMask(p, glyph, x, y, 1, colors[state & DFCS_INACTIVE ? COLOR_GRAYTEXT : COLOR_BTNTEXT], p.ToSurface(r));
  return TRUE;
}

}  // namespace

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
  GraphicsState& ctx = Graphics();
  if (!rect) return FALSE;
  auto p = Painter::For(ctx, hdc);
  if (!p) return FALSE;
  const auto& colors = ctx.settings().colors;
  auto color = [&](int index) { return colors[index]; };
  UINT sides = flags & BF_RECT;
  RECT r = *rect;
  UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  UINT inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
  // The outer ring comes first and shrinks the rectangle, which places the inner ring inside it;
  // without an outer bit the inner ring sits on the border itself. If both bits of a pair are set,
  // raised wins.
  if (outer) {
    EdgeColors c = (outer & BDR_RAISEDOUTER) ? EdgeColors{COLOR_3DLIGHT, COLOR_3DDKSHADOW}
                                             : EdgeColors{COLOR_3DSHADOW, COLOR_3DHILIGHT};
    Ring(*p, r, sides, color(c.top_left), color(c.bottom_right));
    Deflate(r, sides);
  }
  if (inner) {
    EdgeColors c = (inner & BDR_RAISEDINNER) ? EdgeColors{COLOR_3DHILIGHT, COLOR_3DSHADOW}
                                             : EdgeColors{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    Ring(*p, r, sides, color(c.top_left), color(c.bottom_right));
    Deflate(r, sides);
  }
  if (flags & BF_MIDDLE) p->FillSolid(r, color(COLOR_3DFACE));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

// Picks a drawing routine by type and kind, and returns FALSE without drawing for a combination it
// does not know, a null rectangle or a DC that gives no painter. Menu glyphs are drawn here, the
// others by the two helpers above.
BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
  GraphicsState& ctx = Graphics();
  if (!rect) return FALSE;
  auto p = Painter::For(ctx, hdc);
  if (!p) return FALSE;
  if (type == DFC_BUTTON) {
    const UINT kind = state & 0x1F;
    return kind == DFCS_BUTTONCHECK || kind == DFCS_BUTTON3STATE ? DrawCheckBox(hdc, *p, *rect, state) : FALSE;
  }
  if (type == DFC_CAPTION)
    return (state & 0xFF) == DFCS_CAPTIONCLOSE ? DrawGlyphButton(hdc, *p, *rect, state, kCross) : FALSE;
  if (type == DFC_SCROLL) {
    if ((state & 0xFF) == DFCS_SCROLLUP) return DrawGlyphButton(hdc, *p, *rect, state, kScrollUp);
    return (state & 0xFF) == DFCS_SCROLLDOWN ? DrawGlyphButton(hdc, *p, *rect, state, kScrollDown) : FALSE;
  }
  if (type != DFC_MENU) return FALSE;
  const GlyphMask* glyph = nullptr;
  switch (state & 0xFF) {
    case DFCS_MENUCHECK: glyph = &kCheck; break;
    case DFCS_MENUBULLET: glyph = &kBullet; break;
    case DFCS_MENUARROW: glyph = &kArrow; break;
    default: return FALSE;
  }
  const RECT& r = *rect;
  int32_t w = r.right - r.left;
  int32_t h = r.bottom - r.top;
  p->FillSolid(r, RGB(255, 255, 255));
  // The glyph grows in whole pixels with the rectangle and stays centred.
  int32_t scale = std::max(1, std::min(w, h) / 14);
  // A 28 × 28 rectangle gives scale 2, so the 7-pixel check is 14 wide and starts 7 pixels in;
  // while the shorter side is below 28 the scale stays 1.
  int32_t x0 = r.left + (w - glyph->width * scale) / 2;
  int32_t y0 = r.top + (h - glyph->height * scale) / 2;
  DrawMask(*p, *glyph, x0, y0, scale, RGB(0, 0, 0), p->ToSurface(r));
  return TRUE;
}

}  // namespace gdi
