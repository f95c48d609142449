// Renaming in place: the label of a project, a component or a folder,
// edited in the tree, renames it. Projects and components take the new
// name in the IDE; a folder is renamed by giving each of its components
// the new folder and rewriting the project's folder list. A refused name
// leaves the label and everything stored as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace explorer {

class ProjectTree;

inline constexpr std::u16string_view kInvalidNameTitle = u"Invalid Name";
inline constexpr std::u16string_view kNotValidName = u"Not a valid name.";
inline constexpr std::u16string_view kProjectExists = u"You already have a project with this name.";
inline constexpr std::u16string_view kObjectExists = u"You already have an object with this name.";

class Rename {
 public:
  explicit Rename(ProjectTree& tree) : tree_(tree) {}

  // Code lines cannot be edited.
  void treMain_BeforeLabelEdit(int16_t& Cancel);
  // Checks the new name and renames what the selected node stands for.
  // The edit ends cancelled when the name is refused and also when the
  // rename has replaced the node (the new node shows the new name).
  void treMain_AfterLabelEdit(int16_t& Cancel, std::u16string& NewString);

 private:
  // Each returns whether the label may keep the new text.
  bool RenameProject(const std::u16string& key, const std::u16string& name);
  bool RenameComponent(const std::u16string& key, const std::u16string& name);
  bool RenameFolder(const std::u16string& key, const std::u16string& name);

  ProjectTree& tree_;
};

}  // namespace explorer
