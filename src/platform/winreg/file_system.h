// The file operations the registry file needs, behind one small interface
// so tests can wrap it and make a chosen write or rename fail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace winreg {

// The result of a file operation; a failure carries a message naming the
// operation, the file and the reason.
class Status {
 public:
  enum class Code { kOk, kNotFound, kError };

  static Status Ok() { return Status(Code::kOk, {}); }
  static Status NotFound(std::string message) { return Status(Code::kNotFound, std::move(message)); }
  static Status Error(std::string message) { return Status(Code::kError, std::move(message)); }
  // "cannot <what> <path>: <strerror(errno_value)>"
  static Status FromErrno(std::string_view what, const std::string& path, int errno_value);

  bool ok() const { return code_ == Code::kOk; }
  bool not_found() const { return code_ == Code::kNotFound; }
  const std::string& message() const { return message_; }

 private:
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}
  Code code_;
  std::string message_;
};

// What identifies one version of a file: a file replaced by rename gets a
// new inode, one rewritten in place a new size or time.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Held while a lock is taken; the lock is released when it is destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual FileStamp Stat(const std::string& path) = 0;
  // The file a symbolic link at `path` leads to, else `path` itself.
  virtual std::string ResolveLinks(const std::string& path) = 0;
  // The whole file and the stamp of what was read; NotFound when missing.
  virtual Status ReadFile(const std::string& path, std::string& contents, FileStamp& stamp) = 0;
  // Creates or truncates the file with mode 0600, writes it and flushes it
  // to the disk before returning.
  virtual Status WriteFile(const std::string& path, std::string_view contents) = 0;
  // Renames atomically over `to` and flushes the folder.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  virtual Status RemoveFile(const std::string& path) = 0;
  // Creates the folder and its parents (mode 0700) when missing.
  virtual Status CreateDirectories(const std::string& path) = 0;
  // Waits for an exclusive advisory lock on the file, creating it if needed.
  virtual Status Lock(const std::string& path, std::unique_ptr<FileLock>& lock) = 0;
};

// The operating system's files.
std::shared_ptr<FileSystem> PosixFileSystem();

}  // namespace winreg
