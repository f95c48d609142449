// What the IDE writes for a component that its add commands create.
#pragma once

#include <optional>
#include <string>

#include "platform/ide/project_file.h"
#include "platform/vbide/constants.h"

namespace ide {

struct NewComponentKind {
  EntryKind kind;
  std::u16string_view base_name;  // "Form" gives Form1, Form2, ...
  std::u16string_view extension;  // ".frm"
};

// Nothing for types the add commands do not create.
std::optional<NewComponentKind> NewKindOf(vbide::vbext_ComponentType type);

// The file text of a new, empty component, with CR LF line ends.
std::u16string NewComponentText(vbide::vbext_ComponentType type, std::u16string_view name);

// The project-file entry kind for a file added by extension; nothing for
// extensions that are not component files.
std::optional<EntryKind> KindOfExtension(std::u16string_view extension);

}  // namespace ide
