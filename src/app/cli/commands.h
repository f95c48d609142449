// The registrars of every sub-command (see command.h).
#pragma once

#include "app/cli/command.h"

namespace app {

void RegisterTreeCommand(CLI::App& cli, CommandContext& ctx);
void RegisterCheckCommand(CLI::App& cli, CommandContext& ctx);
void RegisterOptionsCommand(CLI::App& cli, CommandContext& ctx);
void RegisterRenderMenuCommand(CLI::App& cli, CommandContext& ctx);
void RegisterRenderFormCommand(CLI::App& cli, CommandContext& ctx);

}  // namespace app
