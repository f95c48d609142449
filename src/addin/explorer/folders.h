// The folders components are shown in, and how they are kept in the
// projects themselves: each component names its folder in its extended
// property "FW-TypeName" (absent: the folder of its type), and each project
// lists its folders in section "Quillbeck", key "FW-TypeName", as
// ";Forms;Utilities;", so that a folder outlives its last component.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/project.h"

namespace explorer {

inline constexpr std::u16string_view kFolderProperty = u"FW-TypeName";
inline constexpr std::u16string_view kFolderListSection = u"Quillbeck";

// The folder of a component type: "Forms", "Modules", ..., "Unknown".
std::u16string TypeGroupName(int32_t type);

// The component's folder: its property, trimmed, when that is readable and
// not empty, else its type's folder. Never fails.
std::u16string GetComponentFolder(vbide::VBComponent& component);
// Stores a new folder for the component and lists it in its project; a
// component that keeps no extended properties keeps its folder, and the
// person is told so.
void SetComponentFolder(vbide::VBComponent& component, std::u16string_view folderName);

// The names in a project's folder list, in list order (pieces trimmed,
// empty pieces left out); an unreadable list is empty.
std::vector<std::u16string> ReadFolderList(vbide::VBProject& project);
// The names of a folder list's text, as ReadFolderList reads them.
std::vector<std::u16string> FolderListNames(std::u16string_view list);
// ";" + each name + ";" in order; empty for no names.
std::u16string FolderListText(const std::vector<std::u16string>& names);
// Appends the name unless the list holds it (case ignored); writes the
// list back either way. Write failures are ignored.
void AddFolderToList(vbide::VBProject& project, std::u16string_view folderName);
// AddFolderToList for each name in turn, the list written once, as the
// last of those calls would leave it; nothing for no names.
void AddFoldersToList(vbide::VBProject& project, const std::vector<std::u16string>& folderNames);
// Takes every entry spelt exactly as the name out of the list.
void RemoveFolderFromList(vbide::VBProject& project, std::u16string_view folderName);

// A name a person may give a folder: not empty, and only the characters
// from the space to "}" other than ";" (so never the key delimiter "~", nor
// anything a single-byte project file cannot hold).
bool IsValidName(std::u16string_view name);

}  // namespace explorer
