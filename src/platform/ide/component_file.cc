#include "platform/ide/component_file.h"

#include <algorithm>

#include "platform/ide/component_header.h"

namespace ide {
namespace {

bool IsPadding(std::u16string_view line) {
  return !line.empty() && line.find_first_not_of(u'\0') == std::u16string_view::npos;
}

}  // namespace

std::vector<std::u16string_view> SplitFileLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = com::FindChar(text, u'\n', start);
    if (lf == std::u16string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    size_t end = (lf > start && text[lf - 1] == u'\r') ? lf - 1 : lf;
    lines.push_back(text.substr(start, end - start));
    start = lf + 1;
  }
  return lines;
}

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
  std::vector<std::u16string_view> lines = SplitFileLines(decoded.text);
  ComponentHeader header = ParseComponentHeader(lines.size(), [&lines](size_t i) { return lines[i]; });
  if (!header.ok()) {
    result.error = header.error;
    return result;
  }
  result.source.vb_name = header.name();

  // The code lines are found first, so that the code text takes the room
  // it needs and no more. When each of them, joined with CR LF, starts no
  // later than it does in the decoded text (the file's lines end with CR
  // LF, or enough is left out before them), the code text is put together
  // where it lies, each line moving towards the front.
  std::vector<bool> is_code(lines.size(), false);
  size_t code_lines = 0, code_size = 0;
  bool in_place = true;
  const char16_t* const decoded_start = decoded.text.data();
  for (size_t i = header.code_begin; i < lines.size(); ++i) {
    if (IsAttributeLine(lines[i]) || IsPadding(lines[i])) continue;
    is_code[i] = true;
    const size_t start = code_size + (code_lines > 0 ? 2 : 0);
    in_place = in_place && start <= static_cast<size_t>(lines[i].data() - decoded_start);
    code_size = start + lines[i].size();
    ++code_lines;
  }
  result.source.file_lines.reserve(code_lines);
  std::u16string code;
  if (!in_place) code.resize(code_size);
  char16_t* const first = in_place ? decoded.text.data() : code.data();
  char16_t* out = first;
  for (size_t i = header.code_begin; i < lines.size(); ++i) {
    if (!is_code[i]) continue;
    if (!result.source.file_lines.empty()) {
      *out++ = u'\r';
      *out++ = u'\n';
    }
    if (out != lines[i].data()) std::copy(lines[i].begin(), lines[i].end(), out);  // never past what is still to be read
    out += lines[i].size();
    result.source.file_lines.push_back(static_cast<int32_t>(i + 1));
  }
  if (in_place) {
    decoded.text.resize(code_size);
    code = std::move(decoded.text);
  }
  result.source.code_text = std::move(code);
  result.ok = true;
  return result;
}

}  // namespace ide
