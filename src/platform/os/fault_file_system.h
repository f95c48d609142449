// A file system for tests: passes every call to a real one, counts reads,
// and fails the N-th write or rename on request.
#pragma once

#include <cerrno>
#include <memory>

#include "platform/os/file_system.h"

namespace os {

class FaultFileSystem : public FileSystem {
 public:
  explicit FaultFileSystem(std::shared_ptr<FileSystem> base = PosixFileSystem()) : base_(std::move(base)) {}

  int reads = 0;
  int writes = 0;
  int renames = 0;
  int fail_write_at = 0;   // 1-based; 0 never fails
  int fail_rename_at = 0;

  FileStamp Stat(const std::string& path) override { return base_->Stat(path); }
  bool CanWrite(const std::string& path) override { return base_->CanWrite(path); }
  std::string ResolveLinks(const std::string& path) override { return base_->ResolveLinks(path); }
  Status ReadFile(const std::string& path, std::string& contents, FileStamp& stamp) override {
    ++reads;
    return base_->ReadFile(path, contents, stamp);
  }
  Status ReadFileHead(const std::string& path, size_t max_bytes, std::string& contents, bool& whole,
                      FileStamp& stamp) override {
    ++reads;
    return base_->ReadFileHead(path, max_bytes, contents, whole, stamp);
  }
  Status WriteFile(const std::string& path, std::string_view contents, unsigned mode) override {
    if (++writes == fail_write_at) {
      // A write that fails half way leaves a partial file behind.
      base_->WriteFile(path, contents.substr(0, contents.size() / 2), mode);
      return Status::FromErrno("write", path, ENOSPC);
    }
    return base_->WriteFile(path, contents, mode);
  }
  Status Rename(const std::string& from, const std::string& to) override {
    if (++renames == fail_rename_at) return Status::FromErrno("replace", to, EIO);
    return base_->Rename(from, to);
  }
  Status RemoveFile(const std::string& path) override { return base_->RemoveFile(path); }
  Status CreateDirectories(const std::string& path) override { return base_->CreateDirectories(path); }
  Status Lock(const std::string& path, std::unique_ptr<FileLock>& lock) override {
    return base_->Lock(path, lock);
  }

 private:
  std::shared_ptr<FileSystem> base_;
};

}  // namespace os
