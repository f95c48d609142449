// Checks that hold for the tree of every input, used by tests and the
// fuzzer: keys unique, no line among its own descendants, every id ends
// with the index of a physical line, each child's Parent is its parent.
#pragma once

#include <string>
#include <vector>

#include "addin/engine/code_tree.h"

namespace engine {

// The display options named by the low seven bits, in the order
// ShowConstants, ShowVariables, ShowTypes, ShowEnums, ShowCompiler,
// ShowSectionEnd, SortByName: 127 is every option on.
DisplayOptions DisplayOptionsFromBits(unsigned bits);

// Returns the violations found, empty when the tree is sound.
std::vector<std::string> CheckTreeInvariants(const clsLine& root, const std::vector<CodeNode>& nodes,
                                             std::u16string_view key_prefix, int32_t physical_lines);

// With every display option on, no statement may vanish: each statement
// the reader makes from `code_text` is in the tree, or an error line
// reports it (its id with a rule's prefix). Returns the ids missing.
std::vector<std::string> CheckEveryStatementShown(std::u16string_view code_text,
                                                  const std::vector<CodeNode>& nodes);

}  // namespace engine
