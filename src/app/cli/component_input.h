// The component files named on the command line: folders searched
// recursively, files read and turned into code text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ide/component_file.h"

namespace app {

struct InputFile {
  std::filesystem::path path;
  bool ok = false;
  ide::ComponentSource source;
  std::string error;  // "PATH: what went wrong", when not ok
};

// A component file to read; one that a project names carries the
// project's name for its key and the project file's line for its errors.
struct CollectedFile {
  std::filesystem::path path;
  std::u16string project;     // empty for a file given by itself
  std::u16string entry_name;  // the name the project line gives ("Module=Name; file")
  std::string origin;         // "Project.vbp:4", for a project's component
  friend auto operator<=>(const CollectedFile&, const CollectedFile&) = default;
};

struct CollectedPaths {
  std::vector<CollectedFile> files;  // sorted, without duplicates
  std::vector<std::string> errors;   // paths that do not exist or cannot be listed
};

// A file is taken as given; a folder contributes every component file
// (.bas .cls .frm .ctl .pag .dob .dsr, any letter case) below it; a project
// (.vbp) every code component it names, a group (.vbg) those of each of
// its projects. Missing files a project names are errors naming the
// project file's line.
CollectedPaths CollectComponentFiles(const std::vector<std::string>& paths);

InputFile ReadInputFile(const std::filesystem::path& path);
// The same, with errors of a project's component naming the project line.
InputFile ReadInputFile(const CollectedFile& file);

// The default key of a component's node: its VB name (else the file name
// without extension) + "~Project1~".
std::u16string DefaultComponentKey(const InputFile& file);
// A project's component: display name + "~" + project name + "~", as the
// explorer keys it; other files get the default key.
std::u16string ComponentKey(const CollectedFile& collected, const InputFile& file);

}  // namespace app
