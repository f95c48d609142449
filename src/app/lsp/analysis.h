// One component's text analysed for the editor: the logic-flow tree the
// add-in would show, with the place of every line in the document, its
// error lines as diagnostics, and the folds of its blocks.
//
// The tree is built once, in source order and with the block end lines, so
// that every block knows the statement that ends it; what the display
// options leave out of the add-in's tree (end lines without ShowSectionEnd)
// and the add-in's sort of the top level are applied only when symbols are
// listed, giving exactly the add-in's tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "addin/engine/code_tree.h"
#include "addin/engine/display_options.h"
#include "addin/engine/error_kind.h"
#include "app/cli/component_input.h"
#include "app/lsp/document.h"

namespace lsp {

// The protocol's symbol kinds that the tree's lines become.
enum class SymbolKind : int {
  kNone = 0, kNamespace = 3, kMethod = 6, kProperty = 7, kField = 8, kEnum = 10, kInterface = 11,
  kFunction = 12, kVariable = 13, kConstant = 14, kKey = 20, kNull = 21, kArray = 18, kObject = 19,
  kEnumMember = 22, kStruct = 23, kEvent = 24,
};

struct TreeLine {
  const engine::clsLine* line = nullptr;
  int32_t parent = -1;        // index in Analysis::lines; -1 under the component
  int32_t child_begin = 0;    // children are lines[child_begin, child_end)
  int32_t child_end = 0;
  int32_t first = 0;          // document line of the statement's first line
  int32_t last = 0;           // and of its last (continued) line
  int32_t range_end = 0;      // the last line of the block, its end statement included
  int32_t fold_end = -1;      // the last line a fold hides; -1 for no fold
  SymbolKind kind = SymbolKind::kNone;  // kNone: not listed as a symbol
  bool end_line = false;      // a block end statement (shown with ShowSectionEnd)
  bool procedure = false;     // Sub, Function or Property
};

struct DiagnosticLine {
  int32_t line = 0;  // document line
  engine::ErrorKind kind = engine::ErrorKind::kNone;
  std::u16string message;
  std::u16string key;  // the error node's key
};

struct Analysis {
  std::u16string component_key;
  std::string source_error;  // the text is not VB6 source; nothing else is set
  engine::CodeTree tree;
  std::vector<TreeLine> lines;  // every line of the tree, siblings together
  int32_t top_end = 0;          // lines[0, top_end) are the top level
  std::vector<DiagnosticLine> diagnostics;
};

// Analyses the document's text, decoded as a component file is. `origin`
// names the file and, when a project lists it, the project, which give the
// component key as the explorer makes it.
std::unique_ptr<Analysis> Analyze(const Document& document, const app::CollectedFile& origin,
                                  const engine::DisplayOptions& options);

// The tree the add-in shows for the analysis under these options: each line
// (an index into Analysis::lines) in the order of the tree's nodes, with its
// depth (1 for the top level). Document symbols are the lines of this tree
// that declare or open something.
struct ShownLine {
  int32_t index;
  int32_t depth;
};
std::vector<ShownLine> AddinTree(const Analysis& analysis, const engine::DisplayOptions& options);

// Protocol values of an analysis.
nlohmann::json DiagnosticsJson(const Analysis& analysis, const Document& document);
nlohmann::json DocumentSymbolsJson(const Analysis& analysis, const Document& document,
                                   const engine::DisplayOptions& options);
nlohmann::json FoldingRangesJson(const Analysis& analysis);

// The name a procedure's statement declares ("Form_Load" for "Private Sub
// Form_Load()").
std::u16string ProcedureName(std::u16string_view statement);

// The range of a line: from the start of its first line to the end of
// `last`.
nlohmann::json LinesRange(const Document& document, int32_t first, int32_t last);

}  // namespace lsp
