// Drawing state, pixels, rectangle fills and bit-block transfers.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/painter.h"

namespace gdi {
namespace {

// Callers take null to mean that the handle names no DC, and return 0 or CLR_INVALID.
DcObject* FindDc(HDC hdc) { return Graphics().Get<DcObject>(hdc.value); }

// A ternary raster operation, evaluated bitwise: bit i of the code is the
// result for pattern = i & 4, source = i & 2, destination = i & 1.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  // Shortcuts for common codes; the loop below would give the same results.
  switch (code) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    default: break;
  }
  // Each set bit of the code adds the positions where p, s and d have that combination. 0x5A has
  // bits 1, 3, 4 and 6, the cases where exactly one of pattern and destination is set, so it
  // yields p ^ d.
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (code & (1 << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

// Compares the result bits for source 1 (2, 3, 6, 7) with their partners for source 0 (0, 1, 4,
// 5); a difference means that the source matters. 0xCC gives 0x33 against 0, so it does; 0xF0
// gives 0x30 on both sides, so it does not.
bool UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }

}  // namespace

int SetBkMode(HDC hdc, int mode) {
  DcObject* dc = FindDc(hdc);
  // An unknown mode changes nothing and returns 0, like a bad handle.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->state.bk_mode, mode);
}

int GetBkMode(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.bk_mode : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  // The top byte is dropped, so a stored colour can't be mistaken for CLR_INVALID.
  return dc ? std::exchange(dc->state.bk_color, color & 0x00FFFFFFu) : CLR_INVALID;
}

COLORREF GetBkColor(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.bk_color : CLR_INVALID;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  return dc ? std::exchange(dc->state.text_color, color & 0x00FFFFFFu) : CLR_INVALID;
}

COLORREF GetTextColor(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.text_color : CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto p = Painter::For(Graphics(), hdc);
  if (!p) return CLR_INVALID;
  int sx = x + p->origin().x;
  int sy = y + p->origin().y;
  const RECT& c = p->clip();
  // The clip is in surface coordinates, hence the origin added above; its right and bottom edges
  // lie outside.
  if (sx < c.left || sy < c.top || sx >= c.right || sy >= c.bottom) return CLR_INVALID;
  return p->surface().GetColor(sx, sy);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto p = Painter::For(Graphics(), hdc);
  if (!p) return CLR_INVALID;
  RECT r = p->ToSurface(RECT{x, y, x + 1, y + 1});
  if (IsEmpty(r)) return CLR_INVALID;
  p->surface().SetColor(r.left, r.top, color);
  // Read back rather than echoed, since a monochrome surface can't hold every colour.
  return p->surface().GetColor(r.left, r.top);
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  // Both sides move, so the width changes by 2 * dx; negative values shrink the rectangle.
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  GraphicsState& ctx = Graphics();
  if (!rect) return 0;
  auto p = Painter::For(ctx, hdc);
  if (!p) return 0;
  // A small value is a system colour index plus one, not an object: 6 means colors[5]. The range
  // is tested before the object lookup.
  if (brush.value >= 1 && brush.value <= static_cast<uint32_t>(kSysColorCount)) {
    p->FillSolid(*rect, ctx.settings().colors[brush.value - 1]);
    return 1;
  }
  BrushObject* b = ctx.Get<BrushObject>(brush.value);
  if (!b) return 0;
  p->FillBrush(*rect, *b);
  return 1;
}

BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, uint32_t rop) {
  GraphicsState& ctx = Graphics();
  auto d = Painter::For(ctx, dest);
  if (!d || cx <= 0 || cy <= 0) return FALSE;
  // The operation code is the third byte: SRCCOPY, 0x00CC0020, gives 0xCC.
  uint8_t code = static_cast<uint8_t>(rop >> 16);
  bool needs_source = UsesSource(code);
  std::optional<Painter> s;
  // The source DC is looked at only if the result depends on it, so a pattern fill may pass a null
  // one.
  if (needs_source) {
    s = Painter::For(ctx, src);
    if (!s) return FALSE;
  }
  Surface& ds = d->surface();
  bool dst_mono = ds.mono();
  const DcState& dst_state = d->state();

  // The pattern is the destination's brush, taken as a solid colour.
  uint32_t pattern = 0;
  // Without a brush the pattern stays 0. For a mono target it is all ones or all zeros, of which
  // only the lowest bit is kept in the end.
  if (auto* brush = ctx.Get<BrushObject>(dst_state.brush.value)) {
    pattern = dst_mono ? (IsLightColor(brush->color) ? 0x00FFFFFFu : 0u) : PixelFromColor(brush->color);
  }

  // Target pixel (tx, ty) reads source pixel (tx + dx, ty + dy); both
  // surfaces' clips limit the rectangle.
  RECT target = d->ToSurface(RECT{x, y, x + cx, y + cy});
  int32_t dx = 0;
  int32_t dy = 0;
  if (s) {
    // With x1 = 10, a source origin of 0, x = 50 and a target origin of 5, dx is 10 - 55 = -45:
    // surface column 55 reads source column 10.
    dx = x1 + s->origin().x - (x + d->origin().x);
    dy = y1 + s->origin().y - (y + d->origin().y);
    // The source's clip, shifted into target coordinates, keeps the loops from reading outside it.
    const RECT& sc = s->clip();
    target = Intersect(target, RECT{sc.left - dx, sc.top - dy, sc.right - dx, sc.bottom - dy});
  }
  // A transfer that is clipped away entirely still succeeds.
  if (IsEmpty(target)) return TRUE;

  // Mono → colour: 0 bits take the destination's text colour, 1 bits its
  // background colour. Colour → mono: the source's background colour gives 1.
  uint32_t mono_zero = PixelFromColor(dst_state.text_color);
  uint32_t mono_one = PixelFromColor(dst_state.bk_color);
  COLORREF src_bk = s ? s->state().bk_color : 0;
  Surface* ss = s ? &s->surface() : nullptr;

  if (!dst_mono && (!ss || !ss->mono())) {
    // Colour to colour, a row at a time; the common operations inline.
    for (int32_t ty = target.top; ty < target.bottom; ++ty) {
      uint32_t* dp = ds.Row(ty) + target.left;
      const uint32_t* sp = ss ? ss->Row(ty + dy) + target.left + dx : nullptr;
      int32_t n = target.right - target.left;
      if (code == 0xCC) {
        // Each branch sets the top byte to 0xFF, because the operation works on whole words and
        // could clear it.
        for (int32_t i = 0; i < n; ++i) dp[i] = sp[i] | 0xFF000000u;
      } else if (code == 0x88) {
        for (int32_t i = 0; i < n; ++i) dp[i] = (sp[i] & dp[i]) | 0xFF000000u;
      } else {
        // sp is null only when the code ignores the source, so the 0 in its place can't affect the
        // result.
        for (int32_t i = 0; i < n; ++i) dp[i] = Rop3(code, pattern, sp ? sp[i] : 0, dp[i]) | 0xFF000000u;
      }
    }
    return TRUE;
  }
  if (!dst_mono && ss && ss->mono()) {
    for (int32_t ty = target.top; ty < target.bottom; ++ty) {
      uint32_t* dp = ds.Row(ty) + target.left;
      // A mono row holds one byte per pixel here, so columns index it directly.
      const uint8_t* bits = ss->MonoRow(ty + dy) + target.left + dx;
      int32_t n = target.right - target.left;
      for (int32_t i = 0; i < n; ++i) {
        uint32_t sw = bits[i] ? mono_one : mono_zero;
        dp[i] = (code == 0x88 ? (sw & dp[i]) : Rop3(code, pattern, sw, dp[i])) | 0xFF000000u;
      }
    }
    return TRUE;
  }
  // Onto a monochrome surface, a pixel at a time.
  for (int32_t ty = target.top; ty < target.bottom; ++ty) {
    for (int32_t tx = target.left; tx < target.right; ++tx) {
      uint32_t sw = 0;
      if (ss) {
        sw = ss->mono() ? ss->Word(tx + dx, ty + dy)
                        : (ColorFromPixel(ss->Word(tx + dx, ty + dy)) == src_bk ? 0x00FFFFFFu : 0u);
      }
      // Rop3's complements fill the upper bits too; the mask leaves the one bit that a mono pixel
      // has.
      ds.SetWord(tx, ty, Rop3(code, pattern, sw, ds.Word(tx, ty)) & 1u);
    }
  }
  return TRUE;
}

}  // namespace gdi
