// The lines of a project file (.vbp) that name its components, its name and
// its type, and the [section] key=value pairs that hold extended
// properties. Every other line stays as it is; all of this reads and
// edits a TextLines in place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ide/text_lines.h"
#include "platform/vbide/constants.h"

namespace ide {

enum class EntryKind { kForm, kModule, kClass, kUserControl, kPropertyPage, kUserDocument, kDesigner, kRelatedDoc, kResFile };

struct ProjectEntry {
  EntryKind kind = EntryKind::kModule;
  std::u16string name;  // written only for modules and classes ("Module=Name; file")
  std::u16string path;  // as written: relative, "\" separators
  size_t line = 0;      // 0-based index into the project file's lines
};

struct ProjectInfo {
  std::u16string name;  // Name="..." unquoted
  std::u16string type;  // Exe, OleExe, OleDll, Control
  std::optional<size_t> name_line;
  std::vector<ProjectEntry> entries;
  size_t main_end = 0;  // the first line of the first [section], or the end
};

ProjectInfo ReadProjectInfo(const TextLines& lines);
std::optional<ProjectEntry> ParseEntry(std::u16string_view line);
std::u16string FormatEntry(EntryKind kind, std::u16string_view name, std::u16string_view path);
// The type a component of this entry has when its file does not say more.
vbide::vbext_ComponentType DefaultType(EntryKind kind);
// Whether a file of this kind is VB source with a header: all but related
// documents and resource files.
bool HasHeader(EntryKind kind);
std::u16string_view EntryKey(EntryKind kind);

// Startup="frmMain" and IconForm="frmMain" name a component of the
// project; they follow its rename. Returns whether a line changed.
bool RenameComponentReferences(TextLines& lines, std::u16string_view old_name, std::u16string_view new_name);

// Extended properties: the key lines of every [section], decoded once for
// many lookups. Find gives the value of `key` in `[section]`, both compared
// without regard to case, from the first such line.
class SectionValues {
 public:
  explicit SectionValues(const TextLines& lines);
  std::optional<std::u16string> Find(std::u16string_view section, std::u16string_view key) const;
  // Follows WriteSectionValue of the same value to the lines, which reads
  // back as written: the first such key line gets it, or a new one.
  void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

 private:
  struct Entry {
    std::u16string section, key, value;
  };
  size_t IndexOf(std::u16string_view section, std::u16string_view key) const;  // size() when none
  std::vector<Entry> entries_;
};
// Replaces or adds the key, adding the section at the end when missing.
// com::Error 5 for a section or key that cannot be written as such a line.
void WriteSectionValue(TextLines& lines, std::u16string_view section, std::u16string_view key,
                       std::u16string_view value);

// A .vbg: "VBGROUP 5.0", then "StartupProject=path" and "Project=path".
struct GroupProject {
  std::u16string path;
  bool startup = false;
  size_t line = 0;
};
struct GroupInfo {
  bool ok = false;
  std::string error;  // when not ok
  std::vector<GroupProject> projects;
};
GroupInfo ReadGroupInfo(const TextLines& lines);

}  // namespace ide
