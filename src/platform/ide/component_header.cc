/*
 * Finds where the header of a VB6 component file ends and what it says, and edits the names and
 * properties kept there. HeaderParser is the one place that knows the header's grammar; decoded
 * lines go to Feed until it returns false, then Finish gives the result. The readers for bytes,
 * files and TextLines differ only in how they get and decode those lines. Line indexes count from
 * 0, and the attribute block is a half-open range. The functions that write parse the lines anew
 * to find that block and then change it through TextLines.
 */
#include "platform/ide/component_header.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"
#include "platform/ide/stored_value.h"

namespace ide {
namespace {

// The result is a view into the caller's text, so it lives only as long as that text does.
std::u16string_view Blanks(std::u16string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  return line.substr(i);
}

// The word must be followed by a blank or the line's end: "BeginProperty Font" does not start with
// the word "Begin", nor "Attributes = 1" with "Attribute". With `need_more`, the word at the very
// end of the line is not enough.
bool FirstWordIs(std::u16string_view line, std::u16string_view word, bool need_more = false) {
  std::u16string_view t = Blanks(line);
  if (t.size() < word.size() || !com::EqualsNoCase(t.substr(0, word.size()), word)) return false;
  if (t.size() == word.size()) return !need_more;
  return t[word.size()] == u' ' || t[word.size()] == u'\t';
}

// "Attribute NAME = ..." with NAME compared without case; `rest` is the text after "=".
bool IsAttribute(std::u16string_view line, std::u16string_view name, std::u16string_view* rest) {
  if (!FirstWordIs(line, u"Attribute", true)) return false;
  // 9 is the length of "Attribute", which the check above has shown to be there.
  std::u16string_view t = Blanks(Blanks(line).substr(9));
  if (t.size() < name.size() || !com::EqualsNoCase(t.substr(0, name.size()), name)) return false;
  t = Blanks(t.substr(name.size()));
  // Only blanks may stand between the name and "=", so "VB_Name2 = x" does not pass for VB_Name.
  // `rest` is left alone on failure.
  if (t.empty() || t[0] != u'=') return false;
  *rest = t.substr(1);
  return true;
}

// The parts of "Begin VB.Form frmMain".
void BeginParts(std::u16string_view line, std::u16string* cls, std::u16string* name) {
  // 5 is the length of "Begin"; callers must have checked that the line starts with it.
  std::u16string_view t = Blanks(Blanks(line).substr(5));
  size_t end = t.find_last_not_of(u" \t");
  t = t.substr(0, end == std::u16string_view::npos ? 0 : end + 1);
  size_t space = t.find_first_of(u" \t");
  // A class without a name sets only `cls`, so `name` stays as the caller passed it, which here is
  // empty.
  if (space == std::u16string_view::npos) {
    *cls = t;
    return;
  }
  *cls = t.substr(0, space);
  *name = Blanks(t.substr(space));
}

// The line is `word` alone, blanks around it aside.
bool IsAlone(std::u16string_view line, std::u16string_view word) {
  // Comparing the whole trimmed line keeps "End Sub" in code from counting as a designer block's
  // "End".
  std::u16string_view t = Blanks(line);
  while (!t.empty() && (t.back() == u' ' || t.back() == u'\t')) t.remove_suffix(1);
  return com::EqualsNoCase(t, word);
}

// Each line is judged on its own, as the reader may hold only the head of the file. Bytes that are
// valid UTF-8 with a multibyte character are read as such, others in `code_page`.
std::u16string DecodeHeaderLine(std::string_view raw, const CodePage& code_page) {
  bool multibyte = false;
  return com::IsValidUtf8(raw, &multibyte) && multibyte ? com::FromUtf8(raw) : code_page.Decode(raw);
}

// Control characters other than those plain text holds: TAB, LF, FF, CR
// and the SUB that ends old DOS files. The whole file passes through here,
// so it is written the way the compiler counts many bytes at once: bytes
// below 0x20 less the allowed ones, added up in one byte per block of 255.
size_t CountControls(std::string_view bytes) {
  // As signed char, bytes from 0x80 up would be negative and count as below 0x20.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t count = 0;
  for (size_t left = bytes.size(); left > 0;) {
    // A byte adds at most 1, so 255 of them just fit in the uint8_t; a longer block could wrap to
    // 0.
    const int block = static_cast<int>(std::min<size_t>(left, 255));
    uint8_t in_block = 0;
    for (int i = 0; i < block; ++i) {
      const unsigned char c = p[i];
      const uint8_t below = c < 0x20, tab = c == '\t', lf = c == '\n', ff = c == '\f', cr = c == '\r', sub = c == 0x1A;
      // Each allowed character is itself below 0x20, so its 1 is taken back: TAB gives 1 - 1 = 0,
      // ESC gives 1.
      in_block = static_cast<uint8_t>(in_block + below - tab - lf - ff - cr - sub);
    }
    count += in_block;
    p += block;
    left -= static_cast<size_t>(block);
  }
  return count;
}

// The key of an "Attribute VB_Ext_KEY = "key" ,"value"" line, and its value.
bool ParseExtLine(std::u16string_view line, std::u16string* key, std::u16string* value) {
  std::u16string_view rest;
  if (!IsAttribute(line, u"VB_Ext_KEY", &rest)) return false;
  auto k = ParseQuotedValue(rest, &rest);
  if (!k) return false;
  rest = Blanks(rest);
  if (rest.empty() || rest[0] != u',') return false;
  // A value without proper quotes does not spoil the line; the trimmed text after the comma is
  // taken instead.
  auto v = ParseQuotedValue(rest.substr(1));
  *key = *k;
  *value = v ? *v : std::u16string(com::Trim(rest.substr(1)));
  return true;
}

bool IsAscii(std::u16string_view line) {
  return std::all_of(line.begin(), line.end(), [](char16_t c) { return c < 0x80; });
}

// A line that holds only NUL bytes.
bool IsPaddingLine(std::string_view raw) {
  if (raw.ends_with('\r')) raw.remove_suffix(1);
  return !raw.empty() && raw.find_first_not_of('\0') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> NotSourceText(std::string_view bytes) {
  // This comes before the search for NUL bytes, because UTF-16 text is full of them and would be
  // reported as binary.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    return "not a VB6 source file (it is UTF-16 text; VB6 reads ANSI or UTF-8 files)";
  }
  const std::string binary = "not a VB6 source file (it holds binary data)";
  size_t padding = 0;  // NUL bytes of padding lines
  for (size_t nul = bytes.find('\0'); nul != std::string_view::npos; nul = bytes.find('\0', nul)) {
    size_t begin = bytes.rfind('\n', nul);
    begin = begin == std::string_view::npos ? 0 : begin + 1;
    size_t end = std::min(bytes.find('\n', nul), bytes.size());
    std::string_view line = bytes.substr(begin, end - begin);
    if (!IsPaddingLine(line)) return binary;
    // Only the NUL bytes are added up, since CountControls does not count the CR. For 637 of them
    // and a CR the line has 638 bytes and adds 637; adding more than was counted would make the
    // subtraction below wrap around.
    padding += line.size() - (line.ends_with('\r') ? 1 : 0);
    // Going on from the line's end checks a line once, however many NUL bytes it holds.
    nul = end;
  }
  // Random bytes are one part in eight control characters; text has few.
  size_t controls = CountControls(bytes) - padding;
  // Up to eight control characters pass in a file of any size. From nine on the share decides:
  // nine in 180 bytes pass, nine in 179 do not.
  if (controls > 8 && controls * 20 > bytes.size()) return binary;
  return std::nullopt;
}

bool IsAttributeLine(std::u16string_view line) {
  // Most lines are code: their first character tells.
  std::u16string_view t = Blanks(line);
  // Setting bit 0x20 turns "A" into "a", and no other character gives that value, so this quick
  // test misses no Attribute line.
  return !t.empty() && (t[0] | 0x20) == u'a' && FirstWordIs(t, u"Attribute", true);
}

// True asks for the next line; false means the header ended before this line, which is then code.
// After false, only Finish is of use.
bool HeaderParser::Feed(std::u16string_view line) {
  const size_t index = index_++;
  switch (state_) {
    case State::kStart:
      if (FirstWordIs(line, u"VERSION", true)) {
        state_ = State::kObjects;
        return true;
      }
      state_ = State::kAttributes;
      header_.code_begin = header_.attributes_end = index;
      // The same line is now tried as an Attribute line. The index goes back by one first, or the
      // second call would count the line twice and put `attributes_end` one too far.
      --index_;
      return Feed(line);
    case State::kObjects:
      if (FirstWordIs(line, u"Object")) return true;
      if (FirstWordIs(line, u"Begin")) {
        header_.has_designer = true;
        header_.begin_line = index;
        BeginParts(line, &header_.designer, &header_.begin_name);
        state_ = State::kBlock;
        depth_ = 1;
        return true;
      }
      // VERSION without a designer block: the first lines are code.
      state_ = State::kDone;
      // `code_begin` has not been moved, so the VERSION line itself belongs to the code.
      return false;
    case State::kBlock:
      // Both words open a level, and FirstWordIs does not take one for the other. A form with a
      // font and a button goes 1, 2, 1, 2, 1, 0; only the step to 0 ends the block.
      if (FirstWordIs(line, u"Begin") || FirstWordIs(line, u"BeginProperty")) {
        ++depth_;
      } else if ((IsAlone(line, u"End") || IsAlone(line, u"EndProperty")) && --depth_ == 0) {
        state_ = State::kAttributes;
        header_.code_begin = header_.attributes_end = index + 1;
      }
      // Any other line is taken as part of the block, even code, so a missing End shows only when
      // the lines run out.
      return true;
    case State::kAttributes: {
      if (!IsAttributeLine(line)) {
        state_ = State::kDone;
        return false;
      }
      std::u16string_view rest;
      // The first VB_Name with a readable value stays; later ones are passed over.
      if (!header_.vb_name_attribute && IsAttribute(line, u"VB_Name", &rest)) {
        if (auto name = ParseQuotedValue(rest)) header_.vb_name_attribute = *name;
      }
      if (header_.ext_properties && IsAttribute(line, u"VB_Ext_KEY", &rest)) {
        ExtProperty property;
        if (!IsAscii(line)) {
          // One line beyond ASCII gives up the whole list, because its text depends on the
          // encoding, which is chosen here for a single line but in ReadExtProperty for the whole
          // file.
          header_.ext_properties.reset();
        } else if (ParseExtLine(line, &property.key, &property.value)) {
          header_.ext_properties->push_back(std::move(property));
        }
      }
      header_.attributes_end = index + 1;
      return true;
    }
    case State::kDone:
      return false;
  }
  return false;
}

// Call this once the lines have run out or Feed has returned false. The reference points into the
// parser, so copy the header if it must outlive it.
const ComponentHeader& HeaderParser::Finish() {
  if (state_ == State::kBlock && header_.error.empty()) {
    header_.error = "line " + std::to_string(header_.begin_line + 1) +
                    ": the header's Begin block is never closed by End";
  }
  state_ = State::kDone;
  return header_;
}

ComponentHeader ParseComponentHeader(const TextLines& lines) {
  return ParseComponentHeader(lines.size(), [&lines](size_t i) { return lines.Text(i); });
}

// An empty result means that the bytes stop before the header does and more are needed; with
// `whole` true that cannot happen.
std::optional<ComponentHeader> ReadComponentHeader(std::string_view bytes, bool whole, const CodePage& code_page) {
  if (std::optional<std::string> error = NotSourceText(bytes)) {
    ComponentHeader header;
    header.error = *error;
    return header;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  HeaderParser parser;
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    // A line cut in two could be misread, such as "End" from "End Sub", so it is not parsed until
    // its LF is there.
    if (lf == std::string_view::npos && !whole) return std::nullopt;  // the line goes on
    std::string_view line = bytes.substr(0, lf);
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (!parser.Feed(DecodeHeaderLine(line, code_page))) return parser.Finish();
  }
  // The lines so far all belong to the header, but the next one might too.
  if (!whole) return std::nullopt;
  return parser.Finish();
}

ComponentHeader ReadComponentHeader(std::string_view bytes) { return *ReadComponentHeader(bytes, true); }

// `first` must come from a read of kHeaderFirstRead bytes, as the loop takes it for that step. A
// failed read is told in `status`, bytes that are no source text in the header's own error, so
// callers need to look at both.
ComponentHeader ReadComponentHeader(os::FileSystem& files, const std::string& path, FileHead first,
                                    os::Status& status, const CodePage& code_page, HeaderRead* read) {
  // Most headers fit the first read; a large form's designer block takes
  // a few more.
  for (size_t limit = kHeaderFirstRead;; limit *= 8) {
    FileHead head;
    if (limit == kHeaderFirstRead) {
      head = std::move(first);
    } else {
      // Every step reads from the start of the file again, and the parse starts over with it. The
      // loop ends at the latest when a read reports the whole file.
      head.status = files.ReadFileHead(path, limit, head.bytes, head.whole, head.stamp);
    }
    status = std::move(head.status);
    if (!status.ok()) return {};
    if (std::optional<ComponentHeader> header = ReadComponentHeader(head.bytes, head.whole, code_page)) {
      if (read) {
        *read = HeaderRead{head.stamp, head.whole ? std::optional<std::string>(std::move(head.bytes)) : std::nullopt,
                           header->ext_properties};
      }
      return *header;
    }
  }
}

ComponentHeader ReadComponentHeader(os::FileSystem& files, const std::string& path, os::Status& status,
                                    const CodePage& code_page, HeaderRead* read) {
  FileHead first;
  first.status = files.ReadFileHead(path, kHeaderFirstRead, first.bytes, first.whole, first.stamp);
  return ReadComponentHeader(files, path, std::move(first), status, code_page, read);
}

AttributeBlock FindAttributeBlock(const TextLines& lines) {
  ComponentHeader header = ParseComponentHeader(lines);
  // An empty range at the end lets loops over the block do nothing; `closed` tells this apart from
  // a header without attributes.
  if (!header.ok()) return AttributeBlock{lines.size(), lines.size(), false};
  return AttributeBlock{header.code_begin, header.attributes_end, true};
}

std::optional<std::u16string> ReadExtProperty(const TextLines& lines, std::u16string_view key) {
  AttributeBlock block = FindAttributeBlock(lines);
  for (size_t i = block.begin; i < block.end; ++i) {
    std::u16string k, v;
    if (ParseExtLine(lines.Text(i), &k, &v) && com::EqualsNoCase(k, key)) return v;
  }
  return std::nullopt;
}

std::optional<std::u16string> ReadExtProperty(std::string_view bytes, std::u16string_view key, const CodePage& code_page) {
  // The encoding is judged on all the bytes, with the byte-order mark still in place; the mark is
  // dropped only afterwards.
  const com::TextEncoding encoding = DetectEncoding(bytes);
  if (encoding == com::TextEncoding::kUtf8Bom) bytes.remove_prefix(3);
  // The lines are kept because the range of the attributes is known only after the parse; their
  // positions match the parser's indexes.
  std::vector<std::u16string> lines;
  HeaderParser parser;
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    std::string_view raw = bytes.substr(0, lf);
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    if (lf != std::string_view::npos && raw.ends_with('\r')) raw.remove_suffix(1);
    lines.push_back(DecodeLine(raw, encoding, code_page));
    if (!parser.Feed(lines.back())) break;
  }
  const ComponentHeader& header = parser.Finish();
  if (!header.ok()) return std::nullopt;
  for (size_t i = header.code_begin; i < header.attributes_end && i < lines.size(); ++i) {
    std::u16string k, v;
    if (ParseExtLine(lines[i], &k, &v) && com::EqualsNoCase(k, key)) return v;
  }
  return std::nullopt;
}

void WriteExtProperty(TextLines& lines, std::u16string_view key, std::u16string_view value) {
  if (key.empty()) throw com::Error(com::kErrInvalidCall, u"VBIDE", u"An extended property needs a key.");
  auto format = [&](bool ascii_only) {
    auto can_hold = [&lines, ascii_only](std::u16string_view t) {
      if (ascii_only) {
        for (char16_t c : t) {
          if (c >= 0x80) return false;
        }
      }
      return lines.CanHold(t);
    };
    return u"Attribute VB_Ext_KEY = " + QuoteValue(key, can_hold) + u" ," + QuoteValue(value, can_hold);
  };
  AttributeBlock block = FindAttributeBlock(lines);
  if (!block.closed) throw com::Error(com::kErrInvalidCall, u"VBIDE", u"The file's header never ends; it keeps no extended properties.");
  // The end of the block stands for "not found", and is also where a new property goes: after the
  // last attribute and before the code.
  size_t index = block.end;
  for (size_t i = block.begin; i < block.end; ++i) {
    std::u16string k, v;
    if (ParseExtLine(lines.Text(i), &k, &v) && com::EqualsNoCase(k, key)) {
      index = i;
      break;
    }
  }
  if (index == block.end) {
    lines.Insert(index, format(false));
  } else {
    lines.Set(index, format(false));
  }
  // Characters that fit the encoding one by one can still change how the file reads: in
  // Windows-1252 the bytes C3 A9 are two characters, in UTF-8 one. The check needs the line in
  // place, so it is written first and, if need be, written again in ASCII.
  if (!lines.ReadsBackAlike()) lines.Set(index, format(true));
}

void RenameInFile(TextLines& lines, std::u16string_view name) {
  AttributeBlock block = FindAttributeBlock(lines);
  std::u16string attribute = u"Attribute VB_Name = \"" + std::u16string(name) + u"\"";
  bool renamed = false;
  for (size_t i = block.begin; i < block.end; ++i) {
    std::u16string_view rest;
    std::u16string text = lines.Text(i);
    if (IsAttribute(text, u"VB_Name", &rest)) {
      lines.Set(i, attribute);
      renamed = true;
      break;
    }
  }
  // The insertion moves only lines from `block.begin` on, so the indexes of the designer block
  // searched below still hold.
  if (!renamed) lines.Insert(block.begin, attribute);
  // The designer block's Begin line names the object too.
  for (size_t i = 1; i < block.begin && i < lines.size(); ++i) {
    std::u16string text = lines.Text(i);
    if (!FirstWordIs(text, u"Begin", true)) continue;
    std::u16string cls, old_name;
    BeginParts(text, &cls, &old_name);
    if (old_name.empty()) break;
    // The search runs from the right because the class may contain the name: in "Begin VB.Form
    // Form" the first match is part of "VB.Form".
    size_t at = text.rfind(old_name);
    if (at != std::u16string::npos) lines.Set(i, text.substr(0, at) + std::u16string(name) + text.substr(at + old_name.size()));
    // Only the outermost Begin names the component; those after it belong to its controls and keep
    // their names.
    break;
  }
}

}  // namespace ide
