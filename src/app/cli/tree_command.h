// fernwick tree: the logic-flow tree of each component file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/text_tree.h"

namespace app {

struct TreeArgs {
  std::optional<std::string> options;
  std::optional<std::string> component;
  std::string format = "text";  // text, tsv or json
  ColorMode color = ColorMode::kAuto;
  std::vector<std::string> paths;
  std::optional<std::string> defines{};
  std::optional<std::string> encoding{};
  unsigned jobs = 0;  // 0: one per CPU this process may use
};

// Exit status 0 when no tree shows an error line, 1 when one does, 2 for a
// usage error or a file that cannot be read.
int RunTree(const TreeArgs& args, CommandContext& ctx, bool stdout_is_terminal);

}  // namespace app
