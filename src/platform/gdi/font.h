// Fonts: what a font object resolves to. A face gives line metrics and
// glyph images (coverage 0..255) with integer advances, so measuring a
// text and drawing it always agree. Two kinds: the small built-in bitmap
// font (machine-independent, for exact tests) and FreeType outlines of the
// DejaVu fonts.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/wintypes.h"

namespace gdi {

// The face name that selects the built-in bitmap font. Its line height is
// |lfHeight| pixels (13 when lfHeight is 0); glyphs are 5 × 9 cells scaled
// by line height \ 10 (at least 1), 6 cells apart (7 when bold).
inline constexpr char kBuiltinFontFace[] = "Fernwick Fixed";

struct GlyphImage {
  int32_t left = 0;     // from the pen position to the first column
  int32_t top = 0;      // rows from the first row down to the baseline
  int32_t width = 0;
  int32_t rows = 0;
  int32_t advance = 0;
  std::vector<uint8_t> coverage;  // width × rows
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  int32_t ascent() const { return ascent_; }
  int32_t descent() const { return descent_; }
  int32_t height() const { return ascent_ + descent_; }
  int32_t underline_thickness() const { return underline_thickness_; }
  // Glyph of a Unicode character, cached after the first request.
  const GlyphImage& Glyph(char16_t c);

 protected:
  virtual GlyphImage Render(char16_t c) = 0;
  int32_t ascent_ = 0;
  int32_t descent_ = 0;
  int32_t underline_thickness_ = 1;

 private:
  std::unordered_map<char16_t, GlyphImage> glyphs_;
};

std::unique_ptr<FontFace> MakeBuiltinFace(int32_t lf_height, bool bold);

// Resolves LOGFONTs to faces and keeps them for reuse. The DejaVu files
// are looked up in one folder: FERNWICK_FONT_DIR if set, else the Debian
// location of fonts-dejavu-core.
class FontLibrary {
 public:
  explicit FontLibrary(std::string font_dir);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  static std::string DefaultFontDir();
  const std::string& font_dir() const { return font_dir_; }

  // The face for a LOGFONT; null with `error` set when its file is missing
  // or unreadable.
  std::shared_ptr<FontFace> Resolve(const LOGFONTA& lf, std::string* error);

  // The file (within the font folder) a LOGFONT maps to, or "" for the
  // built-in font. MS Sans Serif, Tahoma, Arial, Segoe UI and unknown names
  // map to DejaVu Sans; weights from 600 take the bold face.
  static std::string FileFor(const LOGFONTA& lf);

 private:
  struct Impl;
  std::string font_dir_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gdi
