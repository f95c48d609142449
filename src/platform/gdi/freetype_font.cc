// FreeType faces of the DejaVu fonts, and the library that maps a LOGFONT
// to a face (or to the built-in font).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gdi/font.h"

namespace gdi {
namespace {

constexpr int32_t kDefaultEm = 11;  // what a height of 0 gives: 8 points at 96 dpi
constexpr int32_t kMaxEm = 512;     // beyond this a request is clamped, not honoured

using LibraryPtr = std::shared_ptr<FT_LibraryRec_>;

// The cast to unsigned char is required: std::tolower is undefined for negative values, which is
// what bytes above 127 become where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// strnlen bounds the read, because a name that fills the whole lfFaceName array leaves no room for
// a terminating NUL.
std::string FaceName(const LOGFONTA& lf) {
  return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
}

// Wraps one FT_Face that must already be set to its pixel size, since the constructor reads the
// scaled metrics. It takes ownership of the face and shares ownership of the library.
class FreeTypeFace : public FontFace {
 public:
  FreeTypeFace(LibraryPtr library, FT_Face face) : library_(std::move(library)), face_(face) {
    // FreeType metrics are in 64ths of a pixel; adding 63 before the shift rounds up, so 65/64
    // becomes 2 whole pixels and no row is cut off. The descender is negative below the baseline,
    // hence the sign change on the next line.
    ascent_ = static_cast<int32_t>((face_->size->metrics.ascender + 63) >> 6);
    descent_ = static_cast<int32_t>((-face_->size->metrics.descender + 63) >> 6);
    // The thickness is in font units; y_scale turns it into 64ths of a pixel and the shift drops
    // the fraction. Small sizes can come to 0, so the result is raised to at least 1.
    int32_t thickness = static_cast<int32_t>(
        FT_MulFix(face_->underline_thickness, face_->size->metrics.y_scale) >> 6);
    underline_thickness_ = std::max(1, thickness);
  }
  // The body runs before the members are destroyed, so the face is released while library_ still
  // keeps the library alive.
  ~FreeTypeFace() override { FT_Done_Face(face_); }

 protected:
  // Returns an empty glyph if loading fails. If only the rendering fails, the advance is already
  // set, so the pen still moves on.
  GlyphImage Render(char16_t c) override {
    GlyphImage g;
    if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    // Rounds to the nearest pixel: an advance of 7.5 pixels is 480, and (480 + 32) >> 6 gives 8.
    g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int32_t>(bm.width);
    g.rows = static_cast<int32_t>(bm.rows);
    // Coverage is packed, one byte a pixel with no row padding. The copy is needed because the
    // next load on this face overwrites the slot. A blank such as a space gives 0 × 0, and the
    // loop does nothing.
    g.coverage.assign(static_cast<size_t>(g.width) * g.rows, 0);
    for (int32_t y = 0; y < g.rows; ++y) {
      const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      // A negative pitch means the bottom row comes first in memory. With 3 rows and a pitch of
      // −8, row 0 is read from byte 16.
      if (bm.pitch < 0) src = bm.buffer + static_cast<ptrdiff_t>(g.rows - 1 - y) * -bm.pitch;
      std::memcpy(&g.coverage[static_cast<size_t>(y) * g.width], src, static_cast<size_t>(g.width));
    }
    return g;
  }

 private:
  LibraryPtr library_;  // outlives the face
  FT_Face face_;
};

}  // namespace

struct FontLibrary::Impl {
  LibraryPtr library;
  std::string init_error;
  // The key holds the requested height, not the em, so heights 0 and −11 both give an em of 11 but
  // make two entries. Entries stay until the library object goes.
  std::map<std::pair<std::string, int32_t>, std::shared_ptr<FontFace>> faces;
};

FontLibrary::FontLibrary(std::string font_dir) : font_dir_(std::move(font_dir)), impl_(std::make_unique<Impl>()) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) {
    // The constructed faces share this pointer, so FT_Done_FreeType runs only after the last of
    // them and the Impl are gone.
    impl_->library = LibraryPtr(lib, [](FT_Library l) { FT_Done_FreeType(l); });
  } else {
    // Construction still succeeds; Resolve reports this text when a face from a file is asked for,
    // while the built-in font keeps working.
    impl_->init_error = "the FreeType library could not be initialised";
  }
}

FontLibrary::~FontLibrary() = default;

std::string FontLibrary::DefaultFontDir() {
  if (const char* dir = std::getenv("FERNWICK_FONT_DIR"); dir && *dir) return dir;
  return "/usr/share/fonts/truetype/dejavu";
}

// An empty result means the built-in font, and an unknown name falls back to DejaVuSans. "Courier
// New" at weight 700 with italic set gives "DejaVuSansMono-BoldOblique.ttf".
std::string FontLibrary::FileFor(const LOGFONTA& lf) {
  std::string name = Lower(FaceName(lf));
  if (name == Lower(kBuiltinFontFace)) return "";
  static constexpr const char* kMono[] = {"courier", "courier new", "fixedsys", "lucida console",
                                          "consolas", "terminal"};
  static constexpr const char* kSerif[] = {"times", "times new roman", "ms serif", "georgia"};
  auto in = [&](const auto& list) {
    return std::any_of(std::begin(list), std::end(list), [&](const char* n) { return name == n; });
  };
  bool bold = lf.lfWeight >= 600;
  bool italic = lf.lfItalic != 0;
  std::string base = in(kMono) ? "DejaVuSansMono" : in(kSerif) ? "DejaVuSerif" : "DejaVuSans";
  const char* slant = base == "DejaVuSerif" ? "Italic" : "Oblique";
  std::string style = bold && italic ? std::string("Bold") + slant : bold ? "Bold" : italic ? slant : "";
  return base + (style.empty() ? "" : "-" + style) + ".ttf";
}

// Returns null on failure and writes the reason through error, which must therefore not be null.
// On success error is left untouched.
std::shared_ptr<FontFace> FontLibrary::Resolve(const LOGFONTA& lf, std::string* error) {
  std::string file = FileFor(lf);
  if (file.empty()) return MakeBuiltinFace(lf.lfHeight, lf.lfWeight >= 600);
  if (!impl_->library) {
    *error = impl_->init_error;
    return nullptr;
  }
  std::string path = font_dir_ + "/" + file;
  auto key = std::make_pair(path, lf.lfHeight);
  if (auto it = impl_->faces.find(key); it != impl_->faces.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(impl_->library.get(), path.c_str(), 0, &face) != 0) {
    *error = "cannot open the font file " + path;
    return nullptr;
  }
  int32_t em = kDefaultEm;
  if (lf.lfHeight < 0) {
    em = -lf.lfHeight;
  } else if (lf.lfHeight > 0) {
    // A positive height is the cell (ascent + descent), not the em.
    int32_t cell_units = face->ascender - face->descender;
    // Scales the cell to an em, rounding to nearest. With ascender 1900, descender −500 and 2048
    // units per em, a height of 16 gives (32768 + 1200) / 2400 = 14. The product is taken in 64
    // bits so that a large height cannot overflow it.
    em = cell_units > 0 ? static_cast<int32_t>((static_cast<int64_t>(lf.lfHeight) * face->units_per_EM +
                                                 cell_units / 2) / cell_units)
                        : lf.lfHeight;
  }
  em = std::clamp(em, 1, kMaxEm);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) {
    // No FreeTypeFace owns the face yet, so this path must release it by hand.
    FT_Done_Face(face);
    *error = "the font file " + path + " has no scalable outlines";
    return nullptr;
  }
  auto result = std::make_shared<FreeTypeFace>(impl_->library, face);
  // Only a finished face is cached, so a request that failed is tried afresh next time.
  impl_->faces.emplace(key, result);
  return result;
}

}  // namespace gdi
