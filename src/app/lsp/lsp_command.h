// fernwick lsp: the language server on standard input and output.
#pragma once

#include "app/cli/command.h"

namespace app {

void RegisterLspCommand(CLI::App& cli, CommandContext& ctx);

}  // namespace app
