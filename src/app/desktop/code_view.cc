/*
 * Prepares a component file's text for display in two independent ways. ColourLine scans one line
 * from left to right and cuts it into toned spans, using no state from other lines. ReadDesigner
 * walks the file's lines from the top, keeps a stack of open Begin blocks, and returns one box per
 * block. Both compare words without regard to letter case by lowering the input, so the words they
 * compare with must be lower case.
 */
#include "app/desktop/code_view.h"

#include <algorithm>
#include <array>

#include "platform/com/text.h"

namespace desktop {
namespace {

// The entries must be lower case and the size must match their number: a larger size would add
// empty entries.
constexpr std::array<std::u16string_view, 96> kKeywords = {
    u"as",       u"and",      u"boolean",  u"byref",   u"byte",     u"byval",    u"call",     u"case",
    u"const",    u"currency", u"date",     u"declare", u"dim",      u"do",       u"double",   u"each",
    u"else",     u"elseif",   u"end",      u"enum",    u"erase",    u"event",    u"exit",     u"explicit",
    u"false",    u"for",      u"friend",   u"function", u"get",     u"global",   u"gosub",    u"goto",
    u"if",       u"implements", u"in",     u"integer", u"is",       u"let",      u"lib",      u"like",
    u"long",     u"loop",     u"me",       u"mod",     u"new",      u"next",     u"not",      u"nothing",
    u"object",   u"on",       u"option",   u"optional", u"or",      u"paramarray", u"preserve", u"private",
    u"property", u"public",   u"raiseevent", u"redim", u"resume",   u"select",   u"set",      u"single",
    u"static",   u"step",     u"stop",     u"string",  u"sub",      u"then",     u"to",       u"true",
    u"type",     u"typeof",   u"until",    u"variant", u"wend",     u"while",    u"with",     u"withevents",
    u"xor",      u"attribute", u"compare", u"binary",  u"text",     u"base",     u"error",    u"alias",
    u"any",      u"open",     u"close",    u"print",   u"input",    u"output",   u"append",   u"#if",
};

bool IsKeyword(std::u16string_view word) {
  std::u16string lower = com::LCase(word);
  if (lower == u"rem") return true;
  return std::find(kKeywords.begin(), kKeywords.end(), std::u16string_view(lower)) != kKeywords.end();
}

// '#' is included so that "#If" arrives as one word and matches its table entry. Everything above
// 0x7F counts too, so an accented letter does not split a name.
bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'#' || c > 0x7F;
}

}  // namespace

std::vector<CodeSpan> ColourLine(std::u16string_view line) {
  std::vector<CodeSpan> spans;
  // Extends the last span when the tone is the same and the ranges touch. For Dim x ' n the result
  // is a keyword of 3, text of 3 from position 3, and a comment of 3 from position 6.
  auto add = [&](size_t start, size_t length, CodeTone tone) {
    if (length == 0) return;
    if (!spans.empty() && spans.back().tone == tone && spans.back().start + spans.back().length == start) {
      spans.back().length += length;
      return;
    }
    spans.push_back({start, length, tone});
  };
  size_t i = 0;
  while (i < line.size()) {
    char16_t c = line[i];
    // Strings are consumed whole further down, so an apostrophe seen here is outside quotes and
    // starts a comment.
    if (c == u'\'') {
      add(i, line.size() - i, CodeTone::kComment);
      break;
    }
    if (c == u'"') {
      size_t end = i + 1;
      while (end < line.size()) {
        if (line[end] == u'"') {
          // A doubled quote is a quote inside the string, so both characters are passed over:
          // "a""b" is one span of 6. A string with no closing quote runs to the end of the line.
          if (end + 1 < line.size() && line[end + 1] == u'"') {
            end += 2;
            continue;
          }
          ++end;
          break;
        }
        ++end;
      }
      add(i, end - i, CodeTone::kString);
      i = end;
      continue;
    }
    if (IsWordChar(c)) {
      size_t end = i;
      while (end < line.size() && IsWordChar(line[end])) ++end;
      std::u16string_view word = line.substr(i, end - i);
      // Rem starts a comment only as a whole word before a space or the line's end; "Remark" is
      // read as one longer word and stays text.
      if (com::LCase(word) == u"rem" && (end == line.size() || line[end] == u' ')) {
        add(i, line.size() - i, CodeTone::kComment);
        break;
      }
      add(i, end - i, IsKeyword(word) ? CodeTone::kKeyword : CodeTone::kText);
      i = end;
      continue;
    }
    add(i, 1, CodeTone::kText);
    ++i;
  }
  return spans;
}

namespace {

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) s.remove_suffix(1);
  return s;
}

// `word` must be lower case. The test for a following space or the line's end keeps
// "BeginProperty" from matching "begin".
bool StartsWithWord(std::u16string_view line, std::u16string_view word) {
  if (line.size() < word.size() || com::LCase(line.substr(0, word.size())) != word) return false;
  return line.size() == word.size() || line[word.size()] == u' ';
}

int32_t Number(std::u16string_view text) {
  int32_t value = 0;
  bool any = false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    // Keeps the next step within 32 bits: from at most 100000000 it reaches at most 1000000009.
    // Reading also stops at the first character that is not a digit, so text after the number is
    // ignored.
    if (value > 100000000) break;
    value = value * 10 + (c - u'0');
    any = true;
  }
  return any ? value : 0;
}

}  // namespace

std::vector<DesignerBox> ReadDesigner(std::u16string_view text) {
  std::vector<DesignerBox> boxes;
  // Indices, not pointers, because adding to `boxes` may move its elements. The last entry is the
  // block that property lines belong to.
  std::vector<size_t> open;  // indices into boxes of the Begin blocks open
  int property_depth = 0;
  bool started = false;
  // Controls sit at their Left/Top in their container; frames nest them.
  while (!text.empty()) {
    size_t end = text.find(u'\n');
    // Trim also drops the '\r' of CRLF files, which the exact comparison with "end" relies on.
    std::u16string_view line = Trim(text.substr(0, end));
    text = end == std::u16string_view::npos ? std::u16string_view{} : text.substr(end + 1);
    if (StartsWithWord(line, u"attribute")) break;
    // Property blocks can nest, and their lines are skipped until the outermost one closes, so a
    // width inside one is not taken for the control's own.
    if (StartsWithWord(line, u"beginproperty")) {
      ++property_depth;
      continue;
    }
    if (StartsWithWord(line, u"endproperty")) {
      property_depth = std::max(0, property_depth - 1);
      continue;
    }
    if (property_depth > 0) continue;
    if (StartsWithWord(line, u"begin")) {
      std::u16string_view rest = Trim(line.substr(5));
      // "Begin VB.CommandButton Command1" splits at the first space into type and name; without a
      // space the whole rest is the type and the name is empty.
      size_t space = rest.find(u' ');
      DesignerBox box;
      box.type = std::u16string(rest.substr(0, space));
      box.name = space == std::u16string_view::npos ? u"" : std::u16string(Trim(rest.substr(space + 1)));
      // Taken before this block is pushed: the form gets 0, a control on it 1, and a control
      // inside a frame on it 2.
      box.depth = static_cast<int32_t>(open.size());
      if (box.depth == 0) {
        if (started) break;  // one designer block only
        started = true;
      }
      // Starting sizes, which hold until the block's own size lines replace them.
      box.width = box.depth == 0 ? 4800 : 1215;
      box.height = box.depth == 0 ? 3600 : 495;
      boxes.push_back(std::move(box));
      open.push_back(boxes.size() - 1);
      continue;
    }
    if (com::LCase(line) == u"end") {
      if (!open.empty()) open.pop_back();
      // The end of the outermost block ends the reading, so the code below it is never taken for
      // designer lines.
      if (open.empty() && started) break;
      continue;
    }
    // Skips lines before the first Begin, such as the VERSION line.
    if (open.empty()) continue;
    size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) continue;
    std::u16string key = com::LCase(Trim(line.substr(0, equals)));
    std::u16string_view value = Trim(line.substr(equals + 1));
    DesignerBox& box = boxes[open.back()];
    if (key == u"caption") {
      if (value.size() >= 2 && value.front() == u'"') {
        // Takes the text between the first and the last quote: for "OK" the last is at 3, which
        // leaves 2 characters. If the opening quote is the only one, the caption is empty.
        size_t close = value.rfind(u'"');
        value = value.substr(1, close > 0 ? close - 1 : 0);
      }
      box.caption = std::u16string(value);
    } else if (key == (box.depth == 0 ? u"clientwidth" : u"width")) {
      box.width = Number(value);
    } else if (key == (box.depth == 0 ? u"clientheight" : u"height")) {
      box.height = Number(value);
    } else if (box.depth > 0 && key == u"left") {
      box.left = Number(value);
    } else if (box.depth > 0 && key == u"top") {
      box.top = Number(value);
    }
  }
  return boxes;
}

}  // namespace desktop
