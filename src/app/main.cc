/*
 * Sets up one command-line parser with the shared option and the sub-commands, runs it and turns
 * the outcome into the exit code. Sub-commands share one context, whose exit_code is returned
 * after the output is flushed.
 */
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

#include "app/cli/command.h"
#include "app/cli/commands.h"
#include "app/cli/default_options.h"
#include "app/cli/suggest.h"
#include "app/desktop/ide_command.h"
#include "app/lsp/lsp_command.h"

namespace {

// Sub-commands in the order --help lists them.
constexpr app::CommandRegistrar kCommands[] = {
    app::RegisterTreeCommand,
    app::RegisterCheckCommand,
    app::RegisterOptionsCommand,
    app::RegisterRenderMenuCommand,
    app::RegisterRenderFormCommand,
    app::RegisterLspCommand,
    app::RegisterIdeCommand,
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Fernwick: logic-flow trees and block checks of VB6 source", "fernwick"};
  cli.require_subcommand(1);
  cli.set_version_flag("--version", std::string("fernwick ") + FERNWICK_VERSION);
  app::CommandContext ctx{std::cout, std::cerr};
  // --registry may be given before or after the sub-command.
  app::AddRegistryOption(cli, ctx);
  cli.fallthrough();
  for (app::CommandRegistrar add : kCommands) add(cli, ctx);
  if (argc == 1) {
    std::cerr << cli.help();
    return app::kExitUsage;
  }
  // Checked before the parse, so that this message appears instead of the parser's own.
  if (std::string message = app::UnknownCommandMessage(cli, argc, argv); !message.empty()) {
    std::cerr << "fernwick: " << message << "\n";
    return app::kExitUsage;
  }
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests also arrive as a ParseError, with code 0; other codes become
    // kExitUsage.
    int code = cli.exit(e, std::cout, std::cerr);
    return code == 0 ? app::kExitOk : app::kExitUsage;
  }
  // Buffered output may fail only at the flush, as on a full disk. Clearing errno keeps an older
  // failure from being named as the reason.
  errno = 0;
  if (!(std::cout << std::flush)) {
    std::cerr << "fernwick: cannot write the output" << (errno ? std::string(": ") + std::strerror(errno) : "") << "\n";
    return app::kExitUsage;
  }
  return ctx.exit_code;
}
