// The projects under the workspace folders: which project lists which
// component file, so a document gets the component key the explorer gives
// it, and the component files of all projects for workspace symbols.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/cli/component_input.h"

namespace lsp {

// file:// URIs and paths. Other schemes have no path.
std::filesystem::path PathOfUri(std::string_view uri);
std::string UriOfPath(const std::filesystem::path& path);

class ProjectIndex {
 public:
  // Searches each folder (recursively, skipping hidden folders) for .vbp
  // and .vbg files and reads them. Problems (a project naming a missing
  // file, an unreadable group) are kept for the log.
  void Scan(const std::vector<std::filesystem::path>& folders);

  // What the projects say about a component file: its project and entry
  // name, or only the path when no project lists it.
  app::CollectedFile Origin(const std::filesystem::path& file) const;

  const std::vector<app::CollectedFile>& Files() const { return files_; }
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  std::vector<app::CollectedFile> files_;
  std::map<std::filesystem::path, size_t> by_path_;  // normalised path -> first entry in files_
  std::vector<std::string> problems_;
};

// The path as the index compares them: absolute, without "." and "..".
std::filesystem::path NormalPath(const std::filesystem::path& path);

}  // namespace lsp
