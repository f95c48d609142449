// The help F1 opens in a tool window. Add-ins name a compiled help file
// ("Name.chm"); we ship help as HTML beside it, so a name whose file does
// not exist resolves to the same name with ".html".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ide {

// The file to open for `help_file`, or nullopt when neither it nor its
// HTML stands beside it.
std::optional<std::filesystem::path> ResolveHelpFile(const std::filesystem::path& help_file);

// Opens a resolved help file with the desktop's viewer (xdg-open, not
// waited for). Without a display there is nothing to open it on: false.
bool OpenWithDesktop(const std::filesystem::path& file);

}  // namespace ide
