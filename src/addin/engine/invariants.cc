#include "addin/engine/invariants.h"

#include <unordered_set>

#include "platform/com/text.h"

namespace engine {

std::vector<std::string> CheckTreeInvariants(const clsLine& root, const std::vector<CodeNode>& nodes,
                                             int32_t physical_lines) {
  std::vector<std::string> problems;
  auto report = [&](std::string what, const std::u16string& key) {
    if (problems.size() < 20) problems.push_back(what + ": " + com::ToUtf8(key));
  };
  std::unordered_set<std::u16string> keys;
  std::unordered_set<const clsLine*> seen{&root};
  for (const CodeNode& node : nodes) {
    if (!keys.insert(node.key).second) report("duplicate key", node.key);
    if (!seen.insert(node.line).second) report("line twice in the tree", node.key);
    std::optional<int32_t> index = TrailingLineIndex(node.line->LineID);
    if (!index || *index >= physical_lines) report("id without a physical line index", node.key);
    const clsLine* expected_parent = node.parent < 0 ? &root : nodes[node.parent].line;
    if (node.line->Parent().get() != expected_parent) report("wrong Parent", node.key);
  }
  return problems;
}

}  // namespace engine
