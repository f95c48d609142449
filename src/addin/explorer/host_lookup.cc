/*
 * Puts questions to the IDE for the rest of the explorer and swallows its errors. Each function
 * starts from an empty result that a failing call leaves as it was, so callers test for an empty
 * text or a null pointer and need no error handling of their own.
 */
#include "addin/explorer/host_lookup.h"

#include "platform/com/error.h"

namespace explorer {

std::u16string ComponentDisplayName(vbide::VBComponent& component) {
  std::u16string name;
  com::IgnoreErrors([&] { name = component.Name(); });
  if (!name.empty()) return name;
  com::IgnoreErrors([&] {
    // File names are counted from 1.
    std::u16string file = component.FileNames(1);
    size_t slash = file.rfind(u'\\');
    // "C:\Work\Notes.txt" becomes "Notes.txt"; a name without a backslash is kept whole.
    name = slash == std::u16string::npos ? file : file.substr(slash + 1);
  });
  return name;
}

std::shared_ptr<vbide::VBProject> ComponentProject(vbide::VBComponent& component) {
  std::shared_ptr<vbide::VBProject> project;
  com::IgnoreErrors([&] { project = component.Collection()->Parent(); });
  return project;
}

std::u16string ProjectName(vbide::VBProject& project) {
  std::u16string name;
  com::IgnoreErrors([&] { name = project.Name(); });
  return name;
}

std::shared_ptr<vbide::VBProject> FindProject(vbide::VBE& vbe, std::u16string_view name) {
  std::shared_ptr<vbide::VBProject> project;
  com::IgnoreErrors([&] { project = vbe.VBProjects()->Item(std::u16string(name)); });
  return project;
}

std::shared_ptr<vbide::VBComponent> FindComponent(vbide::VBE& vbe, std::u16string_view projectName,
                                                  std::u16string_view componentName) {
  std::shared_ptr<vbide::VBComponent> component;
  auto project = FindProject(vbe, projectName);
  // One failure covers both a project without that component and a collection that cannot be read.
  if (project) com::IgnoreErrors([&] { component = project->VBComponents()->Item(std::u16string(componentName)); });
  return component;
}

}  // namespace explorer
