// The block errors of one component as findings a tool can report: each
// with the file line it concerns, a stable rule id for its kind, and for a
// block left open the statement that opened it. Shared by `fernwick check`
// and the language server.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addin/engine/display_options.h"
#include "addin/engine/error_kind.h"
#include "platform/ide/component_file.h"

namespace app {

// One kind of block error; its id (engine::ErrorRuleId) never changes once
// published.
struct Rule {
  engine::ErrorKind kind;   // one of the kinds it covers
  const char* title;        // a short sentence for tools that list rules
  const char* description;  // what it means and what to do
  std::string_view id() const { return engine::ErrorRuleId(kind); }
};

// Every rule, in a fixed order (SARIF lists them by index).
std::span<const Rule> BlockRules();

struct Finding {
  int32_t line = 0;         // 1-based line in the file
  const Rule* rule = nullptr;
  std::string message;      // the error line's text, UTF-8: "ERROR - NO end if"
  // For a block left open: the line of the statement that opened it and
  // that statement (shortened as the tree shows it). The finding itself
  // stands where the block had to be closed: the statement that closed it
  // for good, or the file's last line.
  std::optional<int32_t> opened_line;
  std::string opened_text;
};

// Reads `source` as the add-in does (with `options`; the order of the top
// level does not matter here) and returns its block errors by line.
std::vector<Finding> FindBlockErrors(std::u16string_view component_key, const ide::ComponentSource& source,
                                     engine::DisplayOptions options);
// The same, taking over the source's code text instead of copying it.
std::vector<Finding> FindBlockErrors(std::u16string_view component_key, ide::ComponentSource&& source,
                                     engine::DisplayOptions options);

}  // namespace app
