// Files on disk: whole reads, atomic whole writes, and the paths that
// project files write (relative, "\" separators, from a file system that
// ignores case).
#pragma once

#include <filesystem>
#include <string>

namespace ide {

// Empty on success, else why the file could not be read.
std::string ReadFileBytes(const std::filesystem::path& path, std::string* bytes);

// The two steps of replacing a file, apart so that tests can make either
// fail. Each returns empty on success, else why not.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Creates or truncates `path` with the permissions of `like` when that
  // exists, and writes `bytes` to it.
  virtual std::string Write(const std::filesystem::path& path, const std::string& bytes,
                            const std::filesystem::path& like) = 0;
  virtual std::string Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual void Remove(const std::filesystem::path& path) = 0;
};

// The operating system's files.
FileWriter& DiskWriter();

// Writes `bytes` to a temporary file in the same folder and renames it over
// `path`; on failure the old file is untouched, the temporary file is
// removed, and com::Error 75 (path/file access error) names the file.
void WriteFileAtomic(FileWriter& writer, const std::filesystem::path& path, const std::string& bytes);

// `written` relative to `base_dir` (or absolute), "\" or "/" separated;
// each part that does not exist as written is looked up in its folder
// without regard to case. Parts that match nothing stay as written.
std::filesystem::path ResolveProjectPath(const std::filesystem::path& base_dir, std::u16string_view written);

// `target` as a project file writes it: relative to `base_dir` when it
// lies below it or near it, "\" separated.
std::u16string ProjectRelativePath(const std::filesystem::path& base_dir, const std::filesystem::path& target);

// The path as the IDE's object model reports it: absolute, "\" separated.
std::u16string ReportedPath(const std::filesystem::path& path);

}  // namespace ide
