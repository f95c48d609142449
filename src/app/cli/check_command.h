// fernwick check: every block error of the component files, by file line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli/command.h"

namespace app {

struct CheckArgs {
  std::optional<std::string> options;
  std::vector<std::string> paths;
};

int RunCheck(const CheckArgs& args, CommandContext& ctx, unsigned workers = 0);

}  // namespace app
