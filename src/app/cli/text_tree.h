// The tree as a person reads it in a terminal: indented, each line in its
// kind's colour, error lines marked so they stand out without colour too.
#pragma once

#include <string>
#include <vector>

#include "addin/engine/code_tree.h"

namespace app {

enum class ColorMode { kAuto, kAlways, kNever };
enum class ColorDepth { kNone, k256, kTrueColor };

// The colours to use: --color always/never, else colour only on a terminal
// whose TERM is set and not "dumb", and never when NO_COLOR is set (to
// anything but the empty string). 24-bit colour where COLORTERM says the
// terminal has it, else the 256-colour palette.
ColorDepth TerminalColors(ColorMode mode, bool stdout_is_terminal);

// Lines deeper than this are indented as deep as this and carry their depth
// ("[41] "), so very deep nesting costs no quadratic run of spaces.
constexpr int32_t kMaxIndentDepth = 30;

// Node texts and the title are shown with control characters made visible.
std::string FormatTextTree(const std::string& title, const std::vector<engine::CodeNode>& nodes, ColorDepth colors);

}  // namespace app
