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

struct CollectedPaths {
  std::vector<std::filesystem::path> files;  // sorted, without duplicates
  std::vector<std::string> errors;           // paths that do not exist or cannot be listed
};

// A file is taken as given; a folder contributes every component file
// (.bas .cls .frm .ctl .pag .dob .dsr, any letter case) below it.
CollectedPaths CollectComponentFiles(const std::vector<std::string>& paths);

InputFile ReadInputFile(const std::filesystem::path& path);

// The default key of a component's node: its VB name (else the file name
// without extension) + "~Project1~".
std::u16string DefaultComponentKey(const InputFile& file);

}  // namespace app
