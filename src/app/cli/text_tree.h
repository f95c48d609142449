// The tree as a person reads it in a terminal: indented, each line in its
// kind's colour, error lines marked so they stand out without colour too.
#pragma once

#include <string>
#include <vector>

#include "addin/engine/code_tree.h"

namespace app {

enum class ColorMode { kAuto, kAlways, kNever };

// Whether to colour output: --color always/never, else only on a terminal
// and never when NO_COLOR is set (to anything but the empty string).
bool UseColor(ColorMode mode, bool stdout_is_terminal);

std::string FormatTextTree(const std::string& title, const std::vector<engine::CodeNode>& nodes, bool color);

}  // namespace app
