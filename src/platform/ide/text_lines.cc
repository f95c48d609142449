/*
 * Splits a file's bytes into lines that keep their raw bytes and line end apart, and joins them
 * again in Bytes(). Parse takes the encoding from the bytes, FromText from its caller; from then
 * on Encode and Decode use that encoding and the code page for each line. Text is decoded on
 * request, so a line that is not edited is never re-encoded. The edits keep the line ends
 * consistent and take a new revision number.
 */
#include "platform/ide/text_lines.h"

#include <atomic>

namespace ide {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

com::TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kBom)) return com::TextEncoding::kUtf8Bom;
  bool multibyte = false;
  // Pure ASCII has no multi-byte character and so counts as kAnsi, although it is valid UTF-8 too.
  if (com::IsValidUtf8(bytes, &multibyte) && multibyte) return com::TextEncoding::kUtf8;
  return com::TextEncoding::kAnsi;
}

void TextLines::Revised() {
  // One counter serves all objects and threads, so two separate changes never share a number; 0
  // remains for lines that were default-constructed.
  static std::atomic<uint64_t> last{0};
  revision_ = ++last;
}

TextLines TextLines::Parse(std::string_view bytes, const CodePage& code_page) {
  TextLines lines;
  lines.Revised();
  lines.encoding_ = DetectEncoding(bytes);
  lines.code_page_ = code_page;
  if (lines.encoding_ == com::TextEncoding::kUtf8Bom) {
    lines.bom_ = std::string(kBom);
    bytes.remove_prefix(kBom.size());
  }
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.lines_.push_back({std::string(bytes.substr(start)), ""});
      break;
    }
    // The test lf > start keeps the look-back inside this line. For "a\r\nb", lf is 2 and end is
    // 1, giving raw "a" and line end "\r\n"; "b" is then stored with an empty end.
    size_t end = (lf > start && bytes[lf - 1] == '\r') ? lf - 1 : lf;
    lines.lines_.push_back({std::string(bytes.substr(start, end - start)), std::string(bytes.substr(end, lf + 1 - end))});
    start = lf + 1;
  }
  return lines;
}

TextLines TextLines::FromText(std::u16string_view text, com::TextEncoding encoding, const CodePage& code_page) {
  TextLines lines;
  lines.Revised();
  lines.encoding_ = encoding;
  lines.code_page_ = code_page;
  if (encoding == com::TextEncoding::kUtf8Bom) lines.bom_ = std::string(kBom);
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find(u'\n', start);
    size_t end = lf == std::u16string_view::npos ? text.size() : lf;
    size_t stop = (end > start && text[end - 1] == u'\r') ? end - 1 : end;
    lines.lines_.push_back({lines.Encode(text.substr(start, stop - start)), lf == std::u16string_view::npos ? "" : "\r\n"});
    if (lf == std::u16string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

std::string TextLines::Encode(std::u16string_view text) const {
  return encoding_ == com::TextEncoding::kAnsi ? code_page_.Encode(text) : com::ToUtf8(text);
}

std::u16string DecodeLine(std::string_view raw, com::TextEncoding encoding, const CodePage& code_page) {
  return encoding == com::TextEncoding::kAnsi ? code_page.Decode(raw) : com::FromUtf8(raw);
}

std::u16string TextLines::Decode(std::string_view raw) const { return DecodeLine(raw, encoding_, code_page_); }

std::u16string TextLines::Text(size_t index) const {
  const std::string& raw = lines_.at(index).raw;
  return Decode(raw);
}

void TextLines::Set(size_t index, std::u16string_view text) {
  // at() throws for an index out of range, before the revision changes; the line's end stays as it
  // was.
  lines_.at(index).raw = Encode(text);
  Revised();
}

std::string TextLines::NewLineEnd() const {
  // With mixed line ends the first one found decides; a file without any gets CR LF.
  for (const Line& line : lines_) {
    if (!line.end.empty()) return line.end;
  }
  return "\r\n";
}

void TextLines::Insert(size_t index, std::u16string_view text) {
  Revised();
  if (index > lines_.size()) index = lines_.size();
  std::string end = NewLineEnd();
  if (index == lines_.size() && !lines_.empty() && lines_.back().end.empty()) {
    // The old last line had no line end; it needs one now, the new last
    // line keeps the file ending without one.
    lines_.back().end = end;
    lines_.push_back({Encode(text), ""});
    return;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), Line{Encode(text), end});
}

void TextLines::Erase(size_t index) {
  if (index >= lines_.size()) return;
  Revised();
  // Must be worked out before the erase, while the line is still there. Erasing "b" from "a\r\nb"
  // leaves "a", so the file still ends without a line end.
  bool was_last_without_end = index + 1 == lines_.size() && lines_[index].end.empty();
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
  if (was_last_without_end && !lines_.empty()) lines_.back().end.clear();
}

bool TextLines::CanHold(std::u16string_view text) const {
  for (char16_t c : text) {
    if (c == u'\r' || c == u'\n') return false;
  }
  std::string bytes = Encode(text);
  std::u16string back = Decode(bytes);
  return back == text;
}

// Only a Windows-1252 file can be misread: its bytes may happen to form
// UTF-8. A UTF-8 file that lost its last multi-byte character is ASCII and
// reads the same either way.
bool TextLines::ReadsBackAlike() const {
  // For example, the Windows-1252 bytes C3 A9 are two characters there but one valid UTF-8
  // character, so DetectEncoding would answer kUtf8 and the result is false.
  return encoding_ != com::TextEncoding::kAnsi || DetectEncoding(Bytes()) == com::TextEncoding::kAnsi;
}

std::string TextLines::Bytes() const {
  size_t total = bom_.size();
  for (const Line& line : lines_) total += line.raw.size() + line.end.size();
  std::string bytes;
  bytes.reserve(total);
  bytes += bom_;
  for (const Line& line : lines_) {
    bytes += line.raw;
    bytes += line.end;
  }
  return bytes;
}

}  // namespace ide
