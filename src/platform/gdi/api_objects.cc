// Device contexts and the objects selected into them.
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/painter.h"

namespace gdi {
namespace {

// Tested as an inclusive limit on width times height, so 8192 × 8192, exactly 2^26, still passes.
constexpr int64_t kMaxPixels = int64_t{1} << 26;  // 64 M pixels: larger requests fail

// The product is taken in 64 bits: 100000 × 100000 is 10^10, which would overflow an int before it
// could be compared. Passing this test also keeps the int arithmetic on row sizes in range, since
// width × 4 is at most 2^28.
bool ValidSize(int cx, int cy) { return cx > 0 && cy > 0 && int64_t{cx} * cy <= kMaxPixels; }

// The default DcObject is already of the memory kind. The stock handles are stored directly,
// without going through Select, so their selection counts are not raised; that does no harm
// because DeleteObject looks at the stock flag before the count.
HDC NewMemoryDc(GraphicsState& ctx) {
  DcObject dc;
  dc.state.bitmap = ctx.stock_bitmap();
  dc.state.font = ctx.stock_font();
  dc.state.brush = ctx.stock_brush();
  return HDC(ctx.Add(std::move(dc)));
}

// A handle that finds nothing is ignored. Device DCs rely on this: their bitmap handle stays null,
// and the table's handles start at 0x100.
void AdjustSelections(GraphicsState& ctx, uint32_t handle, int delta) {
  if (GdiObject* o = ctx.Find(handle)) o->selections += delta;
}

// Makes `object` the DC's current one of its kind; returns the previous.
HGDIOBJ Select(GraphicsState& ctx, HDC hdc, DcObject& dc, HGDIOBJ object) {
  // A null result means refusal, and every refusal leaves before the DC or a count has been
  // changed.
  GdiObject* obj = ctx.Find(object.value);
  if (!obj) return HGDIOBJ();
  HGDIOBJ previous;
  switch (KindOf(obj->data)) {
    case ObjectKind::kBitmap: {
      if (dc.kind != DcObject::Kind::kMemory) return HGDIOBJ();
      auto& bm = std::get<BitmapObject>(obj->data);
      // Selecting the current bitmap again changes nothing and returns its own handle, so the
      // caller still sees success.
      if (dc.state.bitmap == HBITMAP(object)) return object;
      // A bitmap belongs to one memory DC at a time. The stock bitmap is exempt, because every new
      // memory DC starts with it.
      if (bm.selected_in && bm.selected_in != hdc && !obj->stock) return HGDIOBJ();
      previous = dc.state.bitmap;
      if (auto* old = ctx.Get<BitmapObject>(previous.value)) old->selected_in = HDC();
      // The stock bitmap never records an owner, since many DCs hold it at once.
      bm.selected_in = obj->stock ? HDC() : hdc;
      dc.state.bitmap = HBITMAP(object);
      break;
    }
    case ObjectKind::kFont:
      previous = dc.state.font;
      dc.state.font = HFONT(object);
      break;
    case ObjectKind::kBrush:
      previous = dc.state.brush;
      dc.state.brush = HBRUSH(object);
      break;
    default:
      return HGDIOBJ();
  }
  // For a font or brush that is already current, `previous` is the same object, so the two
  // adjustments cancel out.
  obj->selections += 1;
  AdjustSelections(ctx, previous.value, -1);
  return previous;
}

// Gives up only the current selections. Saved levels hold bare handles that were never counted, so
// they need no release.
void ReleaseSelections(GraphicsState& ctx, DcObject& dc) {
  if (auto* bm = ctx.Get<BitmapObject>(dc.state.bitmap.value)) bm->selected_in = HDC();
  AdjustSelections(ctx, dc.state.bitmap.value, -1);
  AdjustSelections(ctx, dc.state.font.value, -1);
  AdjustSelections(ctx, dc.state.brush.value, -1);
}

}  // namespace

// The reference DC is only checked for validity; null is accepted, and the new DC is the same
// whichever reference is given.
HDC CreateCompatibleDC(HDC hdc) {
  GraphicsState& ctx = Graphics();
  if (hdc && !ctx.Get<DcObject>(hdc.value)) return HDC();
  return NewMemoryDc(ctx);
}

// The name must match "DISPLAY" exactly, including case; the other three arguments are ignored.
HDC CreateDCA(const char* driver, const char*, const char*, const void*) {
  GraphicsState& ctx = Graphics();
  if (!driver || std::strcmp(driver, "DISPLAY") != 0) return HDC();
  DcObject dc;
  dc.kind = DcObject::Kind::kDevice;
  dc.display = true;
  dc.state.font = ctx.stock_font();
  dc.state.brush = ctx.stock_brush();
  return HDC(ctx.Add(std::move(dc)));
}

// The DC shares ownership of the surface, so the surface stays alive at least as long as the DC
// does.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip) {
  GraphicsState& ctx = Graphics();
  if (!surface) return HDC();
  DcObject dc;
  dc.kind = DcObject::Kind::kDevice;
  dc.device_surface = std::move(surface);
  dc.origin = origin;
  dc.clip = clip;
  dc.state.font = ctx.stock_font();
  dc.state.brush = ctx.stock_brush();
  return HDC(ctx.Add(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
  GraphicsState& ctx = Graphics();
  DcObject* dc = ctx.Get<DcObject>(hdc.value);
  if (!dc) return FALSE;
  // Must come before Remove, which destroys the DcObject that holds the handles to release.
  ReleaseSelections(ctx, *dc);
  ctx.Remove(hdc.value);
  return TRUE;
}

// Returns the new depth, which is also the 1-based level RestoreDC accepts; 0 means failure. The
// saved copy does not count as a selection, so an object named only there can still be deleted.
int SaveDC(HDC hdc) {
  GraphicsState& ctx = Graphics();
  DcObject* dc = ctx.Get<DcObject>(hdc.value);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  GraphicsState& ctx = Graphics();
  DcObject* dc = ctx.Get<DcObject>(hdc.value);
  if (!dc) return FALSE;
  int levels = static_cast<int>(dc->saved.size());
  // A negative value counts back from the newest level: with 2 saved, -1 gives 2 - 1 + 1 = 2 and
  // -2 gives 1, while -3 gives 0 and is refused below.
  int level = saved < 0 ? levels + saved + 1 : saved;  // 1-based
  if (saved == 0 || level < 1 || level > levels) return FALSE;
  // Copied out first, because the resize drops this level together with all those above it.
  DcState target = dc->saved[level - 1];
  dc->saved.resize(level - 1);
  // Put back each object that still exists; a bitmap that moved to another
  // DC meanwhile gives way to the stock one.
  auto reselect = [&](HGDIOBJ obj, HGDIOBJ fallback) {
    if (!Select(ctx, hdc, *dc, obj)) Select(ctx, hdc, *dc, fallback);
  };
  // Handles go back through Select, not by assigning the state, so that selection counts and the
  // bitmap's owner stay right. Device DCs have no bitmap to restore.
  if (dc->kind == DcObject::Kind::kMemory) reselect(target.bitmap, ctx.stock_bitmap());
  reselect(target.font, ctx.stock_font());
  reselect(target.brush, ctx.stock_brush());
  dc->state.bk_mode = target.bk_mode;
  dc->state.bk_color = target.bk_color;
  dc->state.text_color = target.text_color;
  return TRUE;
}

// The DC only has to exist: memory DCs report the screen's values too. An unknown index gives 0,
// the same as a bad handle.
int GetDeviceCaps(HDC hdc, int index) {
  GraphicsState& ctx = Graphics();
  if (!ctx.Get<DcObject>(hdc.value)) return 0;
  const session::Screen& s = ctx.screen();
  switch (index) {
    case BITSPIXEL: return s.bits_per_pixel;
    case PLANES: return 1;
    case HORZRES: return s.width;
    case VERTRES: return s.height;
    case LOGPIXELSX:
    case LOGPIXELSY: return s.logical_dpi;
    default: return 0;
  }
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  GraphicsState& ctx = Graphics();
  DcObject* dc = ctx.Get<DcObject>(hdc.value);
  if (!dc || !ValidSize(cx, cy)) return HBITMAP();
  Surface::Format format = Surface::Format::kColor32;
  if (dc->kind == DcObject::Kind::kMemory) {
    // Follows the bitmap selected at this moment, so a memory DC that holds a 32-bit bitmap yields
    // 32-bit ones.
    if (auto* bm = ctx.Get<BitmapObject>(dc->state.bitmap.value)) format = bm->surface->format();
  }
  return HBITMAP(ctx.Add(BitmapObject{std::make_shared<Surface>(cx, cy, format), HDC()}));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  GraphicsState& ctx = Graphics();
  if (!ValidSize(width, height) || planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32)) return HBITMAP();
  bool mono = bits_per_pixel == 1;
  auto surface = std::make_shared<Surface>(width, height, mono ? Surface::Format::kMono1 : Surface::Format::kColor32);
  if (bits) {
    const auto* bytes = static_cast<const uint8_t*>(bits);
    // Monochrome rows round up to whole 16-bit words: width 3 takes 18 / 16 × 2 = 2 bytes, width
    // 17 takes 32 / 16 × 2 = 4.
    size_t stride = mono ? static_cast<size_t>((width + 15) / 16) * 2 : static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = bytes + stride * y;
      for (int x = 0; x < width; ++x) {
        if (mono) {
          // Pixel 0 is the top bit of its byte; x = 9 reads byte 1 shifted right by 6.
          surface->SetWord(x, y, (row[x / 8] >> (7 - x % 8)) & 1u);
        } else {
          uint32_t w;
          // Copied bytewise because the caller's buffer need not be aligned for 32-bit reads.
          std::memcpy(&w, row + 4 * x, 4);
          surface->SetWord(x, y, w);
        }
      }
    }
  }
  return HBITMAP(ctx.Add(BitmapObject{std::move(surface), HDC()}));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GraphicsState& ctx = Graphics();
  // Only the three colour bytes are kept; the top byte of a COLORREF is dropped.
  return HBRUSH(ctx.Add(BrushObject{BrushObject::Style::kSolid, color & 0x00FFFFFFu, nullptr}));
}

// The brush does not count as a selection of the bitmap, so it never holds up DeleteObject.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  GraphicsState& ctx = Graphics();
  BitmapObject* bm = ctx.Get<BitmapObject>(bitmap.value);
  if (!bm) return HBRUSH();
  return HBRUSH(ctx.Add(BrushObject{BrushObject::Style::kPattern, 0, std::make_shared<const Surface>(*bm->surface)}));
}

HFONT CreateFontIndirectA(const LOGFONTA* logfont) {
  GraphicsState& ctx = Graphics();
  if (!logfont) return HFONT();
  std::string error;
  std::shared_ptr<FontFace> face = ctx.fonts().Resolve(*logfont, &error);
  // Stored on success as well, so that an earlier failure's message does not linger. A null
  // logfont returns before this and leaves the old message in place.
  ctx.set_last_font_error(error);
  if (!face) return HFONT();
  return HFONT(ctx.Add(FontObject{*logfont, std::move(face)}));
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
  GraphicsState& ctx = Graphics();
  GdiObject* obj = ctx.Find(object.value);
  if (!obj) return 0;
  // A null buffer asks for the record's size and ignores `size`. A buffer that is too small gets 0
  // and is left untouched; a larger one has only the record's bytes written.
  auto deliver = [&](const auto& record) -> int {
    constexpr int n = static_cast<int>(sizeof record);
    if (!buffer) return n;
    if (size < n) return 0;
    std::memcpy(buffer, &record, n);
    return n;
  };
  if (auto* bm = std::get_if<BitmapObject>(&obj->data)) {
    const Surface& s = *bm->surface;
    BITMAP info;
    info.bmWidth = s.width();
    info.bmHeight = s.height();
    info.bmPlanes = 1;
    info.bmBitsPixel = s.mono() ? 1 : 32;
    // The same row padding that CreateBitmap expects of its input.
    info.bmWidthBytes = s.mono() ? (s.width() + 15) / 16 * 2 : s.width() * 4;
    return deliver(info);
  }
  if (auto* font = std::get_if<FontObject>(&obj->data)) return deliver(font->logfont);
  if (auto* brush = std::get_if<BrushObject>(&obj->data)) {
    LOGBRUSH info;
    info.lbStyle = brush->style == BrushObject::Style::kSolid ? 0 : 3;  // BS_SOLID, BS_PATTERN
    info.lbColor = brush->color;
    return deliver(info);
  }
  return 0;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  GraphicsState& ctx = Graphics();
  DcObject* dc = ctx.Get<DcObject>(hdc.value);
  if (!dc) return HGDIOBJ();
  return Select(ctx, hdc, *dc, object);
}

BOOL DeleteObject(HGDIOBJ object) {
  GraphicsState& ctx = Graphics();
  GdiObject* obj = ctx.Find(object.value);
  if (!obj) return FALSE;
  ObjectKind kind = KindOf(obj->data);
  // DCs, icons, image lists and modules share the table but are refused here; a DC has to go
  // through DeleteDC, which releases its selections.
  if (kind != ObjectKind::kBitmap && kind != ObjectKind::kBrush && kind != ObjectKind::kFont) return FALSE;
  if (obj->stock) return TRUE;  // the system's own objects are never deleted
  if (obj->selections > 0) return FALSE;
  ctx.Remove(object.value);
  return TRUE;
}

std::shared_ptr<Surface> SurfaceOf(HDC hdc) { return SurfaceFor(Graphics(), hdc); }

// The result shares the bitmap's pixels, and it keeps them alive even after the bitmap is deleted.
std::shared_ptr<Surface> SurfaceOf(HBITMAP bitmap) {
  BitmapObject* bm = Graphics().Get<BitmapObject>(bitmap.value);
  return bm ? bm->surface : nullptr;
}

}  // namespace gdi
