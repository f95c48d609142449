#include "platform/ide/component_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/ide/component_header.h"

namespace ide {
namespace {

bool IsPadding(std::u16string_view line) {
  return !line.empty() && line[0] == u'\0' && line.find_first_not_of(u'\0') == std::u16string_view::npos;
}

// Most lines are code, and their first character tells: an Attribute line
// starts with a blank or an "A", a padding line with a NUL.
bool IsCode(std::u16string_view line) {
  if (!line.empty()) {
    const char16_t c = line[0];
    if (c != u' ' && c != u'\t' && (c | 0x20) != u'a' && c != u'\0') return true;
  }
  return !IsAttributeLine(line) && !IsPadding(line);
}

// The file's line that starts at `start`; `next` is where the one after it
// starts. Each LF ends a line, a CR right before it belongs to the line
// end, a lone CR stays in its line; there is no empty line after the last
// line end.
std::u16string_view FileLineAt(std::u16string_view text, size_t start, size_t& next) {
  const size_t lf = com::FindChar(text, u'\n', start);
  if (lf == std::u16string_view::npos) {
    next = text.size();
    return text.substr(start);
  }
  next = lf + 1;
  const size_t end = (lf > start && text[lf - 1] == u'\r') ? lf - 1 : lf;
  return text.substr(start, end - start);
}

// The room the code lines from `start` on take in the code text, each
// after a CR LF.
size_t CodeSizeFrom(std::u16string_view text, size_t start) {
  size_t size = 0;
  for (size_t next = start; next < text.size();) {
    std::u16string_view line = FileLineAt(text, next, next);
    if (IsCode(line)) size += 2 + line.size();
  }
  return size;
}

}  // namespace

// The header (see component_header.h) is not code; neither are Attribute
// lines anywhere, nor lines of NUL padding, which stay in the file as they
// are.
ComponentSourceResult ReadComponentSource(std::string_view bytes, const CodePage& code_page) {
  ComponentSourceResult result;
  if (std::optional<std::string> error = NotSourceText(bytes)) {
    result.error = *error;
    return result;
  }
  com::DecodedText decoded = com::DecodeFileText(bytes);
  if (decoded.encoding == com::TextEncoding::kAnsi && !code_page.name().empty()) {
    decoded.text = code_page.Decode(bytes);
  }
  result.source.encoding = decoded.encoding;
  std::u16string& text = decoded.text;

  // The header's lines go to its parser until it has seen the header's
  // end; the code starts at one of them, or after the last.
  HeaderParser parser;
  std::vector<size_t> header_starts;
  size_t next = 0;
  while (next < text.size()) {
    header_starts.push_back(next);
    if (!parser.Feed(FileLineAt(text, next, next))) break;
  }
  const ComponentHeader& header = parser.Finish();
  if (!header.ok()) {
    result.error = header.error;
    return result;
  }
  result.source.vb_name = header.name();
  const size_t code_start = header.code_begin < header_starts.size() ? header_starts[header.code_begin] : next;

  // Each code line, joined with CR LF, is put together where it lies,
  // moving towards the front, as long as it starts no later than it does
  // in the decoded text (the file's lines end with CR LF, or enough was
  // left out before it). From the first one that would start later (an
  // LF-only file) the code text goes on in a text of its own, made to
  // the size it needs.
  std::vector<int32_t>& file_lines = result.source.file_lines;
  const std::u16string_view rest = std::u16string_view(text).substr(code_start);
  file_lines.reserve(static_cast<size_t>(std::count(rest.begin(), rest.end(), u'\n')) + 1);
  std::u16string code;
  bool in_place = true;
  char16_t* out = text.data();
  size_t size = 0;
  size_t index = header.code_begin;
  // The file's line [start, end), read before anything is written over it.
  auto take = [&](size_t start, size_t end) {
    const std::u16string_view line(text.data() + start, end - start);
    ++index;
    if (!IsCode(line)) return;
    const size_t at = size + (file_lines.empty() ? 0 : 2);
    if (in_place && at > start) {
      code.resize(size + CodeSizeFrom(text, start));
      std::copy(text.data(), text.data() + size, code.data());
      out = code.data();
      in_place = false;
    }
    if (!file_lines.empty()) {
      out[size] = u'\r';
      out[size + 1] = u'\n';
    }
    if (out + at != line.data()) std::copy(line.begin(), line.end(), out + at);  // never past what is still to be read
    size = at + line.size();
    file_lines.push_back(static_cast<int32_t>(index));
  };
  // Each LF ends a line, a CR right before it belongs to the line end, a
  // lone CR stays in its line; there is no empty line after the last line
  // end.
  for (size_t start = code_start; start < text.size();) {
    const size_t lf = std::min(com::FindChar(text, u'\n', start), text.size());
    take(start, lf > start && text[lf - 1] == u'\r' ? lf - 1 : lf);
    start = lf + 1;
  }
  if (in_place) {
    text.resize(size);
    code = std::move(text);
  }
  result.source.code_text = std::move(code);
  result.ok = true;
  return result;
}

}  // namespace ide
