/*
 * Keeps the list of recent projects in registry values numbered from "1" to the limit. Add and
 * Remove read it through List, change it in memory and write it back through Store, all inside one
 * WriteTogether call. Paths count as the same file when RealPath gives the same result for both.
 */
#include "platform/ide/recent_projects.h"

#include <algorithm>

#include "platform/com/text.h"

namespace ide {
namespace fs = std::filesystem;

namespace {

const std::u16string kKey(kRecentFilesKey);

// The file itself: absolute, links and "." / ".." resolved as far as the
// path exists.
fs::path RealPath(const fs::path& path) {
  // weakly_canonical accepts a path whose last parts no longer exist. If it fails, "." and ".."
  // are removed from the text alone, without following links.
  std::error_code error;
  fs::path real = fs::weakly_canonical(fs::absolute(path, error), error);
  return error ? fs::absolute(path).lexically_normal() : real;
}

}  // namespace

std::vector<fs::path> RecentProjects::List() const {
  std::vector<fs::path> list;
  std::vector<fs::path> real;
  for (size_t i = 1; i <= limit_; ++i) {
    auto value = registry_.GetString(com::RegistryRoot::kCurrentUser, kKey, com::FromUtf8(std::to_string(i)));
    // A blank slot is skipped and does not end the list.
    if (!value || value->empty()) continue;
    fs::path path = com::ToUtf8(*value);
    fs::path key = RealPath(path);
    if (std::find(real.begin(), real.end(), key) != real.end()) continue;
    real.push_back(key);
    list.push_back(path);
  }
  return list;
}

void RecentProjects::Add(const fs::path& project) {
  fs::path real = RealPath(project);
  registry_.WriteTogether([&] {
    std::vector<fs::path> list = List();
    std::erase_if(list, [&](const fs::path& p) { return RealPath(p) == real; });
    // Inserting comes before the cut, so the oldest entry drops out: with a limit of 3, adding d
    // to c, a, b gives d, c, a.
    list.insert(list.begin(), real);
    if (list.size() > limit_) list.resize(limit_);
    Store(list);
  });
}

void RecentProjects::Remove(const fs::path& project) {
  fs::path real = RealPath(project);
  registry_.WriteTogether([&] {
    std::vector<fs::path> list = List();
    std::erase_if(list, [&](const fs::path& p) { return RealPath(p) == real; });
    Store(list);
  });
}

void RecentProjects::Store(const std::vector<fs::path>& list) {
  // Every slot is written, the unused ones empty, so no older entry is
  // left behind.
  for (size_t i = 0; i < limit_; ++i) {
    std::u16string value = i < list.size() ? com::FromUtf8(list[i].string()) : std::u16string();
    registry_.SetString(com::RegistryRoot::kCurrentUser, kKey, com::FromUtf8(std::to_string(i + 1)), value);
  }
}

}  // namespace ide
