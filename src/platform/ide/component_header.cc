#include "platform/ide/component_header.h"

#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/ide/stored_value.h"

namespace ide {
namespace {

std::u16string_view Blanks(std::u16string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  return line.substr(i);
}

bool FirstWordIs(std::u16string_view line, std::u16string_view word, bool need_more = false) {
  std::u16string_view t = Blanks(line);
  if (t.size() < word.size() || !com::EqualsNoCase(t.substr(0, word.size()), word)) return false;
  if (t.size() == word.size()) return !need_more;
  return t[word.size()] == u' ' || t[word.size()] == u'\t';
}

// "Attribute NAME = ..." with NAME compared without case; `rest` is the text after "=".
bool IsAttribute(std::u16string_view line, std::u16string_view name, std::u16string_view* rest) {
  if (!FirstWordIs(line, u"Attribute", true)) return false;
  std::u16string_view t = Blanks(Blanks(line).substr(9));
  if (t.size() < name.size() || !com::EqualsNoCase(t.substr(0, name.size()), name)) return false;
  t = Blanks(t.substr(name.size()));
  if (t.empty() || t[0] != u'=') return false;
  *rest = t.substr(1);
  return true;
}

// The parts of "Begin VB.Form frmMain".
void BeginParts(std::u16string_view line, std::u16string* cls, std::u16string* name) {
  std::u16string_view t = com::Trim(Blanks(line).substr(5));
  t = Blanks(t);
  size_t space = t.find_first_of(u" \t");
  if (space == std::u16string_view::npos) {
    *cls = t;
    return;
  }
  *cls = t.substr(0, space);
  *name = com::Trim(Blanks(t.substr(space)));
}

// Walks header lines one at a time; done once the first code line (or the
// name) is reached.
class HeaderScanner {
 public:
  // Returns false once the header is over.
  bool Feed(std::u16string_view line, HeaderInfo& info) {
    switch (state_) {
      case State::kStart:
        if (FirstWordIs(line, u"VERSION", true)) {
          state_ = State::kObjects;
          return true;
        }
        state_ = State::kAttributes;
        return Feed(line, info);
      case State::kObjects:
        if (FirstWordIs(line, u"Object")) return true;
        if (FirstWordIs(line, u"Begin")) {
          std::u16string name;
          BeginParts(line, &info.designer, &name);
          info.vb_name = name;
          state_ = State::kBlock;
          depth_ = 1;
          return true;
        }
        state_ = State::kAttributes;
        return Feed(line, info);
      case State::kBlock:
        if (FirstWordIs(line, u"Begin") || FirstWordIs(line, u"BeginProperty")) {
          ++depth_;
        } else if ((FirstWordIs(line, u"End") || FirstWordIs(line, u"EndProperty")) && --depth_ == 0) {
          state_ = State::kAttributes;
        }
        return true;
      case State::kAttributes: {
        std::u16string_view rest;
        if (IsAttribute(line, u"VB_Name", &rest)) {
          if (auto name = ParseQuotedValue(rest)) info.vb_name = *name;
          return false;
        }
        return FirstWordIs(line, u"Attribute", true);
      }
    }
    return false;
  }
  bool in_block() const { return state_ == State::kBlock; }

 private:
  enum class State { kStart, kObjects, kBlock, kAttributes };
  State state_ = State::kStart;
  int depth_ = 0;
};

std::u16string DecodeHeaderLine(std::string_view raw) {
  bool multibyte = false;
  return com::IsValidUtf8(raw, &multibyte) && multibyte ? com::FromUtf8(raw) : com::FromAnsi(raw);
}

}  // namespace

HeaderInfo ReadComponentHeader(std::string_view bytes) {
  HeaderInfo info;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (bytes.find('\0') != std::string_view::npos) {
    info.error = "not a VB6 source file (it holds binary data)";
    return info;
  }
  HeaderScanner scanner;
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (!scanner.Feed(DecodeHeaderLine(line), info)) {
      info.ok = true;
      return info;
    }
  }
  if (scanner.in_block()) {
    info.error = "the header's Begin block is never closed by End";
    return info;
  }
  info.ok = true;
  return info;
}

AttributeBlock FindAttributeBlock(const TextLines& lines) {
  size_t i = 0;
  if (lines.size() > 0 && FirstWordIs(lines.Text(0), u"VERSION", true)) {
    i = 1;
    while (i < lines.size() && FirstWordIs(lines.Text(i), u"Object")) ++i;
    if (i < lines.size() && FirstWordIs(lines.Text(i), u"Begin")) {
      int depth = 0;
      bool closed = false;
      for (; i < lines.size() && !closed; ++i) {
        std::u16string text = lines.Text(i);
        if (FirstWordIs(text, u"Begin") || FirstWordIs(text, u"BeginProperty")) {
          ++depth;
        } else if ((FirstWordIs(text, u"End") || FirstWordIs(text, u"EndProperty")) && --depth == 0) {
          closed = true;
        }
      }
      if (!closed) return AttributeBlock{i, i, false};
    }
  }
  AttributeBlock block{i, i, true};
  while (block.end < lines.size() && FirstWordIs(lines.Text(block.end), u"Attribute", true)) ++block.end;
  return block;
}

namespace {

// The key of an "Attribute VB_Ext_KEY = "key" ,"value"" line, and its value.
bool ParseExtLine(std::u16string_view line, std::u16string* key, std::u16string* value) {
  std::u16string_view rest;
  if (!IsAttribute(line, u"VB_Ext_KEY", &rest)) return false;
  auto k = ParseQuotedValue(rest, &rest);
  if (!k) return false;
  rest = Blanks(rest);
  if (rest.empty() || rest[0] != u',') return false;
  auto v = ParseQuotedValue(rest.substr(1));
  *key = *k;
  *value = v ? *v : std::u16string(com::Trim(rest.substr(1)));
  return true;
}

}  // namespace

std::optional<std::u16string> ReadExtProperty(const TextLines& lines, std::u16string_view key) {
  AttributeBlock block = FindAttributeBlock(lines);
  for (size_t i = block.begin; i < block.end; ++i) {
    std::u16string k, v;
    if (ParseExtLine(lines.Text(i), &k, &v) && com::EqualsNoCase(k, key)) return v;
  }
  return std::nullopt;
}

void WriteExtProperty(TextLines& lines, std::u16string_view key, std::u16string_view value) {
  if (key.empty()) throw com::Error(5, u"VBIDE", u"An extended property needs a key.");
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
  if (!block.closed) throw com::Error(5, u"VBIDE", u"The file's header never ends; it keeps no extended properties.");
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
  if (!renamed) lines.Insert(block.begin, attribute);
  // The designer block's Begin line names the object too.
  for (size_t i = 1; i < block.begin && i < lines.size(); ++i) {
    std::u16string text = lines.Text(i);
    if (!FirstWordIs(text, u"Begin", true)) continue;
    std::u16string cls, old_name;
    BeginParts(text, &cls, &old_name);
    if (old_name.empty()) break;
    size_t at = text.rfind(old_name);
    if (at != std::u16string::npos) lines.Set(i, text.substr(0, at) + std::u16string(name) + text.substr(at + old_name.size()));
    break;
  }
}

}  // namespace ide
