/*
 * Finds and changes the folder names kept in components and projects. Moving a component writes
 * its own property first and only then lists the folder in the project. List changes read the
 * whole text into names, edit those and write the whole text back, so any change also tidies the
 * separators. Errors from the property calls do not reach callers: they become a type folder, an
 * empty list or a message box.
 */
#include "addin/explorer/folders.h"

#include "addin/explorer/host_lookup.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/win32/dialogs.h"

namespace explorer {

std::u16string TypeGroupName(int32_t type) {
  switch (type) {
    case vbide::vbext_ct_StdModule: return u"Modules";
    case vbide::vbext_ct_ClassModule: return u"Class Modules";
    case vbide::vbext_ct_MSForm:
    case vbide::vbext_ct_VBForm:
    case vbide::vbext_ct_VBMDIForm: return u"Forms";
    case vbide::vbext_ct_ResFile: return u"Resource Files";
    case vbide::vbext_ct_PropPage: return u"Property Pages";
    case vbide::vbext_ct_UserControl: return u"User Controls";
    case vbide::vbext_ct_DocObject: return u"User Documents";
    case vbide::vbext_ct_RelatedDocument: return u"Related Documents";
    case vbide::vbext_ct_ActiveXDesigner: return u"Designers";
    default: return u"Unknown";
  }
}

std::u16string GetComponentFolder(vbide::VBComponent& component) {
  std::u16string folder;
  // The query, not ReadProperty: most components have no folder, and the
  // error ReadProperty raises for each of them is the slow way to say so.
  com::IgnoreErrors([&] {
    // A missing property and one holding only spaces both leave the folder empty, and so lead to
    // the type's folder.
    if (auto value = component.FindProperty(std::u16string(kFolderProperty))) folder = com::Trim(*value);
  });
  if (!folder.empty()) return folder;
  // Stays 0 when the type cannot be read, which TypeGroupName answers with "Unknown".
  int32_t type = 0;
  com::IgnoreErrors([&] { type = component.Type(); });
  return TypeGroupName(type);
}

void SetComponentFolder(vbide::VBComponent& component, std::u16string_view folderName) {
  // Compares with the folder in effect, not just the stored one: a form without the property that
  // is set to "forms" gets neither a property nor a list entry.
  if (com::EqualsNoCase(GetComponentFolder(component), folderName)) return;
  // The list is touched only after the property is written, so a component that refuses the
  // property leaves no folder listed on its behalf.
  if (com::IgnoreErrors([&] { component.WriteProperty(std::u16string(kFolderProperty), std::u16string(folderName)); })) {
    if (auto project = ComponentProject(component)) AddFolderToList(*project, folderName);
    return;
  }
  win32::MsgBox(u"The component '" + ComponentDisplayName(component) + u"' does not support extended properties.",
                win32::vbOKOnly | win32::vbInformation, u"Unable to set folder");
}

std::vector<std::u16string> ReadFolderList(vbide::VBProject& project) {
  std::u16string list;
  com::IgnoreErrors([&] {
    list = project.ReadProperty(std::u16string(kFolderListSection), std::u16string(kFolderProperty));
  });
  return FolderListNames(list);
}

std::vector<std::u16string> FolderListNames(std::u16string_view list) {
  std::vector<std::u16string> names;
  size_t start = 0;
  // The bound includes size(), where substr is still valid and gives an empty piece. For ";A;" the
  // starts are 0, 1 and 3, the pieces "", "A" and "", and the next start, 4, ends the loop.
  while (start <= list.size()) {
    size_t end = list.find(u';', start);
    if (end == std::u16string_view::npos) end = list.size();
    std::u16string_view piece = com::Trim(list.substr(start, end - start));
    if (!piece.empty()) names.emplace_back(piece);
    start = end + 1;
  }
  return names;
}

std::u16string FolderListText(const std::vector<std::u16string>& names) {
  std::u16string text;
  for (const std::u16string& name : names) text.append(u";").append(name);
  if (!text.empty()) text.append(u";");
  return text;
}

namespace {

void WriteFolderList(vbide::VBProject& project, const std::vector<std::u16string>& names) {
  com::IgnoreErrors([&] {
    project.WriteProperty(std::u16string(kFolderListSection), std::u16string(kFolderProperty), FolderListText(names));
  });
}

void Append(std::vector<std::u16string>& names, std::u16string_view folderName) {
  bool listed = false;
  for (const std::u16string& name : names) listed = listed || com::EqualsNoCase(name, folderName);
  if (!listed && !folderName.empty()) names.emplace_back(folderName);
}

}  // namespace

void AddFolderToList(vbide::VBProject& project, std::u16string_view folderName) {
  // The list is read the way every reader reads it, so a stored list
  // without its leading ";" or with doubled ones is searched alike.
  std::vector<std::u16string> names = ReadFolderList(project);
  Append(names, folderName);
  WriteFolderList(project, names);
}

void AddFoldersToList(vbide::VBProject& project, const std::vector<std::u16string>& folderNames) {
  // Returns before the write, because writing back even an unchanged list could alter its stored
  // text.
  if (folderNames.empty()) return;
  std::vector<std::u16string> names = ReadFolderList(project);
  for (size_t i = 0; i < folderNames.size(); ++i) {
    // Each call would read back what the one before wrote.
    if (i > 0) names = FolderListNames(FolderListText(names));
    // The round trip above matters for names with outer spaces: given " Tools " and then "Tools",
    // the first comes back trimmed, so the second is found and not added again.
    Append(names, folderNames[i]);
  }
  WriteFolderList(project, names);
}

void RemoveFolderFromList(vbide::VBProject& project, std::u16string_view folderName) {
  std::vector<std::u16string> names = ReadFolderList(project);
  std::erase_if(names, [&](const std::u16string& name) { return name == folderName; });
  WriteFolderList(project, names);
}

bool IsValidName(std::u16string_view name) {
  if (name.empty()) return false;
  for (char16_t c : name) {
    // char16_t is unsigned, so the upper bound also turns away accented letters and both halves of
    // surrogate pairs.
    if (c < 32 || c == u';' || c >= 126) return false;
  }
  return true;
}

}  // namespace explorer
