// The tab-separated dump of code nodes: one line per node in creation
// order — depth, key, colour, text, tag, and "V" when the node is scrolled
// into view. UTF-8 with LF line ends. Outside tools read this format.
#pragma once

#include <string>
#include <vector>

#include "addin/engine/code_tree.h"

namespace engine {

std::string FormatTsv(const std::vector<CodeNode>& nodes);

}  // namespace engine
