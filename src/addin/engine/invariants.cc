/*
 * Turns a bit mask into display options and checks a built tree, returning what is wrong as text a
 * test can print. One check needs only the flattened nodes; the other reads the source again and
 * looks up each statement's id among theirs. Both go through all their input but record at most 20
 * entries.
 */
#include "addin/engine/invariants.h"

#include <unordered_set>

#include "addin/engine/reader.h"
#include "addin/keys/node_key.h"
#include "platform/com/text.h"

namespace engine {

DisplayOptions DisplayOptionsFromBits(unsigned bits) {
  DisplayOptions o;
  bool* flags[] = {&o.ShowConstants, &o.ShowVariables, &o.ShowTypes,     &o.ShowEnums,
                   &o.ShowCompiler,  &o.ShowSectionEnd, &o.SortByName};
  // Bit i sets flags[i], so reordering the array changes what a mask means: 63 clears SortByName
  // alone. Higher bits are ignored.
  for (size_t i = 0; i < std::size(flags); ++i) *flags[i] = (bits >> i) & 1;
  return o;
}

std::vector<std::string> CheckTreeInvariants(const clsLine& root, const std::vector<CodeNode>& nodes,
                                             std::u16string_view key_prefix, int32_t physical_lines) {
  std::vector<std::string> problems;
  auto report = [&](std::string what, std::u16string_view key) {
    if (problems.size() < 20) problems.push_back(what + ": " + com::ToUtf8(key));
  };
  std::unordered_set<std::u16string> keys;
  // The root counts as seen from the start, so a node that leads back to it is reported too.
  std::unordered_set<const clsLine*> seen{&root};
  for (const CodeNode& node : nodes) {
    const std::u16string key = node.Key(key_prefix);
    if (!keys.insert(key).second) report("duplicate key", key);
    if (!seen.insert(node.line).second) report("line twice in the tree", key);
    std::optional<int32_t> index = keys::TrailingLineIndex(node.line->LineID);
    // Indexes count from 0: with 2 physical lines an id may end in 0 or 1.
    if (!index || *index >= physical_lines) report("id without a physical line index", key);
    const clsLine* expected_parent = node.parent < 0 ? &root : nodes[node.parent].line;
    if (node.line->Parent().get() != expected_parent) report("wrong Parent", key);
  }
  return problems;
}

std::vector<std::string> CheckEveryStatementShown(std::u16string_view code_text,
                                                  const std::vector<CodeNode>& nodes) {
  std::unordered_set<std::u16string> shown;
  for (const CodeNode& node : nodes) {
    std::u16string_view id = node.line->LineID;
    shown.insert(std::u16string(id));
    // An error line's id is a rule's prefix (letters, "#" or underscores)
    // before the id of the statement it reports.
    size_t start = 0;
    // "___@~0" gives "@~0": the "@~" stays, being part of a split-off statement's own id.
    while (start < id.size() && (id[start] == u'_' || id[start] == u'#' || (id[start] >= u'A' && id[start] <= u'Z'))) {
      ++start;
    }
    shown.insert(std::u16string(id.substr(start)));
  }
  std::vector<std::string> missing;
  // Read afresh, since building a tree empties the stack it is given.
  auto stack = BuildLineStack(code_text, true);
  while (stack->Count() > 0) {
    auto line = std::static_pointer_cast<clsLine>(stack->Pop().ObjectRef());
    if (!shown.contains(std::u16string(line->LineID.view())) && missing.size() < 20) missing.push_back(com::ToUtf8(line->LineID));
  }
  return missing;
}

}  // namespace engine
