// A sub-command of the fernwick command line. Each command lives in a file
// of its own and registers itself with CLI11; main.cc keeps the table.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

namespace app {

struct CommandContext {
  std::ostream& out;
  std::ostream& err;
  int exit_code = 0;  // set by the command that ran
  std::string registry_file{};   // --registry FILE; empty for the default registry file
  bool registry_warned = false;  // a registry file that cannot be used was reported already
};

// Adds the sub-command to `cli`; its callback stores the exit code in `ctx`.
using CommandRegistrar = void (*)(CLI::App& cli, CommandContext& ctx);

// Exit codes shared by every command.
constexpr int kExitOk = 0;
constexpr int kExitFindings = 1;  // the command worked and found errors
constexpr int kExitUsage = 2;     // bad arguments, or an input could not be read

}  // namespace app
