// A text file held as its lines' own bytes, so that a change to one line
// writes every other byte back exactly as it was read: encoding, byte-order
// mark, line ends (CR LF, LF, none after the last line) and lines this
// program does not understand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/text.h"
#include "platform/ide/code_page.h"

namespace ide {

class TextLines {
 public:
  TextLines() = default;
  // Never fails: any bytes are lines. A file that is not UTF-8 is read,
  // and written back, in `code_page`.
  static TextLines Parse(std::string_view bytes, const CodePage& code_page = CodePage());
  // A new file in the given encoding with CR LF line ends.
  static TextLines FromText(std::u16string_view text, com::TextEncoding encoding,
                            const CodePage& code_page = CodePage());

  size_t size() const { return lines_.size(); }
  std::u16string Text(size_t index) const;
  void Set(size_t index, std::u16string_view text);
  // Inserts a line before `index` (size() appends), ending it like the
  // file's other lines.
  void Insert(size_t index, std::u16string_view text);
  void Erase(size_t index);

  // Whether every character of `text` survives a write in this file's
  // encoding and reads back the same.
  bool CanHold(std::u16string_view text) const;
  // Whether the whole file, as it would be written, is read back in its own
  // encoding (Windows-1252 bytes can happen to form valid UTF-8).
  bool ReadsBackAlike() const;

  std::string Bytes() const;
  // Differs from every earlier revision of any lines whenever these lines
  // changed, so that what was read from them can be kept until then.
  uint64_t revision() const { return revision_; }
  com::TextEncoding encoding() const { return encoding_; }
  const CodePage& code_page() const { return code_page_; }

 private:
  struct Line {
    std::string raw;  // without the line end
    std::string end;  // "\r\n", "\n" or "" (last line only)
  };
  std::string Encode(std::u16string_view text) const;
  std::string NewLineEnd() const;

  std::u16string Decode(std::string_view raw) const;
  void Revised();

  com::TextEncoding encoding_ = com::TextEncoding::kAnsi;
  CodePage code_page_;
  std::string bom_;
  std::vector<Line> lines_;
  uint64_t revision_ = 0;
};

com::TextEncoding DetectEncoding(std::string_view bytes);
// A line's text, from its bytes in a file of `encoding`, as TextLines reads it.
std::u16string DecodeLine(std::string_view raw, com::TextEncoding encoding, const CodePage& code_page);

}  // namespace ide
