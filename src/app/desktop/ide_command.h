// fernwick ide: the desktop shell, in a real window or headless with a script.
#pragma once

#include "app/cli/command.h"

namespace app {

void RegisterIdeCommand(CLI::App& cli, CommandContext& ctx);

}  // namespace app
