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
  std::string format = "text";
  ColorMode color = ColorMode::kAuto;
  std::vector<std::string> paths;
};

int RunTree(const TreeArgs& args, CommandContext& ctx, bool stdout_is_terminal);

}  // namespace app
