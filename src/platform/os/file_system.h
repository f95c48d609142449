// The file operations the registry file and the IDE's project files need,
// behind one small interface so tests can wrap it and make a chosen write
// or rename fail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/status.h"

namespace os {

// What identifies one version of a file: a file replaced by rename gets a
// new inode, one rewritten in place a new size or time.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  unsigned mode = 0;  // permission bits
  bool regular = false;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Held while a lock is taken; the lock is released when it is destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// Whole reads refuse files larger than this (a project, component or
// registry file is far smaller); ReadFileHead reads any regular file.
inline constexpr uint64_t kMaxWholeRead = uint64_t{64} << 20;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Follows symbolic links; `exists` is false when nothing is there.
  virtual FileStamp Stat(const std::string& path) = 0;
  // Whether this process may write the file (as the system decides, which
  // for the super-user is nearly always).
  virtual bool CanWrite(const std::string& path) = 0;
  // The file a symbolic link at `path` leads to, else `path` itself.
  virtual std::string ResolveLinks(const std::string& path) = 0;
  // The whole file and the stamp of what was read; NotFound when missing.
  // Reads refuse, naming the file, what is not a regular file (a FIFO,
  // device or socket: without waiting on it) and, read whole, files past
  // kMaxWholeRead.
  virtual Status ReadFile(const std::string& path, std::string& contents, FileStamp& stamp) = 0;
  // The file's first `max_bytes` bytes (all of it when shorter); `whole`
  // tells whether that is the whole file; the stamp is that of the file read.
  virtual Status ReadFileHead(const std::string& path, size_t max_bytes, std::string& contents, bool& whole,
                              FileStamp& stamp) = 0;
  // Creates or truncates the file with permissions `mode`, writes it and
  // flushes it to the disk before returning.
  virtual Status WriteFile(const std::string& path, std::string_view contents, unsigned mode) = 0;
  // Renames atomically over `to` and flushes the folder.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  virtual Status RemoveFile(const std::string& path) = 0;
  // Creates the folder and its parents (mode 0700) when missing.
  virtual Status CreateDirectories(const std::string& path) = 0;
  // Waits for an exclusive advisory lock on the file, creating it if needed.
  virtual Status Lock(const std::string& path, std::unique_ptr<FileLock>& lock) = 0;

  Status ReadFile(const std::string& path, std::string& contents) {
    FileStamp ignored;
    return ReadFile(path, contents, ignored);
  }
  Status ReadFileHead(const std::string& path, size_t max_bytes, std::string& contents, bool& whole) {
    FileStamp ignored;
    return ReadFileHead(path, max_bytes, contents, whole, ignored);
  }
};

// The folder part of a path: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path);

// The operating system's files.
std::shared_ptr<FileSystem> PosixFileSystem();

}  // namespace os
