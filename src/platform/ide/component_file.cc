#include "platform/ide/component_file.h"

#include <algorithm>

namespace ide {
namespace {

bool LooksBinary(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return true;
  size_t controls = std::count_if(bytes.begin(), bytes.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != '\f' && b != 0x1A;
  });
  return controls > 8 && controls * 100 > bytes.size();
}

std::u16string_view LeadingBlanksRemoved(std::u16string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  return line.substr(i);
}

// The first word of a line, case-insensitively equal to `word`, followed by
// a space or the end of the line (or, with `need_space`, by a space only).
bool FirstWordIs(std::u16string_view line, std::u16string_view word, bool need_space = false) {
  std::u16string_view text = LeadingBlanksRemoved(line);
  if (text.size() < word.size() || !com::EqualsNoCase(text.substr(0, word.size()), word)) return false;
  if (text.size() == word.size()) return !need_space;
  return text[word.size()] == u' ' || text[word.size()] == u'\t';
}

std::u16string QuotedValue(std::u16string_view line) {
  size_t open = line.find(u'"');
  if (open == std::u16string_view::npos) return {};
  size_t close = line.find(u'"', open + 1);
  if (close == std::u16string_view::npos) return {};
  return std::u16string(line.substr(open + 1, close - open - 1));
}

// "Begin VB.Form frmMain" names the component frmMain.
std::u16string BeginName(std::u16string_view line) {
  std::u16string_view text = com::Trim(LeadingBlanksRemoved(line));
  size_t last = text.rfind(u' ');
  return last == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(last + 1));
}

}  // namespace

std::vector<std::u16string_view> SplitFileLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find(u'\n', start);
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

// A form-like file starts "VERSION 5.00", a class "VERSION 1.0 CLASS";
// both may list "Object = ..." references and then hold one Begin ... End
// block (nested Begin/End and BeginProperty/EndProperty) of designer
// properties. None of that is code.
ComponentSourceResult ReadComponentSource(std::string_view bytes) {
  ComponentSourceResult result;
  if (LooksBinary(bytes)) {
    result.error = "not a VB6 source file (it holds binary data)";
    return result;
  }
  com::DecodedText decoded = com::DecodeFileText(bytes);
  result.source.encoding = decoded.encoding;
  std::vector<std::u16string_view> lines = SplitFileLines(decoded.text);

  size_t first_code = 0;
  if (!lines.empty() && FirstWordIs(lines[0], u"VERSION", true)) {
    size_t i = 1;
    while (i < lines.size() && FirstWordIs(lines[i], u"Object")) ++i;
    if (i < lines.size() && FirstWordIs(lines[i], u"Begin")) {
      size_t begin_line = i;
      if (FirstWordIs(lines[i], u"Begin", true)) result.source.vb_name = BeginName(lines[i]);
      int depth = 0;
      for (; i < lines.size(); ++i) {
        if (FirstWordIs(lines[i], u"Begin") || FirstWordIs(lines[i], u"BeginProperty")) {
          ++depth;
        } else if (FirstWordIs(lines[i], u"End") || FirstWordIs(lines[i], u"EndProperty")) {
          if (--depth == 0) break;
        }
      }
      if (i == lines.size()) {
        result.error = "line " + std::to_string(begin_line + 1) +
                       ": the header's Begin block is never closed by End";
        return result;
      }
      ++i;
    }
    first_code = i;
  }

  std::u16string& code = result.source.code_text;
  for (size_t i = first_code; i < lines.size(); ++i) {
    if (FirstWordIs(lines[i], u"Attribute", true)) {
      std::u16string_view text = LeadingBlanksRemoved(lines[i]);
      if (FirstWordIs(text.substr(10), u"VB_Name")) result.source.vb_name = QuotedValue(text);
      continue;
    }
    if (!result.source.file_lines.empty()) code += u"\r\n";
    code += lines[i];
    result.source.file_lines.push_back(static_cast<int32_t>(i + 1));
  }
  result.ok = true;
  return result;
}

}  // namespace ide
