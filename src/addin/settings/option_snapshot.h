// The display-option snapshot a code-tree build starts from: the seven
// settings read one by one, each creating a missing value with its default.
#pragma once

#include <optional>

#include "addin/engine/display_options.h"
#include "addin/settings/m_settings.h"
#include "platform/com/error.h"

namespace settings {

// A setting that cannot be read keeps its default; the first such failure
// is handed back in `failure` when given.
engine::DisplayOptions ReadDisplayOptions(mSettings& settings, std::optional<com::Error>* failure = nullptr);

}  // namespace settings
