// Three-dimensional edges and the menu glyphs of DrawFrameControl.
#include "platform/gdi/gdi.h"
#include "platform/gdi/painter.h"

namespace gdi {
namespace {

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
  const char* rows[7];
};

constexpr GlyphMask kCheck{7, 7, {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."}};
constexpr GlyphMask kBullet{6, 6, {"..##..", ".####.", "######", "######", ".####.", "..##..", ""}};
constexpr GlyphMask kArrow{4, 7, {"#...", "##..", "###.", "####", "###.", "##..", "#..."}};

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

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
  GraphicsState& ctx = Graphics();
  if (!rect || type != DFC_MENU) return FALSE;
  auto p = Painter::For(ctx, hdc);
  if (!p) return FALSE;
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
  int32_t x0 = r.left + (w - glyph->width * scale) / 2;
  int32_t y0 = r.top + (h - glyph->height * scale) / 2;
  RECT limit = p->ToSurface(r);
  for (int gy = 0; gy < glyph->height; ++gy) {
    for (int gx = 0; gx < glyph->width; ++gx) {
      if (glyph->rows[gy][gx] != '#') continue;
      for (int32_t sy = 0; sy < scale; ++sy) {
        for (int32_t sx = 0; sx < scale; ++sx) {
          p->Plot(x0 + gx * scale + sx, y0 + gy * scale + sy, RGB(0, 0, 0), 255, limit);
        }
      }
    }
  }
  return TRUE;
}

}  // namespace gdi
