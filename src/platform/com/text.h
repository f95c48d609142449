// The one place where text changes encoding. Inside the program text is
// UTF-16 (as VB's strings are); files, the terminal and JSON use UTF-8, and
// the Win32 "A" functions take Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace com {

std::u16string FromUtf8(std::string_view bytes);  // invalid sequences become U+FFFD
std::string ToUtf8(std::u16string_view text);
std::u16string FromAnsi(std::string_view bytes);  // Windows-1252
std::string ToAnsi(std::u16string_view text);     // unmappable characters become '?'

// UTF-16 little-endian bytes, as Windows keeps registry strings and writes
// its export files. An odd final byte is dropped.
std::u16string FromUtf16Le(std::string_view bytes);
std::string ToUtf16Le(std::u16string_view text);

// Whether the bytes are well-formed UTF-8 (no overlongs, no surrogates);
// `has_multibyte` tells whether any sequence is longer than one byte.
bool IsValidUtf8(std::string_view bytes, bool* has_multibyte = nullptr);

// How a source or project file was encoded, so it can be written back alike.
enum class TextEncoding { kAnsi, kUtf8, kUtf8Bom };

struct DecodedText {
  std::u16string text;
  TextEncoding encoding = TextEncoding::kAnsi;
};

// UTF-8 when the bytes carry a BOM, or are valid UTF-8 with at least one
// multi-byte sequence; Windows-1252 otherwise.
DecodedText DecodeFileText(std::string_view bytes);
std::string EncodeFileText(std::u16string_view text, TextEncoding encoding);

// VB's LCase / UCase for the letters of Latin, Greek and Cyrillic; other
// characters stay as they are. Independent of the process locale.
char16_t LowerNonAscii(char16_t c);
inline char16_t LowerChar(char16_t c) {
  if (c < 0x80) return static_cast<char16_t>(c - u'A') < 26u ? static_cast<char16_t>(c + 32) : c;
  return LowerNonAscii(c);
}
char16_t UpperChar(char16_t c);
std::u16string LCase(std::u16string_view text);
std::u16string UCase(std::u16string_view text);

// Case-insensitive comparison in the sense of LCase.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// The first `c` in `text` at or after `from`; npos when there is none.
// Compares eight characters at a time where the compiler allows.
size_t FindChar(std::u16string_view text, char16_t c, size_t from = 0);

// VB's Trim: removes leading and trailing spaces (only U+0020).
std::u16string_view Trim(std::u16string_view text);
std::u16string_view LTrim(std::u16string_view text);
std::u16string_view RTrim(std::u16string_view text);

// Decimal text of a number, as VB's CStr gives it.
std::u16string DecimalText(int64_t value);

}  // namespace com
