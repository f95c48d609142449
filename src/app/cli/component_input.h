// The component files named on the command line: folders searched
// recursively, files read and turned into code text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/conditional_compilation.h"
#include "platform/ide/component_file.h"

namespace app {

struct InputFile {
  std::filesystem::path path;
  bool ok = false;
  ide::ComponentSource source;
  std::string error;                  // "PATH: what went wrong", when not ok
  std::vector<std::string> warnings;  // "PATH:LINE: warning: ...", when ok
};

// How to read a component's text beyond what the IDE does.
struct SourceOptions {
  // The files' code page, converted with iconv; empty: as the IDE reads
  // them (UTF-8 where they are, else Windows-1252).
  std::string encoding;
  // When set, only the code that VB's compiler would compile with these
  // constants is analysed (see conditional_compilation.h).
  std::optional<CompilationConstants> constants;
};

// The largest component, project or group file read; VB6 itself keeps a
// module far below this.
constexpr std::uintmax_t kMaxInputFileBytes = 16u << 20;

// A component file to read; one that a project names carries the
// project's name for its key and the project file's line for its errors.
struct CollectedFile {
  std::filesystem::path path;  // as given, or as the project names it
  std::u16string project;      // empty for a file given by itself
  std::u16string entry_name;   // the name the project line gives ("Module=Name; file")
  std::string origin;          // "Project.vbp:4", for a project's component
  std::filesystem::path real_path{};              // resolved: the file's identity
  std::vector<std::u16string> other_projects{};  // further projects that name the same file
};

struct CollectedPaths {
  std::vector<CollectedFile> files;  // by real path, each file once
  std::vector<std::string> errors;   // paths that do not exist or cannot be listed
};

// A file is taken as given; a folder contributes every component file
// (.bas .cls .frm .ctl .pag .dob .dsr, any letter case) below it; a project
// (.vbp) every code component it names, a group (.vbg) those of each of
// its projects. Missing files a project names are errors naming the
// project file's line. A file reached several ways (a module shared by the
// projects of a group, "a.bas" and "./a.bas") is listed once, under the
// first project that names it.
CollectedPaths CollectComponentFiles(const std::vector<std::string>& paths);

// Only regular files up to kMaxInputFileBytes are read: a device, a FIFO or
// a socket is refused without blocking on it.
InputFile ReadInputFile(const std::filesystem::path& path, const SourceOptions& options = {});
// The same, with errors of a project's component naming the project line.
InputFile ReadInputFile(const CollectedFile& file, const SourceOptions& options = {});

// The default key of a component's node: its VB name (else the file name
// without extension) + "~Project1~".
std::u16string DefaultComponentKey(const InputFile& file);
// A project's component: display name + "~" + project name + "~", as the
// explorer keys it; other files get the default key.
std::u16string ComponentKey(const CollectedFile& collected, const InputFile& file);

}  // namespace app
