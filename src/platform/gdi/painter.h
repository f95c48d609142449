// The middle level: a device context resolved to the surface it paints,
// with its origin and clip, and the painting operations in logical
// coordinates. Built per call from a DC handle; null when the handle is
// stale or the DC has nothing to paint on.
#pragma once

#include <optional>
#include <string_view>

#include "platform/gdi/context.h"

namespace gdi {

class Painter {
 public:
  static std::optional<Painter> For(GraphicsState& ctx, HDC hdc);

  DcObject& dc() { return *dc_; }
  Surface& surface();
  const DcState& state() const { return dc_->state; }
  FontObject& font() { return *font_; }

  // Logical rectangle → surface rectangle, clipped.
  RECT ToSurface(const RECT& logical) const;
  POINT origin() const { return origin_; }
  const RECT& clip() const { return clip_; }

  void FillSolid(const RECT& logical, COLORREF color);
  void FillBrush(const RECT& logical, const BrushObject& brush);
  // One pixel with coverage, logical coordinates, limited to `limit` (surface).
  void Plot(int32_t x, int32_t y, COLORREF color, uint8_t coverage, const RECT& limit);

  // Width of a line of text in the selected font.
  int32_t TextWidth(std::u16string_view text);
  // Draws one line with its top-left at x, y (logical); the characters whose
  // index `underline` marks get an underline. Background per the DC's mode.
  void DrawLine(int32_t x, int32_t y, std::u16string_view text, const std::vector<bool>& underline,
                const RECT& limit);

 private:
  Painter(GraphicsState& ctx, DcObject* dc, Surface* surface, FontObject* font, POINT origin, RECT clip)
      : ctx_(&ctx), dc_(dc), surface_(surface), font_(font), origin_(origin), clip_(clip) {}
  GraphicsState* ctx_;
  DcObject* dc_;
  Surface* surface_;  // null for a display DC until first used
  FontObject* font_;
  POINT origin_;
  RECT clip_;
};

// A surface a handle refers to: a bitmap's, or the one a DC draws on.
std::shared_ptr<Surface> SurfaceFor(GraphicsState& ctx, HDC hdc);

}  // namespace gdi
