// The code page of component files that are not UTF-8: Windows-1252 unless
// the IDE is set to another (any name the C library's iconv knows: GBK,
// SHIFT_JIS, BIG5, CP1251, ...). A file is written back in the code page
// it was read in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ide {

class CodePage {
 public:
  // Empty: Windows-1252. The name must be known (see Check).
  explicit CodePage(std::string name = {}) : name_(std::move(name)) {}
  // Nothing when iconv knows the name, else the message saying so.
  static std::optional<std::string> Check(const std::string& name);

  const std::string& name() const { return name_; }  // empty: Windows-1252
  // Bytes that are not text in the code page become U+FFFD, one a byte.
  std::u16string Decode(std::string_view bytes) const;
  // Characters the code page cannot hold become '?'.
  std::string Encode(std::u16string_view text) const;
  friend bool operator==(const CodePage&, const CodePage&) = default;

 private:
  std::string name_;
};

}  // namespace ide
