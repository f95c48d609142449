// What the explorer asks the IDE about a component or a project, with the
// IDE's failures turned into empty answers.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/vbide/vbe.h"

namespace explorer {

// The component's Name; for a component without one (a related document),
// its file name without the folder.
std::u16string ComponentDisplayName(vbide::VBComponent& component);
// The project holding the component (the parent of its collection).
std::shared_ptr<vbide::VBProject> ComponentProject(vbide::VBComponent& component);
std::u16string ProjectName(vbide::VBProject& project);
// The open project of that name.
std::shared_ptr<vbide::VBProject> FindProject(vbide::VBE& vbe, std::u16string_view name);
// The component of that name in the open project of that name.
std::shared_ptr<vbide::VBComponent> FindComponent(vbide::VBE& vbe, std::u16string_view projectName,
                                                  std::u16string_view componentName);

}  // namespace explorer
