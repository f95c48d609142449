// The registry kept in one export-format file, shared by every program that
// uses it.
//
// A change takes an advisory lock on a lock file beside the registry file,
// re-reads the file when another program changed it since this one last
// looked, applies the change, writes the whole result to a temporary file in
// the same folder, flushes it, renames it over the old file and releases
// the lock. A reader never sees half a file, and two programs changing
// values at the same time never lose each other's changes.
//
// Reads take the cached content when the file's identity (device, inode,
// size, times) has not changed, so an unchanged file is parsed once.
//
// A file that cannot be read or parsed is never overwritten: its keys read
// as missing and every change fails, and problem() names the file and line.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/os/file_system.h"
#include "platform/winreg/hive.h"

namespace winreg {

class RegistryFile {
 public:
  explicit RegistryFile(std::string path, std::shared_ptr<os::FileSystem> fs = os::PosixFileSystem());

  const std::string& path() const { return path_; }

  // The current content; nullptr when the file cannot be read or parsed.
  const Hive* Load();

  // Runs `change` on the latest content under the lock and, when it returns
  // ERROR_SUCCESS and changed something, replaces the file. Returns the
  // change's result, ERROR_BADDB when the file cannot be read or parsed, or
  // ERROR_WRITE_FAULT when the new file cannot be written (the old one is
  // then left as it was).
  LONG Update(const std::function<LONG(Hive&)>& change);

  // Runs `changes` so that the Updates it makes reach the file together:
  // one lock, one read and at most one replacement of the file, when it
  // returns or throws. Reads meanwhile see the changes made so far. Returns
  // ERROR_SUCCESS, or the failure to lock, read or write the file (which is
  // then left as it was, and the Updates inside fail with it or are lost).
  // Nested calls join the outer one.
  LONG Together(const std::function<void()>& changes);

  // What went wrong with the file at the last look or change, naming the
  // file (and the line, for a syntax error); empty when all is well.
  const std::string& problem() const { return problem_; }

 private:
  // The latest content, under the lock held in `lock`; ERROR_SUCCESS or
  // why it cannot be changed.
  LONG Begin(std::string& target, std::unique_ptr<os::FileLock>& lock);
  // Replaces the file with `changed` when it differs from what is there.
  LONG Write(const std::string& target, Hive changed);
  bool Refresh();
  LONG Fail(LONG code, const os::Status& status);

  // The changes of a Together call, not yet written.
  struct Batch {
    LONG failure = ERROR_SUCCESS;
    std::string target;
    std::unique_ptr<os::FileLock> lock;
    Hive hive;
  };

  std::string path_;
  std::shared_ptr<os::FileSystem> fs_;
  Hive hive_;
  os::FileStamp stamp_;
  bool loaded_ = false;
  bool broken_ = false;
  std::string problem_;
  std::unique_ptr<Batch> batch_;
};

// FERNWICK_REGISTRY when set, else $XDG_CONFIG_HOME/fernwick/registry.reg,
// with ~/.config when XDG_CONFIG_HOME is unset.
std::string DefaultRegistryPath();

}  // namespace winreg
