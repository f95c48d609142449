// The --options argument: "Name=on|off" pairs separated by commas.
#pragma once

#include <string>
#include <string_view>

#include "addin/engine/display_options.h"

namespace app {

// Applies the pairs to `options`. Returns an empty string, or the message
// for a usage error naming the bad pair and the valid names and values.
std::string ApplyOptionsArgument(std::string_view list, engine::DisplayOptions& options);

}  // namespace app
