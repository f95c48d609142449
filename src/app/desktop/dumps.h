// What the scripts' dump commands write: the tree as TSV and the IDE's
// state as JSON. Both are formats tools rely on (see the README).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/user_driver.h"

namespace desktop {

class Shell;

// One line per node in display order: depth (0 for the top level), key,
// text, bold (0/1), colour (OLE colour, decimal), expanded (0/1),
// visible-in-view (0/1). Fields escaped as `fernwick tree --format tsv`
// escapes them. Empty when the add-in's tree is not there.
std::string DumpTree(Shell& shell);

struct ShownBox {
  std::u16string title;
  std::u16string text;
};

// The projects with their components, the active project and code pane,
// the visible tool windows and the message boxes shown since the last dump.
std::string DumpIde(Shell& shell, const std::vector<ShownBox>& message_boxes);

}  // namespace desktop
