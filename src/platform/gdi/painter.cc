/*
 * Resolves a device context handle to pixels and paints on them in logical coordinates. For
 * gathers surface, font, origin and clip once, and drawing calls then add the origin and cut to a
 * rectangle before touching the surface. Text and background colours are read from the DC's state
 * at each call, so a change there shows in the next drawing, while origin and clip stay as they
 * were when the painter was built.
 */
#include "platform/gdi/painter.h"

#include <algorithm>

namespace gdi {

std::shared_ptr<Surface> SurfaceFor(GraphicsState& ctx, HDC hdc) {
  DcObject* dc = ctx.Get<DcObject>(hdc.value);
  if (!dc) return nullptr;
  // A device DC paints on the one shared display surface or on a surface of its own; other kinds
  // paint on their selected bitmap.
  if (dc->kind == DcObject::Kind::kDevice) return dc->display ? ctx.DisplaySurface() : dc->device_surface;
  BitmapObject* bm = ctx.Get<BitmapObject>(dc->state.bitmap.value);
  return bm ? bm->surface : nullptr;
}

std::optional<Painter> Painter::For(GraphicsState& ctx, HDC hdc) {
  DcObject* dc = ctx.Get<DcObject>(hdc.value);
  if (!dc) return std::nullopt;
  // A display DC's surface is made when the painter first paints or reads.
  std::shared_ptr<Surface> surface = dc->display ? nullptr : SurfaceFor(ctx, hdc);
  if (!surface && !dc->display) return std::nullopt;
  FontObject* font = ctx.Get<FontObject>(dc->state.font.value);
  if (!font) font = ctx.Get<FontObject>(ctx.stock_font().value);
  RECT clip = surface ? surface->Bounds() : ctx.DisplayBounds();
  // The DC's clip is intersected without adding the origin, so it is held in surface coordinates.
  if (dc->clip) clip = Intersect(clip, *dc->clip);
  POINT origin = dc->kind == DcObject::Kind::kDevice ? dc->origin : POINT{};
  // The surface outlives the painter: the table (or the state, for the
  // display's) holds it for the call.
  return Painter(ctx, dc, surface.get(), font, origin, clip);
}

Surface& Painter::surface() {
  // Only a display DC gets here with a null pointer, since For refuses other DCs that have no
  // surface.
  if (!surface_) surface_ = ctx_->DisplaySurface().get();
  return *surface_;
}

// With origin 100, 40 and a clip ending at x = 120, the logical rectangle 0, 0, 50, 20 becomes
// 100, 40, 150, 60 and is cut to 100, 40, 120, 60.
RECT Painter::ToSurface(const RECT& r) const {
  RECT s{r.left + origin_.x, r.top + origin_.y, r.right + origin_.x, r.bottom + origin_.y};
  return Intersect(s, clip_);
}

void Painter::FillSolid(const RECT& logical, COLORREF color) { surface().Fill(ToSurface(logical), color); }

void Painter::FillBrush(const RECT& logical, const BrushObject& brush) {
  if (brush.style == BrushObject::Style::kSolid || !brush.pattern) {
    FillSolid(logical, brush.color);
    return;
  }
  // Patterns are anchored at the DC's own 0, 0 (the brush origin), which
  // for a window's DC lies inside the screen.
  const Surface& pat = *brush.pattern;
  RECT r = ToSurface(logical);
  Surface& target = surface();
  // The remainder in C++ takes the sign of v, so m is added to bring it into 0..m-1: for v = -3
  // and m = 8, -3 becomes 5.
  auto wrap = [](int32_t v, int32_t m) { return ((v % m) + m) % m; };
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) {
      COLORREF c = pat.GetColor(wrap(x - origin_.x, pat.width()), wrap(y - origin_.y, pat.height()));
      // A monochrome pattern carries no colours of its own: black pixels take the text colour,
      // white ones the background colour.
      if (pat.mono()) c = c == RGB(0, 0, 0) ? dc_->state.text_color : dc_->state.bk_color;
      target.SetColor(x, y, c);
    }
  }
}

// Only limit bounds the pixel, not clip_, so a limit reaching past the clip would let paint
// through there.
void Painter::Plot(int32_t x, int32_t y, COLORREF color, uint8_t coverage, const RECT& limit) {
  int32_t sx = x + origin_.x;
  int32_t sy = y + origin_.y;
  if (sx < limit.left || sy < limit.top || sx >= limit.right || sy >= limit.bottom) return;
  surface().Blend(sx, sy, color, coverage);
}

int32_t Painter::TextWidth(std::u16string_view text) {
  int32_t w = 0;
  for (char16_t c : text) w += font_->face->Glyph(c).advance;
  return w;
}

void Painter::DrawLine(int32_t x, int32_t y, std::u16string_view text, const std::vector<bool>& underline,
                       const RECT& limit) {
  FontFace& face = *font_->face;
  const DcState& st = dc_->state;
  int32_t width = TextWidth(text);
  if (st.bk_mode == OPAQUE) {
    // Filled before the glyphs, which are blended over it.
    RECT box = ToSurface(RECT{x, y, x + width, y + face.height()});
    surface().Fill(Intersect(box, limit), st.bk_color);
  }
  int32_t baseline = y + face.ascent();
  int32_t pen = x;
  bool all_underlined = font_->logfont.lfUnderline != 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const GlyphImage& g = face.Glyph(text[i]);
    for (int32_t gy = 0; gy < g.rows; ++gy) {
      for (int32_t gx = 0; gx < g.width; ++gx) {
        uint8_t a = g.coverage[static_cast<size_t>(gy) * g.width + gx];
        if (a) Plot(pen + g.left + gx, baseline - g.top + gy, st.text_color, a, limit);
      }
    }
    // The underline vector may be shorter than the text; characters past its end count as
    // unmarked.
    if (all_underlined || (i < underline.size() && underline[i])) {
      for (int32_t t = 0; t < face.underline_thickness(); ++t) {
        for (int32_t ux = pen; ux < pen + g.advance; ++ux) Plot(ux, baseline + t, st.text_color, 255, limit);
      }
    }
    pen += g.advance;
  }
}

}  // namespace gdi
