/*
 * Converts between the bytes of an export file and a Hive. Reading decodes the bytes, splits the
 * text into lines and runs Parser over them once, applying each key or value line to the hive as
 * it is met. Comment lines wait in a pending list until a key, a value, a blank line or the end of
 * the text decides where they belong. Writing walks the key tree and uses the readable form of a
 * value where one fits, else hex bytes. The blank line written after a section is what lets the
 * reader give trailing comments back to the right key.
 */
#include "platform/winreg/reg_file.h"

#include <cstdio>
#include <vector>

#include "platform/com/text.h"

namespace winreg {
namespace {

using com::FromUtf8;
using com::ToUtf8;

std::u16string_view TrimWhite(std::u16string_view s) {
  auto white = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Parses 1..max_digits hex digits making up all of `s`.
std::optional<uint32_t> ParseHex(std::u16string_view s, size_t max_digits) {
  if (s.empty() || s.size() > max_digits) return std::nullopt;
  uint32_t value = 0;
  for (char16_t c : s) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return value;
}

// The terminating zero is part of a string's stored data, so "x" becomes the four bytes 78 00 00
// 00. PlainText checks for these two zero bytes before it allows the quoted form.
std::vector<uint8_t> Utf16Data(std::u16string_view text) {
  std::string bytes = com::ToUtf16Le(text);
  bytes.append(2, '\0');
  return {bytes.begin(), bytes.end()};
}

class Parser {
 public:
  Parser(std::u16string_view text, Hive& hive) : hive_(hive) {
    size_t start = 0;
    // Using <= gives empty text one empty line, and text ending in a line feed a last empty one.
    // The views point into `text`, which must outlive the parser.
    while (start <= text.size()) {
      size_t end = text.find(u'\n', start);
      if (end == std::u16string_view::npos) end = text.size();
      std::u16string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
      lines_.push_back(line);
      start = end + 1;
    }
  }

  std::optional<RegFileError> Run() {
    bool header_seen = false;
    for (index_ = 0; index_ < lines_.size(); ++index_) {
      std::u16string_view line = TrimWhite(lines_[index_]);
      if (line.empty()) {
        // Comments a blank line parts from what follows stay where they are.
        EndSection();
        continue;
      }
      if (!header_seen) {
        if (line != FromUtf8(kRegFileHeader)) {
          return Fail("expected \"" + std::string(kRegFileHeader) + "\" as the first line");
        }
        header_seen = true;
      } else if (line.front() == u';') {
        pending_.push_back(CommentText(lines_[index_]));
      } else if (line.front() == u'[') {
        if (auto error = Section(line)) return error;
      } else if (auto error = ValueLine(line)) {
        return error;
      }
    }
    if (!header_seen) return RegFileError{1, "empty file: expected \"" + std::string(kRegFileHeader) + "\""};
    EndSection();
    // This waits for the whole file, since a value deleted on one line may be set again further
    // down and then keeps its comments.
    for (RegKey& root : hive_.roots) KeepOrphanComments(root);
    return std::nullopt;
  }

 private:
  RegFileError Fail(std::string message) const {
    return {static_cast<int>(index_ + 1), std::move(message)};
  }

  static std::u16string CommentText(std::u16string_view line) {
    while (!line.empty() && (line.back() == u' ' || line.back() == u'\t' || line.back() == u'\r')) line.remove_suffix(1);
    return std::u16string(line);
  }

  static void Append(Comments& to, Comments& from) {
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
  }

  // Comments after the last value stay at the end of the key (at the top
  // of the file before the first key).
  void EndSection() { Append(current_ ? current_->trailing_comments : hive_.comments, pending_); }

  // Comments of values the file deletes again stay at the end of their key.
  static void KeepOrphanComments(RegKey& key) {
    for (auto it = key.value_comments.begin(); it != key.value_comments.end();) {
      if (key.values.contains(it->first)) {
        ++it;
        continue;
      }
      Append(key.trailing_comments, it->second);
      it = key.value_comments.erase(it);
    }
    for (auto& [name, sub] : key.subkeys) KeepOrphanComments(sub);
  }

  std::optional<RegFileError> Section(std::u16string_view line) {
    if (line.back() != u']') return Fail("a key line must end with ']'");
    line = line.substr(1, line.size() - 2);
    bool remove = !line.empty() && line.front() == u'-';
    if (remove) line.remove_prefix(1);
    KeyPath path;
    size_t start = 0;
    // HKEY_CURRENT_USER\A\B gives three names, the first being the root. A doubled, leading or
    // trailing backslash leaves an empty name and is refused.
    while (true) {
      size_t end = line.find(u'\\', start);
      path.emplace_back(line.substr(start, end == std::u16string_view::npos ? end : end - start));
      if (path.back().empty()) return Fail("empty key name in \"" + ToUtf8(line) + "\"");
      if (end == std::u16string_view::npos) break;
      start = end + 1;
    }
    std::optional<HKEY> root = RootByName(path.front());
    if (!root) return Fail("unknown root key \"" + ToUtf8(path.front()) + "\"");
    path.erase(path.begin());
    if (remove) EndSection();  // a key the file deletes takes no comments along
    // A deletion leaves no current key: the pointer could refer to the erased key or one below it,
    // and a value line that follows is rejected instead of landing in the previous section.
    current_ = nullptr;
    if (!remove) {
      current_ = &hive_.Create(*root, path);
      Append(current_->comments, pending_);
    } else if (!path.empty()) {
      // Erasing goes through the parent, and Find creates nothing, so deleting a key that isn't
      // there changes nothing. A bare root has no parent and stays as it is.
      KeyPath parent(path.begin(), path.end() - 1);
      if (RegKey* key = hive_.Find(*root, parent)) key->subkeys.erase(path.back());
    }
    return std::nullopt;
  }

  // Reads a quoted string starting at line[pos] == '"'; leaves pos after it.
  std::optional<RegFileError> Quoted(std::u16string_view line, size_t& pos, std::u16string& out) {
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
      char16_t c = line[pos];
      if (c == u'"') {
        ++pos;
        return std::nullopt;
      }
      if (c == u'\\') {
        if (pos + 1 >= line.size() || (line[pos + 1] != u'\\' && line[pos + 1] != u'"')) {
          return Fail("unknown escape in a quoted name or string (only \\\\ and \\\" are allowed)");
        }
        c = line[++pos];
      }
      out.push_back(c);
    }
    return Fail("missing closing quote");
  }

  std::optional<RegFileError> ValueLine(std::u16string_view line) {
    if (!current_) return Fail("a value outside a key section");
    std::u16string name;
    size_t pos = 0;
    if (line.front() == u'@') {
      pos = 1;
    } else if (line.front() == u'"') {
      if (auto error = Quoted(line, pos, name)) return error;
    } else {
      return Fail("expected a value name in quotes or @");
    }
    std::u16string_view rest = TrimWhite(line.substr(pos));
    if (rest.empty() || rest.front() != u'=') return Fail("expected '=' after the value name");
    rest = TrimWhite(rest.substr(1));

    // Runs before the data is read so that a deletion keeps its comments too; KeepOrphanComments
    // moves them later if the name has no value in the end.
    if (!pending_.empty()) Append(current_->value_comments[name], pending_);
    RegValue value;
    if (rest == u"-") {
      current_->values.erase(name);
      return std::nullopt;
    } else if (!rest.empty() && rest.front() == u'"') {
      std::u16string text;
      pos = 0;
      if (auto error = Quoted(rest, pos, text)) return error;
      if (!TrimWhite(rest.substr(pos)).empty()) return Fail("unexpected text after the closing quote");
      value = {REG_SZ, Utf16Data(text)};
    } else if (rest.starts_with(u"dword:")) {
      std::optional<uint32_t> n = ParseHex(rest.substr(6), 8);
      if (!n) return Fail("dword: needs 1 to 8 hex digits");
      value.type = REG_DWORD;
      // Lowest byte first: dword:0000000a is stored as 0a 00 00 00.
      for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<uint8_t>(*n >> (8 * i)));
    } else if (rest.starts_with(u"hex")) {
      if (auto error = HexData(rest.substr(3), value)) return error;
    } else {
      return Fail("unknown value data (expected \"text\", dword:, hex: or hex(type):)");
    }
    // An existing entry takes the new data but keeps the spelling it was first stored with: "x"
    // followed by "X" leaves one value named x.
    current_->values[name] = std::move(value);
    return std::nullopt;
  }

  // `rest` follows "hex": ":" or "(type):", then bytes, possibly continued
  // on following lines after a trailing backslash.
  std::optional<RegFileError> HexData(std::u16string_view rest, RegValue& value) {
    value.type = REG_BINARY;
    if (!rest.empty() && rest.front() == u'(') {
      size_t close = rest.find(u')');
      std::optional<uint32_t> type;
      if (close != std::u16string_view::npos) type = ParseHex(rest.substr(1, close - 1), 8);
      if (!type) return Fail("hex(type): needs a type of 1 to 8 hex digits");
      value.type = *type;
      rest = rest.substr(close + 1);
    }
    if (rest.empty() || rest.front() != u':') return Fail("expected ':' after hex");
    rest = TrimWhite(rest.substr(1));
    while (true) {
      // The line is already trimmed, so spaces behind the backslash don't hide it. It must come
      // off before the bytes are split, or it would be read as part of the last item.
      bool more = !rest.empty() && rest.back() == u'\\';
      if (more) rest.remove_suffix(1);
      size_t start = 0;
      while (start < rest.size()) {
        size_t comma = rest.find(u',', start);
        std::u16string_view item =
            TrimWhite(rest.substr(start, comma == std::u16string_view::npos ? comma : comma - start));
        std::optional<uint32_t> byte = ParseHex(item, 2);
        if (!byte) return Fail("bad byte \"" + ToUtf8(item) + "\" in hex data");
        value.data.push_back(static_cast<uint8_t>(*byte));
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
        if (TrimWhite(rest.substr(start)).empty()) {
          // A comma may end the line before the continuation backslash;
          // without one, the data was cut short.
          if (!more) return Fail("hex data ends with ',' and no continuation line (\\ missing or data cut short)");
          break;
        }
      }
      if (!more) return std::nullopt;
      // Moving index_ here makes Run resume after the continuation lines and makes errors name the
      // line with the bad byte. At the end of the file it steps back so that the error names the
      // last line that exists.
      if (++index_ >= lines_.size()) {
        --index_;
        return Fail("hex data continues past the end of the file");
      }
      rest = TrimWhite(lines_[index_]);
    }
  }

  Hive& hive_;
  Comments pending_;  // comment lines not yet followed by a key or value
  std::vector<std::u16string_view> lines_;
  size_t index_ = 0;
  // Stays valid while other keys are added, because std::map does not move its elements.
  RegKey* current_ = nullptr;
};

// Text of an export file, whichever way it was encoded.
std::optional<std::u16string> DecodeRegFile(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) {
    if (bytes.size() % 2) return std::nullopt;
    return com::FromUtf16Le(bytes.substr(2));
  }
  // Detects the zero high byte of a leading ASCII character: W is 57 00 in UTF-16LE.
  if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0) {  // UTF-16LE without BOM
    if (bytes.size() % 2) return std::nullopt;
    return com::FromUtf16Le(bytes);
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) return FromUtf8(bytes.substr(3));
  return com::DecodeFileText(bytes).text;
}

// ---- Writing ----

void AppendQuoted(std::string& out, std::u16string_view text) {
  out.push_back('"');
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') out.push_back('\\');
    out += ToUtf8(std::u16string_view(&c, 1));
  }
  out.push_back('"');
}

// A REG_SZ that is one zero-terminated line of well-formed text can be
// written as "text"; any other data is written as hex(1): to keep it exact.
std::optional<std::u16string> PlainText(const RegValue& value) {
  const auto& d = value.data;
  // Besides REG_SZ this needs a whole number of 16-bit units and a zero as the last one;
  // zero-length data and the two bytes 61 62 fail and go to hex.
  if (value.type != REG_SZ || d.size() < 2 || d.size() % 2 || d[d.size() - 1] || d[d.size() - 2]) {
    return std::nullopt;
  }
  std::u16string text = com::FromUtf16Le(
      std::string_view(reinterpret_cast<const char*>(d.data()), d.size() - 2));
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A line feed would split the quoted string over two lines, and Quoted knows no escape for it.
    // An embedded zero also ends up in hex.
    if (c < 0x20 && c != u'\t') return std::nullopt;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A surrogate counts only as a high and low pair, since UTF-8 has no form for a lone one.
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
  }
  return text;
}

void AppendData(std::string& out, const RegValue& value, size_t line_start) {
  char buf[16];
  if (std::optional<std::u16string> text = PlainText(value)) {
    AppendQuoted(out, *text);
    return;
  }
  // Only exactly four bytes fit dword:. The bytes 05 00 00 80 are gathered from the top down into
  // dword:80000005, while a one-byte REG_DWORD is written as hex(4):01.
  if (value.type == REG_DWORD && value.data.size() == 4) {
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n << 8 | value.data[i];
    std::snprintf(buf, sizeof buf, "dword:%08x", n);
    out += buf;
    return;
  }
  if (value.type == REG_BINARY) {
    out += "hex:";
  } else {
    std::snprintf(buf, sizeof buf, "hex(%x):", value.type);
    out += buf;
  }
  // Lines are wrapped before 80 columns, as Windows wraps them.
  for (size_t i = 0; i < value.data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", value.data[i]);
    out += buf;
    if (i + 1 == value.data.size()) break;
    out.push_back(',');
    // Each byte adds three characters. After "Long"=hex: (11 characters) 21 bytes reach 74 and 22
    // reach 77, so the line breaks there. The new start leaves the two spaces of indentation
    // counted in the next line's length.
    if (out.size() - line_start > 75) {
      out += "\\\n  ";
      line_start = out.size() - 2;
    }
  }
}

void AppendComments(std::string& out, const Comments& comments) {
  for (const std::u16string& line : comments) out += ToUtf8(line) + "\n";
}

bool HasComments(const RegKey& key) {
  return !key.comments.empty() || !key.value_comments.empty() || !key.trailing_comments.empty();
}

// `path` is one shared buffer: each child appends its name and the length is restored afterwards,
// so the caller gets it back unchanged. `write_section` can be false only for a root; a sub-key is
// written even when empty, or it would be lost on reading.
void AppendKey(std::string& out, std::string& path, const RegKey& key, bool write_section) {
  if (write_section) {
    AppendComments(out, key.comments);
    out += "[" + path + "]\n";
    for (const auto& [name, value] : key.values) {
      if (auto it = key.value_comments.find(name); it != key.value_comments.end()) AppendComments(out, it->second);
      size_t line_start = out.size();
      if (name.empty()) {
        out.push_back('@');
      } else {
        AppendQuoted(out, name);
      }
      out.push_back('=');
      AppendData(out, value, line_start);
      out.push_back('\n');
    }
    AppendComments(out, key.trailing_comments);
    // Those of values deleted since, where the file will read them again.
    for (const auto& [name, comments] : key.value_comments) {
      if (!key.values.contains(name)) AppendComments(out, comments);
    }
    // Ends the section so that Run files the comments above under this key. Without it they would
    // move to the next key line.
    out.push_back('\n');
  }
  for (const auto& [name, sub] : key.subkeys) {
    size_t length = path.size();
    path += "\\" + ToUtf8(name);
    AppendKey(out, path, sub, true);
    path.resize(length);
  }
}

}  // namespace

std::optional<RegFileError> ParseRegFile(std::string_view bytes, Hive& hive) {
  std::optional<std::u16string> text = DecodeRegFile(bytes);
  if (!text) return RegFileError{1, "UTF-16 file with an odd number of bytes"};
  return Parser(*text, hive).Run();
}

std::string FormatRegFile(const Hive& hive) {
  std::string out(kRegFileHeader);
  out += "\n\n";
  if (!hive.comments.empty()) {
    AppendComments(out, hive.comments);
    out += "\n";
  }
  for (HKEY root = HKEY_CLASSES_ROOT; root <= HKEY_USERS; ++root) {
    std::string path = ToUtf8(RootName(root));
    const RegKey& key = hive.Root(root);
    // Roots always exist in a Hive, so one without values or comments needs no section of its own;
    // its sub-keys are still visited.
    AppendKey(out, path, key, !key.values.empty() || HasComments(key));
  }
  return out;
}

}  // namespace winreg
