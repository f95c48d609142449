// Files on disk: whole reads and atomic whole writes through the file
// system seam, and the paths that
// project files write (relative, "\" separators, from a file system that
// ignores case).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/os/file_system.h"

namespace ide {

// The whole file; com::Error 53 naming the file and the reason when it
// cannot be read. `stamp`, when given, gets the stamp of what was read.
std::string ReadWholeFile(os::FileSystem& fs, const std::filesystem::path& path, os::FileStamp* stamp = nullptr);
// The same in two steps, so that the read can be made ahead (see
// ReadAhead): what the file system's ReadFile gave, then its bytes or the
// error ReadWholeFile raises.
struct WholeFile {
  os::Status status = os::Status::Ok();
  std::string bytes;
};
WholeFile ReadWhole(os::FileSystem& fs, const std::string& path);
std::string BytesOf(WholeFile read);

// Replaces the file whole (see os::ReplaceFile); on failure the old file
// is untouched and com::Error 75 (path/file access error) names the file
// and the reason.
void WriteFileAtomic(os::FileSystem& fs, const std::filesystem::path& path, const std::string& bytes);

// `written` relative to `base_dir` (or absolute), "\" or "/" separated;
// each part that does not exist as written is looked up in its folder
// without regard to case. Parts that match nothing stay as written.
std::filesystem::path ResolveProjectPath(const std::filesystem::path& base_dir, std::u16string_view written);

// ResolveProjectPath for the many paths of one project: each folder's
// listing is read once, so that a path found there as written, the common
// case, takes no look of its own at the disk.
class PathLookup {
 public:
  explicit PathLookup(std::filesystem::path base_dir) : base_dir_(std::move(base_dir)) {}
  // What ResolveProjectPath(base_dir, written) gives.
  std::filesystem::path Resolve(std::u16string_view written);

  // A folder's names as the lookup reads them: its files and folders (not
  // links), sorted; none when it cannot be read.
  using Listing = std::vector<std::string>;
  static Listing ListFolder(const std::string& folder);
  // The listing of `folder`, read already.
  void Provide(const std::string& folder, Listing names) { listings_.try_emplace(folder, std::move(names)); }

 private:
  // Whether `folder` lists `name` as a file or a folder (not a link).
  bool Lists(const std::string& folder, std::string_view name);
  std::filesystem::path base_dir_;
  std::unordered_map<std::string, Listing> listings_;
};

// `target` as a project file writes it: relative to `base_dir` when it
// lies below it or near it, "\" separated.
std::u16string ProjectRelativePath(const std::filesystem::path& base_dir, const std::filesystem::path& target);

// The path as the IDE's object model reports it: absolute, "\" separated.
std::u16string ReportedPath(const std::filesystem::path& path);

}  // namespace ide
