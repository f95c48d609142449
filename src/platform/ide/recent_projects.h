// The projects and groups opened lately, as File > Open Project offers
// them: kept in the registry under the IDE's own key ("RecentFiles",
// values "1" (the most recent) to "N" holding full paths), a path given
// twice (also through a link or another spelling) kept once.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/registry_store.h"

namespace ide {

inline constexpr std::u16string_view kIdeKey = u"Software\\Microsoft\\Visual Basic\\6.0";
inline constexpr std::u16string_view kRecentFilesKey = u"Software\\Microsoft\\Visual Basic\\6.0\\RecentFiles";
inline constexpr size_t kMaxRecentProjects = 8;

class RecentProjects {
 public:
  explicit RecentProjects(com::RegistryStore& registry, size_t limit = kMaxRecentProjects)
      : registry_(registry), limit_(limit) {}

  // Most recent first; empty values and repeats are skipped. Paths that no
  // longer exist are listed too (the caller may Remove one that fails).
  std::vector<std::filesystem::path> List() const;
  // Puts the project first (as its real path), dropping an older entry for
  // the same file and the oldest past the limit. com::Error when the
  // registry cannot be written.
  void Add(const std::filesystem::path& project);
  void Remove(const std::filesystem::path& project);

 private:
  void Store(const std::vector<std::filesystem::path>& list);
  com::RegistryStore& registry_;
  size_t limit_;
};

}  // namespace ide
