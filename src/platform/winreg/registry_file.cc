/*
 * Keeps a parsed copy of the registry file and decides when to read it again or replace it.
 * Refresh compares the file's stamp with that of the last look, so both good content and a failure
 * are remembered until the file changes. Update changes a copy under the lock and hands it to
 * Write. While a Together call runs, batch_ holds the lock and the pending content, and Load and
 * Update use that instead.
 */
#include "platform/winreg/registry_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/replace_file.h"
#include "platform/winreg/reg_file.h"

namespace winreg {
using os::FileStamp;
using os::Status;

RegistryFile::RegistryFile(std::string path, std::shared_ptr<os::FileSystem> fs)
    : path_(std::move(path)), fs_(std::move(fs)) {}

bool RegistryFile::Refresh() {
  FileStamp now = fs_->Stat(path_);
  if (loaded_ && now == stamp_) return !broken_;

  std::string bytes;
  FileStamp read_stamp;
  Status status = fs_->ReadFile(path_, bytes, read_stamp);
  loaded_ = true;
  // Dropped first, so a failed read or parse leaves no old content behind.
  hive_ = Hive();
  // A missing file is an empty registry, not an error, so the first change can create it.
  if (status.not_found()) {
    stamp_ = FileStamp();
    broken_ = false;
    problem_.clear();
    return true;
  }
  if (!status.ok()) {
    stamp_ = now;
    broken_ = true;
    problem_ = status.message();
    return false;
  }
  // The stamp that came with the bytes, not `now`: the file may have been replaced between Stat
  // and ReadFile.
  stamp_ = read_stamp;
  Hive parsed;
  if (std::optional<RegFileError> error = ParseRegFile(bytes, parsed)) {
    broken_ = true;
    problem_ = path_ + ":" + std::to_string(error->line) + ": " + error->message;
    return false;
  }
  hive_ = std::move(parsed);
  broken_ = false;
  problem_.clear();
  return true;
}

const Hive* RegistryFile::Load() {
  if (batch_ && batch_->failure == ERROR_SUCCESS) return &batch_->hive;
  return Refresh() ? &hive_ : nullptr;
}

LONG RegistryFile::Fail(LONG code, const Status& status) {
  problem_ = status.message();
  return code;
}

LONG RegistryFile::Begin(std::string& target, std::unique_ptr<os::FileLock>& lock) {
  // A registry file that is a link to another file (kept with other
  // configuration files, say) stays a link: the file it leads to is replaced.
  target = fs_->ResolveLinks(path_);
  Status status = fs_->CreateDirectories(os::FolderOf(target));
  if (!status.ok()) return Fail(ERROR_WRITE_FAULT, status);
  // The lock lies beside the resolved file, so programs that reach it through different links
  // share one lock. Its folder has to exist first.
  status = fs_->Lock(target + ".lock", lock);
  if (!status.ok()) return Fail(ERROR_WRITE_FAULT, status);
  // Must follow the lock, or another program's change made in between would be overwritten.
  return Refresh() ? ERROR_SUCCESS : ERROR_BADDB;
}

LONG RegistryFile::Write(const std::string& target, Hive changed) {
  if (changed == hive_) return ERROR_SUCCESS;
  Status status = os::ReplaceFile(*fs_, target, FormatRegFile(changed));
  if (!status.ok()) return Fail(ERROR_WRITE_FAULT, status);
  hive_ = std::move(changed);
  // Taken while the lock is held, so this program's own write does not cause another read.
  stamp_ = fs_->Stat(path_);
  problem_.clear();
  return ERROR_SUCCESS;
}

LONG RegistryFile::Update(const std::function<LONG(Hive&)>& change) {
  if (batch_) {
    if (batch_->failure != ERROR_SUCCESS) return batch_->failure;
    // A copy for each change, so one that fails leaves the earlier ones in the batch intact.
    Hive changed = batch_->hive;
    LONG result = change(changed);
    if (result == ERROR_SUCCESS) batch_->hive = std::move(changed);
    return result;
  }
  std::string target;
  // Lives until the return, which keeps the lock through Write.
  std::unique_ptr<os::FileLock> lock;
  if (LONG failure = Begin(target, lock); failure != ERROR_SUCCESS) return failure;
  Hive changed = hive_;
  LONG result = change(changed);
  if (result != ERROR_SUCCESS) return result;
  return Write(target, std::move(changed));
}

LONG RegistryFile::Together(const std::function<void()>& changes) {
  if (batch_) {
    changes();
    return ERROR_SUCCESS;
  }
  batch_ = std::make_unique<Batch>();
  // A failure is kept, not returned at once: the changes still run, and each Update in them
  // returns it.
  batch_->failure = Begin(batch_->target, batch_->lock);
  if (batch_->failure == ERROR_SUCCESS) batch_->hive = hive_;
  auto finish = [this] {
    // Moving the batch out ends batch mode even if the write fails; the lock goes with it, after
    // Write.
    std::unique_ptr<Batch> batch = std::move(batch_);
    return batch->failure != ERROR_SUCCESS ? batch->failure : Write(batch->target, std::move(batch->hive));
  };
  try {
    changes();
  } catch (...) {
    // What was changed before the exception is still written.
    finish();
    throw;
  }
  return finish();
}

std::string DefaultRegistryPath() {
  if (const char* path = std::getenv("FERNWICK_REGISTRY"); path && *path) return path;
  std::string base;
  // A relative path is ignored, as if the variable were unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw ? pw->pw_dir : "/tmp";
    }
    base = std::string(home) + "/.config";
  }
  return base + "/fernwick/registry.reg";
}

}  // namespace winreg
