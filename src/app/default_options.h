// The display options a command starts from before --options is applied.
#pragma once

#include "addin/engine/display_options.h"
#include "app/command.h"

namespace app {

engine::DisplayOptions DefaultDisplayOptions(CommandContext& ctx);

}  // namespace app
