/*
 * Turns the error nodes of a loaded code tree into findings sorted by file line. Both public
 * overloads force reading order, load the tree and pass its nodes to the internal function, which
 * picks a rule for each error-coloured node and maps the line index ending its id to a file line.
 * For a block left open, that index gives the opening statement, and the finding's own line comes
 * from the statement that follows.
 */
#include "app/cli/findings.h"

#include <algorithm>
#include <utility>
#include <unordered_map>

#include "addin/engine/code_tree.h"
#include "addin/engine/error_kind.h"
#include "addin/keys/node_key.h"
#include "platform/com/text.h"

namespace app {
namespace {

// One per rule id (engine::ErrorRuleId, shared with the language server's
// diagnostics), each named by one of the error kinds it covers.
const Rule kRules[] = {
    {engine::ErrorKind::kBlockNotClosed, "A block is never closed",
     "A block (Sub, If, For, Select Case, ...) has no end statement before the next procedure or the end of the "
     "file. The finding stands where the block had to be closed; the note points at the statement that opened it."},
    {engine::ErrorKind::kEndWithoutStart, "A block end or branch without its start",
     "An End statement, Next, Loop, Wend, Else, ElseIf, Case, #Else, #ElseIf or #End If where its block is not the "
     "innermost open one."},
    {engine::ErrorKind::kNextNesting, "Next closes the wrong For",
     "A Next names a variable other than the one of the innermost open For."},
    {engine::ErrorKind::kMisplacedDeclaration, "A declaration inside an Enum or Type",
     "A variable declaration inside an Enum or Type block, which cannot hold one."},
};

// Kinds sharing a rule id get one entry, so the rule's kind may differ from the line's own; an id
// without an entry gets the second rule.
const Rule& RuleOf(const engine::clsLine& line) {
  std::string_view id = engine::ErrorRuleId(engine::ErrorKindOf(line));
  for (const Rule& rule : kRules) {
    if (rule.id() == id) return rule;
  }
  return kRules[1];
}

// Takes a 0-based code line; the result 0, never a valid 1-based line, stands for a missing or
// out-of-range index.
int32_t FileLine(const ide::ComponentSource& source, std::optional<int32_t> index) {
  if (!index || *index < 0 || *index >= static_cast<int32_t>(source.file_lines.size())) return 0;
  return source.file_lines[static_cast<size_t>(*index)];
}

}  // namespace

std::span<const Rule> BlockRules() { return kRules; }

namespace {

// An error for a block left open is made when a procedure statement (or the
// end of the code) closes every open block; with the top level in reading
// order, the next node that is not such an error is that statement.
std::vector<Finding> FindBlockErrors(const engine::LoadedCode& code, const ide::ComponentSource& source) {
  const std::vector<engine::CodeNode>& nodes = code.nodes;
  const int32_t last_line = source.file_lines.empty() ? 1 : source.file_lines.back();
  auto left_open = [&](size_t i) {
    return engine::ErrorKindOf(*nodes[i].line) == engine::ErrorKind::kBlockNotClosed;
  };

  // For each node, the next one that is not an error for a block left open.
  std::vector<size_t> next_statement(nodes.size() + 1, nodes.size());
  // Filled from the back, with the extra last slot as end marker: nodes Sub, error, error, Sub
  // give 0, 3, 3, 3.
  for (size_t i = nodes.size(); i-- > 0;) next_statement[i] = left_open(i) ? next_statement[i + 1] : i;
  std::unordered_map<std::u16string_view, size_t> node_of_id;

  std::vector<Finding> findings;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].Colour() != engine::errColor) continue;
    std::u16string_view id = nodes[i].line->LineID;
    Finding finding;
    finding.rule = &RuleOf(*nodes[i].line);
    finding.message = com::ToUtf8(nodes[i].line->LineContent);
    std::optional<int32_t> index = keys::TrailingLineIndex(id);
    if (finding.rule->kind != engine::ErrorKind::kBlockNotClosed) {
      finding.line = FileLine(source, index);
      findings.push_back(std::move(finding));
      continue;
    }
    finding.opened_line = FileLine(source, index);
    finding.line = last_line;
    if (size_t next = next_statement[i]; next < nodes.size()) {
      std::optional<int32_t> closing = keys::TrailingLineIndex(nodes[next].line->LineID);
      // Without a statement after the opener the last line stands; opener index 2 and closing
      // index 9 give file_lines[9].
      if (closing && index && *closing > *index) finding.line = FileLine(source, closing);
    }
    // Built at the first block left open; the keys are views into the nodes' ids, and emplace
    // keeps the first of equal ids.
    if (node_of_id.empty()) {
      for (size_t j = 0; j < nodes.size(); ++j) node_of_id.emplace(nodes[j].line->LineID, j);
    }
    // The opener's id follows the last '~'; without one, npos + 1 wraps to 0 and the whole id is
    // looked up.
    if (auto opener = node_of_id.find(id.substr(id.rfind(u'~') + 1)); opener != node_of_id.end()) {
      finding.opened_text = com::ToUtf8(nodes[opener->second].Text());
    }
    findings.push_back(std::move(finding));
  }
  // Stable, so findings on the same line keep tree order.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return findings;
}

}  // namespace

std::vector<Finding> FindBlockErrors(std::u16string_view component_key, const ide::ComponentSource& source,
                                     engine::DisplayOptions options) {
  options.SortByName = false;
  return FindBlockErrors(engine::LoadCode(component_key, source.code_text, options), source);
}

std::vector<Finding> FindBlockErrors(std::u16string_view component_key, ide::ComponentSource&& source,
                                     engine::DisplayOptions options) {
  options.SortByName = false;
  // Only the text is moved out; file_lines is still needed to map the findings.
  return FindBlockErrors(engine::LoadCode(component_key, std::move(source.code_text), options), source);
}

}  // namespace app
