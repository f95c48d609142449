/*
 * Converts between UTF-16 strings and UTF-8, Windows-1252 or UTF-16LE bytes, and maps case,
 * searches, trims and formats numbers on UTF-16 text. FromUtf8 and IsValidUtf8 share one strict
 * decoder, so bytes that pass the check decode without replacements; DecodeFileText relies on this
 * to pick an encoding, which EncodeFileText takes to write the text back. Input with no
 * counterpart in the target encoding yields a substitute character, not an error. The functions
 * share only constants, so calls need no order.
 */
#include "platform/com/text.h"

#include <array>
#include <cstring>

namespace com {
namespace {

// Windows-1252 bytes 0x80..0x9F; the five undefined bytes map to the C1
// control of the same value, as Windows itself maps them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t kReplacement = 0xFFFD;

// Code points from 0x10000 up need a surrogate pair: U+1F600 leaves 0xF600, whose top ten bits
// (0x3D) give 0xD83D and low ten (0x200) give 0xDE00. The caller passes only values the decoder
// accepted, at most 0x10FFFF.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when malformed.
size_t DecodeUtf8At(std::string_view s, size_t i, char32_t* cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  size_t len;
  char32_t value;
  // The smallest code point that needs this length. Without it C0 AF would decode to 0x2F, a
  // second spelling of "/".
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2, value = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, value = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, value = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Checked before any continuation byte is read, so a sequence cut off by the end of the input
  // counts as malformed.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b(i + k) & 0x3F);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return len;
}

}  // namespace

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp;
    size_t len = DecodeUtf8At(bytes, i, &cp);
    // Skipping just one byte lets decoding resume at the next possible start, so a valid character
    // after a broken lead byte survives. ED A0 80 therefore gives three replacements, one per
    // byte.
    if (len == 0) {
      out.push_back(kReplacement);
      ++i;
    } else {
      AppendUtf16(out, cp);
      i += len;
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate counts as a pair only when a low one follows. D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, and the extra increment skips the second half.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // a lone surrogate has no UTF-8 form
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string FromAnsi(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    // Outside 0x80..0x9F a Windows-1252 byte equals its code point, so the table covers just those
    // 32 values. Each byte gives exactly one character.
    out[i] = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : static_cast<char16_t>(c);
  }
  return out;
}

std::string ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // U+0080..U+009F must not pass straight through, because those bytes mean other characters:
    // U+0080 becomes '?', while U+0081 is in the table and returns to byte 0x81. A surrogate pair
    // gives two '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    char mapped = '?';
    for (size_t k = 0; k < kCp1252High.size(); ++k) {
      if (kCp1252High[k] == c) mapped = static_cast<char>(0x80 + k);
    }
    out.push_back(mapped);
  }
  return out;
}

std::u16string FromUtf16Le(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The casts to unsigned char keep bytes from 0x80 up from being sign-extended, which would set
    // the upper bits of the result.
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return out;
}

std::string ToUtf16Le(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes, bool* has_multibyte) {
  bool multi = false;
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp;
    size_t len = DecodeUtf8At(bytes, i, &cp);
    if (len == 0) return false;
    multi = multi || len > 1;
    i += len;
  }
  // Written only on success; for malformed input the caller's flag keeps its old value.
  if (has_multibyte) *has_multibyte = multi;
  return true;
}

DecodedText DecodeFileText(std::string_view bytes) {
  // The mark alone decides here: malformed bytes after it become U+FFFD instead of switching to
  // Windows-1252.
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    return {FromUtf8(bytes.substr(3)), TextEncoding::kUtf8Bom};
  }
  bool multi = false;
  // Pure ASCII, and an empty file too, falls through to kAnsi. Characters added to such text later
  // are then encoded as Windows-1252, with '?' for those it lacks.
  if (IsValidUtf8(bytes, &multi) && multi) return {FromUtf8(bytes), TextEncoding::kUtf8};
  return {FromAnsi(bytes), TextEncoding::kAnsi};
}

std::string EncodeFileText(std::u16string_view text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8Bom:
      return "\xEF\xBB\xBF" + ToUtf8(text);
    case TextEncoding::kUtf8:
      return ToUtf8(text);
    case TextEncoding::kAnsi:
      break;
  }
  return ToAnsi(text);
}

char16_t LowerNonAscii(char16_t c) {
  // The excluded points are not capitals: 0xD7 is the multiplication sign and 0x3A2 is unassigned.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F)) {
    return static_cast<char16_t>(c + 32);
  }
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  // Latin Extended-A pairs capital/small letters on even/odd code points,
  // except the few ranges that are offset by one.
  if (c >= 0x100 && c <= 0x137) return static_cast<char16_t>(c | 1);
  // Capitals are odd in these ranges, so 0x141 becomes 0x142 and an even letter stays.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  }
  if (c >= 0x14A && c <= 0x177) return static_cast<char16_t>(c | 1);
  if (c == 0x178) return 0xFF;
  return c;
}

char16_t UpperChar(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  // 0xF7 is the division sign. Final sigma, 0x3C2, stays because 32 below it lies the unassigned
  // 0x3A2.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
      (c >= 0x430 && c <= 0x44F)) {
    return static_cast<char16_t>(c - 32);
  }
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
  if (c >= 0x100 && c <= 0x137) return static_cast<char16_t>(c & ~1);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c & 1) ? c : static_cast<char16_t>(c - 1);
  }
  if (c >= 0x14A && c <= 0x177) return static_cast<char16_t>(c & ~1);
  // The capital of 0xFF lies outside Latin-1, so the subtraction above stops at 0xFE.
  if (c == 0xFF) return 0x178;
  return c;
}

std::u16string LCase(std::u16string_view text) {
  std::u16string out(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = LowerChar(text[i]);
  return out;
}

std::u16string UCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = UpperChar(c);
  return out;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  // Case mapping turns one code unit into one, so texts of different length can't be equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  }
  return true;
}

size_t FindChar(std::u16string_view text, char16_t c, size_t from) {
  const char16_t* const p = text.data();
  const size_t n = text.size();
  size_t i = from;
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  typedef uint16_t Block __attribute__((vector_size(16)));
  const Block wanted = {c, c, c, c, c, c, c, c};
  for (; i + 8 <= n; i += 8) {
    Block block;
    // Copied because p + i need not be aligned for a 16-byte block.
    std::memcpy(&block, p + i, sizeof block);
    const auto equal = block == wanted;  // all ones where equal
    static_assert(sizeof equal == 16);
    uint64_t halves[2];
    std::memcpy(halves, &equal, sizeof halves);
    // Each equal character sets 16 bits, and little-endian order puts the earliest lowest. A first
    // match at character 2 leaves 32 zero bits, and 32 / 16 = 2.
    if (halves[0] != 0) return i + static_cast<size_t>(__builtin_ctzll(halves[0])) / 16;
    if (halves[1] != 0) return i + 4 + static_cast<size_t>(__builtin_ctzll(halves[1])) / 16;
  }
#endif
  // Handles the last characters, fewer than eight, or the whole text where the block loop is not
  // compiled.
  for (; i < n; ++i) {
    if (p[i] == c) return i;
  }
  return std::u16string_view::npos;
}

std::u16string_view LTrim(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  // The result is a view into the caller's characters and must not outlive them.
  return text.substr(i);
}

std::u16string_view RTrim(std::u16string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == u' ') --n;
  return text.substr(0, n);
}

std::u16string_view Trim(std::u16string_view text) { return RTrim(LTrim(text)); }

std::u16string DecimalText(int64_t value) {
  char16_t digits[20];
  char16_t* first = std::end(digits);
  // Negating as unsigned keeps INT64_MIN defined: its magnitude, 2^63, doesn't fit in int64_t. It
  // has 19 digits, so the buffer suffices.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // Runs at least once, so zero gives "0" and not an empty text.
  do {
    *--first = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  std::u16string text;
  if (value < 0) text.push_back(u'-');
  text.append(first, std::end(digits));
  return text;
}

}  // namespace com
