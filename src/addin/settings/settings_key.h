// The path of the settings key below HKEY_CLASSES_ROOT.
#pragma once

#include <string>

namespace settings {

// Unscrambles the path from the form the program holds it in.
std::u16string SettingsKeyPath();

}  // namespace settings
