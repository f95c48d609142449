// Image lists, icons, DrawStateA and bitmap resources of modules.
#include <functional>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/painter.h"

namespace gdi {
namespace {

constexpr int kMaxImageSide = 256;

// Maps each opaque pixel of the image (scaled to cx × cy, nearest
// neighbour) to a colour, or to nothing to leave the pixel alone.
using PixelRule = std::function<std::optional<COLORREF>(COLORREF color, bool opaque)>;

// Walks the target pixels and samples the source for each, so enlarging leaves no gaps. A cx or cy
// of 0 or less draws nothing and never reaches the division. Plot is given the painter's clip.
void DrawImage(Painter& p, const MaskedImage& img, int x, int y, int cx, int cy, const PixelRule& rule) {
  const Surface& s = *img.color;
  for (int dy = 0; dy < cy; ++dy) {
    // Enlarging 16 rows to 32 maps dy 31 to 31 * 16 / 32 = 15, the last source row, so the index
    // stays inside the image.
    int sy = dy * s.height() / cy;
    for (int dx = 0; dx < cx; ++dx) {
      int sx = dx * s.width() / cx;
      if (auto c = rule(s.GetColor(sx, sy), img.Opaque(sx, sy))) p.Plot(x + dx, y + dy, *c, 255, p.clip());
    }
  }
}

// Copies the cx × cy piece starting at column x0 into an image of its own. The opaque test is
// asked in the coordinates of the whole strip, so a mask as wide as the strip lines up with it.
MaskedImage Slice(const Surface& src, int x0, int cx, int cy, const std::function<bool(int, int)>& opaque) {
  MaskedImage img;
  img.color = std::make_shared<Surface>(cx, cy, Surface::Format::kColor32);
  img.mask.assign(static_cast<size_t>(cx) * cy, 0);
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      COLORREF c = src.GetColor(x0 + x, y);
      // A pixel for which the source reports no colour is stored as black.
      img.color->SetColor(x, y, c == CLR_INVALID ? 0 : c);
      img.mask[static_cast<size_t>(y) * cx + x] = opaque(x0 + x, y) ? 1 : 0;
    }
  }
  return img;
}

// Cuts a strip into images for both add functions and returns the index of the first new one, or
// −1. The checks come before the loop, so a refused call leaves the list unchanged.
int AddImages(HIMAGELIST list, HBITMAP image, const std::function<bool(const Surface&, int, int)>& opaque) {
  GraphicsState& ctx = Graphics();
  auto* il = ctx.Get<ImageListObject>(list.value);
  auto* bm = ctx.Get<BitmapObject>(image.value);
  if (!il || !bm) return -1;
  const Surface& src = *bm->surface;
  // Only whole images count: a strip 40 wide with cx 16 gives 2, and the last 8 columns are
  // dropped. Rows below cy are ignored too.
  int count = src.width() / il->cx;
  if (count < 1 || src.height() < il->cy) return -1;
  int first = static_cast<int>(il->images.size());
  for (int i = 0; i < count; ++i) {
    il->images.push_back(Slice(src, i * il->cx, il->cx, il->cy, [&](int x, int y) { return opaque(src, x, y); }));
  }
  return first;
}

}  // namespace

// The flags and the two size hints are ignored: images are kept as 32-bit colour with a mask
// whatever is asked for, and the list grows as needed.
HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int) {
  GraphicsState& ctx = Graphics();
  if (cx < 1 || cy < 1 || cx > kMaxImageSide || cy > kMaxImageSide) return HIMAGELIST();
  ImageListObject il;
  il.cx = cx;
  il.cy = cy;
  return HIMAGELIST(ctx.Add(std::move(il)));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  GraphicsState& ctx = Graphics();
  // The kind is checked before removal, so a handle of another kind cannot delete its object here.
  if (!ctx.Get<ImageListObject>(list.value)) return FALSE;
  ctx.Remove(list.value);
  return TRUE;
}

// Opacity comes from the first source that applies: the mask bitmap if given, else the image's
// alpha, else every pixel is drawn. A null mask is allowed, but a stale one fails the call.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  GraphicsState& ctx = Graphics();
  std::shared_ptr<Surface> mask_surface;
  if (mask) {
    auto* m = ctx.Get<BitmapObject>(mask.value);
    if (!m) return -1;
    mask_surface = m->surface;
  }
  return AddImages(list, image, [&](const Surface& src, int x, int y) {
    if (mask_surface) return mask_surface->GetColor(x, y) != RGB(255, 255, 255);
    // Alpha is reduced to drawn or not drawn, with no blending: 127 is transparent and 128 is
    // opaque.
    if (src.has_alpha()) return (src.Word(x, y) >> 24) >= 128;
    return true;
  });
}

// Only an exact match with mask_color is transparent; a pixel one step away in any channel is
// drawn.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask_color) {
  return AddImages(list, image, [&](const Surface& src, int x, int y) { return src.GetColor(x, y) != mask_color; });
}

// A stale handle gives 0, just as an empty list does.
int ImageList_GetImageCount(HIMAGELIST list) {
  auto* il = Graphics().Get<ImageListObject>(list.value);
  return il ? static_cast<int>(il->images.size()) : 0;
}

// Returns the previous colour. CLR_NONE is the starting value as well as the answer for a stale
// handle, so the result alone does not tell them apart.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  auto* il = Graphics().Get<ImageListObject>(list.value);
  return il ? std::exchange(il->bk_color, color) : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
  GraphicsState& ctx = Graphics();
  auto* il = ctx.Get<ImageListObject>(list.value);
  if (!il || index < 0 || index >= static_cast<int>(il->images.size())) return FALSE;
  auto p = Painter::For(ctx, hdc);
  if (!p) return FALSE;
  // ILD_NORMAL paints the list's background colour under transparent pixels.
  COLORREF bk = (style & ILD_TRANSPARENT) ? CLR_NONE : il->bk_color;
  const MaskedImage& img = il->images[index];
  DrawImage(*p, img, x, y, il->cx, il->cy, [&](COLORREF c, bool opaque) -> std::optional<COLORREF> {
    if (opaque) return c;
    if (bk != CLR_NONE) return bk;
    return std::nullopt;
  });
  return TRUE;
}

// The Surface is copied explicitly because copying the MaskedImage would only share its pointer.
// The icon therefore outlives the list and needs its own DestroyIcon.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
  GraphicsState& ctx = Graphics();
  auto* il = ctx.Get<ImageListObject>(list.value);
  if (!il || index < 0 || index >= static_cast<int>(il->images.size())) return HICON();
  const MaskedImage& src = il->images[index];
  IconObject icon{MaskedImage{std::make_shared<Surface>(*src.color), src.mask}};
  return HICON(ctx.Add(std::move(icon)));
}

BOOL DestroyIcon(HICON icon) {
  GraphicsState& ctx = Graphics();
  if (!ctx.Get<IconObject>(icon.value)) return FALSE;
  ctx.Remove(icon.value);
  return TRUE;
}

// The icon's handle value travels in data, and the low four bits of flags give the kind of
// drawing. The brush, callback and wdata are not used.
BOOL DrawStateA(HDC hdc, HBRUSH, const void*, intptr_t data, uintptr_t, int x, int y, int cx, int cy, UINT flags) {
  GraphicsState& ctx = Graphics();
  if ((flags & 0xF) != DST_ICON) return FALSE;
  auto* icon = ctx.Get<IconObject>(static_cast<uint32_t>(data));
  if (!icon) return FALSE;
  auto p = Painter::For(ctx, hdc);
  if (!p) return FALSE;
  const MaskedImage& img = icon->image;
  if (cx <= 0) cx = img.color->width();
  if (cy <= 0) cy = img.color->height();
  if (!(flags & DSS_DISABLED)) {
    DrawImage(*p, img, x, y, cx, cy, [](COLORREF c, bool opaque) -> std::optional<COLORREF> {
      if (opaque) return c;
      return std::nullopt;
    });
    return TRUE;
  }
  // Embossed: the shape is every drawn pixel that is not white (as the image
  // would fall onto a white monochrome bitmap), once in the highlight colour
  // one pixel right and down, then in the shadow colour in place.
  const auto& colors = ctx.settings().colors;
  // The ink is captured by value because the returned rule runs after this call's parameter is
  // gone.
  auto shape_in = [](COLORREF ink) {
    return [ink](COLORREF c, bool opaque) -> std::optional<COLORREF> {
      if (opaque && c != RGB(255, 255, 255)) return ink;
      return std::nullopt;
    };
  };
  // The order matters: the shadow pass covers the highlight where they overlap. A lone pixel at 3,
  // 3 leaves highlight at 4, 4 and shadow at 3, 3.
  DrawImage(*p, img, x + 1, y + 1, cx, cy, shape_in(colors[COLOR_3DHILIGHT]));
  DrawImage(*p, img, x, y, cx, cy, shape_in(colors[COLOR_3DSHADOW]));
  return TRUE;
}

HINSTANCE CreateModule(std::string name) {
  ModuleObject module;
  module.name = std::move(name);
  return HINSTANCE(Graphics().Add(std::move(module), true));
}

BOOL AddBitmapResource(HINSTANCE module, uint32_t resource_id, HBITMAP bitmap) {
  GraphicsState& ctx = Graphics();
  auto* m = ctx.Get<ModuleObject>(module.value);
  auto* bm = ctx.Get<BitmapObject>(bitmap.value);
  if (!m || !bm) return FALSE;
  // The module keeps a copy, so the caller may redraw or delete the bitmap afterwards. Adding the
  // same identifier again replaces the earlier picture.
  m->bitmaps[resource_id] = std::make_shared<const Surface>(*bm->surface);
  return TRUE;
}

// A cx or cy of 0 takes that side from the resource, each independently; negative sizes and types
// other than bitmaps are refused. The result is 32-bit colour and belongs to the caller.
HGDIOBJ LoadImageA(HINSTANCE module, uint32_t resource_id, UINT type, int cx, int cy, UINT flags) {
  GraphicsState& ctx = Graphics();
  auto* m = ctx.Get<ModuleObject>(module.value);
  if (!m || type != IMAGE_BITMAP || cx < 0 || cy < 0) return HGDIOBJ();
  auto it = m->bitmaps.find(resource_id);
  if (it == m->bitmaps.end()) return HGDIOBJ();
  const Surface& src = *it->second;
  int w = cx ? cx : src.width();
  int h = cy ? cy : src.height();
  // Caps the result at 2^26 pixels, so 8192 × 8192 just passes. The 64-bit product keeps huge
  // sizes from wrapping round to a small number.
  if (int64_t{w} * h > (int64_t{1} << 26)) return HGDIOBJ();
  auto out = std::make_shared<Surface>(w, h, Surface::Format::kColor32);
  const auto& colors = ctx.settings().colors;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      COLORREF c = src.GetColor(x * src.width() / w, y * src.height() / h);
      if (flags & LR_LOADMAP3DCOLORS) {
        // Only these exact greys are mapped. The else chain maps a pixel once, so a shadow colour
        // that happens to be RGB(192, 192, 192) is not turned into the face colour next.
        if (c == RGB(128, 128, 128)) c = colors[COLOR_3DSHADOW];
        else if (c == RGB(192, 192, 192)) c = colors[COLOR_3DFACE];
        else if (c == RGB(223, 223, 223)) c = colors[COLOR_3DLIGHT];
      }
      out->SetColor(x, y, c);
    }
  }
  return HBITMAP(ctx.Add(BitmapObject{std::move(out), HDC()}));
}

}  // namespace gdi
