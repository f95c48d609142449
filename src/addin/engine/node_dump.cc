#include "addin/engine/node_dump.h"

#include "platform/com/text.h"

namespace engine {
namespace {

// Tabs and line breaks inside a text would break the one-line-per-node
// contract; they are written as spaces.
void AppendField(std::string& out, const std::u16string& text) {
  for (char c : com::ToUtf8(text)) out.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
}

}  // namespace

std::string FormatTsv(const std::vector<CodeNode>& nodes) {
  std::string out;
  for (const CodeNode& node : nodes) {
    out += std::to_string(node.depth);
    out += '\t';
    AppendField(out, node.key);
    out += '\t';
    out += std::to_string(node.colour);
    out += '\t';
    AppendField(out, node.text);
    out += '\t';
    if (node.tag) AppendField(out, *node.tag);
    out += '\t';
    if (node.ensure_visible) out += 'V';
    out += '\n';
  }
  return out;
}

}  // namespace engine
