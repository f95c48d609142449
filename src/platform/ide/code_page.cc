/*
 * Converts component files between their code page and UTF-16 through iconv. Converter runs one
 * direction as far as it can and hands back the rest; Decode and Encode put in a replacement, skip
 * the offending part and run it again until nothing is left. Without a name, or when iconv refuses
 * it, both use the ANSI conversion of the com library.
 */
#include "platform/ide/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "platform/com/text.h"

namespace ide {
namespace {

// Owns the iconv descriptor; a copy would close it twice.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as far as it can; returns the bytes not taken (at the first
  // that cannot be converted) and appends what came out to `out`.
  std::string_view Run(std::string_view in, std::string& out) {
    // iconv's signature wants a non-const pointer, though it does not write to the input.
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    while (src_left > 0) {
      char buf[4096];
      char* dst = buf;
      size_t dst_left = sizeof buf;
      size_t r = ::iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buf, static_cast<size_t>(dst - buf));
      // E2BIG just means buf is full, so the loop empties it and goes on. Other errors mean a bad
      // or cut-off sequence at src.
      if (r == static_cast<size_t>(-1) && errno != E2BIG) break;
    }
    // Ends a shift state (stateful encodings).
    char buf[64];
    char* dst = buf;
    size_t dst_left = sizeof buf;
    ::iconv(cd_, nullptr, nullptr, &dst, &dst_left);
    out.append(buf, static_cast<size_t>(dst - buf));
    return in.substr(in.size() - src_left);
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::optional<std::string> CodePage::Check(const std::string& name) {
  if (name.empty()) return std::nullopt;
  // Both directions are tried, since files are read and written in the code page.
  Converter to(name.c_str(), "UTF-16LE");
  Converter from("UTF-16LE", name.c_str());
  if (to.ok() && from.ok()) return std::nullopt;
  return "unknown encoding \"" + name + "\" (names as iconv knows them: GBK, CP936, SHIFT_JIS, BIG5, CP1251, ...)";
}

std::u16string CodePage::Decode(std::string_view bytes) const {
  if (name_.empty()) return com::FromAnsi(bytes);
  Converter conv("UTF-16LE", name_.c_str());
  if (!conv.ok()) return com::FromAnsi(bytes);
  std::string out;
  while (!bytes.empty()) {
    bytes = conv.Run(bytes, out);
    if (bytes.empty()) break;
    // U+FFFD in little-endian order, matching what the converter writes to `out`.
    out.append("\xFD\xFF", 2);
    bytes.remove_prefix(1);
  }
  return com::FromUtf16Le(out);
}

std::string CodePage::Encode(std::u16string_view text) const {
  if (name_.empty()) return com::ToAnsi(text);
  // Naming the byte order keeps iconv from treating the text as having a byte order mark.
  Converter conv(name_.c_str(), "UTF-16LE");
  if (!conv.ok()) return com::ToAnsi(text);
  std::string in = com::ToUtf16Le(text);
  std::string_view rest = in;
  std::string out;
  while (!rest.empty()) {
    rest = conv.Run(rest, out);
    if (rest.empty()) break;
    out += '?';
    // Skips one character: a surrogate pair is four bytes.
    size_t skip = 2;
    if (rest.size() >= 4) {
      // U+1F600 is stored as 3D D8 00 DE: the first unit is 0xD83D, a high surrogate, so all four
      // bytes go and one '?' stands for them.
      char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(rest[0]) | static_cast<unsigned char>(rest[1]) << 8);
      if (unit >= 0xD800 && unit < 0xDC00) skip = 4;
    }
    rest.remove_prefix(std::min(skip, rest.size()));
  }
  return out;
}

}  // namespace ide
