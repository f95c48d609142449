// fernwick check: every block error of the component files, by file line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/command.h"

namespace app {

struct CheckArgs {
  std::optional<std::string> options;
  std::vector<std::string> paths;
  std::string format = "text";            // text, json or sarif
  bool quiet = false;                     // no summary
  std::optional<size_t> max_errors{};     // stop reporting after this many
  std::optional<std::string> defines{};   // --define NAME=VALUE,...: analyse only live #If branches
  std::optional<std::string> encoding{};  // --encoding NAME: the files' code page
};

// `workers` 0: one per CPU this process may use.
int RunCheck(const CheckArgs& args, CommandContext& ctx, unsigned workers = 0);

}  // namespace app
