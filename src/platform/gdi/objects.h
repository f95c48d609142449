// The objects behind the handles. The context's table owns them; a handle
// is only a key into it, so a stale handle finds nothing.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/wintypes.h"

namespace gdi {

struct BitmapObject {
  std::shared_ptr<Surface> surface;
  HDC selected_in;  // a bitmap is selected into at most one DC
};

struct BrushObject {
  enum class Style { kSolid, kPattern };
  Style style = Style::kSolid;
  COLORREF color = 0;
  std::shared_ptr<const Surface> pattern;  // a copy, so the bitmap may go
};

struct FontObject {
  LOGFONTA logfont;
  std::shared_ptr<FontFace> face;
};

// What SaveDC keeps and RestoreDC puts back.
struct DcState {
  HBITMAP bitmap;
  HFONT font;
  HBRUSH brush;
  int bk_mode = OPAQUE;
  COLORREF bk_color = RGB(255, 255, 255);
  COLORREF text_color = RGB(0, 0, 0);
};

struct DcObject {
  enum class Kind { kMemory, kDevice };
  Kind kind = Kind::kMemory;
  DcState state;
  std::vector<DcState> saved;
  // For device DCs (the display, later window DCs): the surface drawn on,
  // where logical 0, 0 lies on it, and the part that may be painted. A
  // display DC has none of its own: it draws on the session's display
  // surface, made when something is first drawn or read there, so that a
  // DC made only to measure text costs no screen-sized surface.
  std::shared_ptr<Surface> device_surface;
  bool display = false;
  POINT origin;
  std::optional<RECT> clip;
};

// An icon or image-list image: colour pixels and an opacity mask (1 = drawn).
struct MaskedImage {
  std::shared_ptr<Surface> color;
  std::vector<uint8_t> mask;
  bool Opaque(int32_t x, int32_t y) const { return mask[static_cast<size_t>(y) * color->width() + x] != 0; }
};

struct IconObject {
  MaskedImage image;
};

struct ImageListObject {
  int32_t cx = 16;
  int32_t cy = 16;
  COLORREF bk_color = CLR_NONE;
  std::vector<MaskedImage> images;
};

// A loaded module with its bitmap resources by identifier.
struct ModuleObject {
  std::string name;
  std::map<uint32_t, std::shared_ptr<const Surface>> bitmaps;
};

using ObjectData = std::variant<DcObject, BitmapObject, BrushObject, FontObject, IconObject,
                                ImageListObject, ModuleObject>;

inline ObjectKind KindOf(const ObjectData& d) { return static_cast<ObjectKind>(d.index()); }

struct GdiObject {
  ObjectData data;
  bool stock = false;   // owned by the system: never deleted, never counted
  int selections = 0;   // DCs it is currently selected into
};

}  // namespace gdi
