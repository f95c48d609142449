// The tab-separated dump of code nodes: one line per node in creation
// order — depth, key, colour, text, tag, and "V" when the node is scrolled
// into view. UTF-8 with LF line ends. Outside tools read this format.
//
// Fields are escaped so that a line is always one node and no field can
// drive a terminal: a backslash is written "\\", a tab "\t", a line feed
// "\n", a carriage return "\r", and every other control character
// (U+0000-U+001F, U+007F-U+009F) and bidirectional or line-separating mark
// (U+200E, U+200F, U+2028-U+202E, U+2066-U+2069) as "\u" and four
// upper-case hex digits. Other text is written as it is.
#pragma once

#include <string>
#include <vector>

#include "addin/engine/code_tree.h"

namespace engine {

std::string FormatTsv(const std::vector<CodeNode>& nodes, std::u16string_view key_prefix);

// A character that output must not pass through raw (see above), and one
// field escaped as above.
bool IsUnsafeOutputChar(char16_t c);
void AppendTsvField(std::string& out, std::u16string_view text);

}  // namespace engine
