/*
 * Returns DisplayOptions in its default state, whatever the command context holds.
 */
#include "app/default_options.h"

namespace app {

engine::DisplayOptions DefaultDisplayOptions(CommandContext&) { return {}; }

}  // namespace app
