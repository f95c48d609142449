/*
 * Writes tree nodes as tab-separated rows, one per node, escaping text so that its content cannot
 * add a column or a row. FormatTsv lays out the fields and passes each text through
 * AppendTsvField, which asks IsUnsafeOutputChar what to escape.
 */
#include "addin/engine/node_dump.h"

#include "platform/com/text.h"

namespace engine {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

bool IsUnsafeOutputChar(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

void AppendTsvField(std::string& out, std::u16string_view text) {
  size_t plain = 0;  // start of the run not yet written
  // Runs one step past the end to flush the last plain run. Surrogates are never escaped, so a
  // pair reaches the UTF-8 conversion whole.
  for (size_t i = 0; i <= text.size(); ++i) {
    char16_t c = i < text.size() ? text[i] : 0;
    if (i < text.size() && c != u'\\' && !IsUnsafeOutputChar(c)) continue;
    out += com::ToUtf8(text.substr(plain, i - plain));
    plain = i + 1;
    if (i == text.size()) break;
    switch (c) {
      case u'\\': out += "\\\\"; break;
      case u'\t': out += "\\t"; break;
      case u'\n': out += "\\n"; break;
      case u'\r': out += "\\r"; break;
      default:
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
  }
}

std::string FormatTsv(const std::vector<CodeNode>& nodes, std::u16string_view key_prefix) {
  std::string out;
  for (const CodeNode& node : nodes) {
    out += std::to_string(node.depth);
    out += '\t';
    AppendTsvField(out, key_prefix);
    AppendTsvField(out, node.line->LineID);
    out += '\t';
    out += std::to_string(node.Colour());
    out += '\t';
    AppendTsvField(out, node.Text());
    out += '\t';
    // A missing tag and an empty one both leave the column empty; its tab is written regardless,
    // which keeps six columns in every row.
    if (std::optional<std::u16string_view> tag = node.Tag()) AppendTsvField(out, *tag);
    out += '\t';
    if (node.EnsureVisible()) out += 'V';
    out += '\n';
  }
  return out;
}

}  // namespace engine
