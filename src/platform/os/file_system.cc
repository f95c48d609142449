/*
 * Carries out the file operations with POSIX calls and turns a failed call into a Status that
 * names the path and the errno reason. Both kinds of read share one private routine, which opens
 * the file, checks what was opened and then loops. Descriptors sit in an owner that closes them on
 * an early return, and taking a lock hands its descriptor on to the returned lock object. The
 * implementation class has no fields, so what outlasts a call is on the disk or held by a lock.
 */
#include "platform/os/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace os {
namespace {

// Times become one count of nanoseconds: 2 s and 5 ns give 2000000005. The mask drops the file
// type bits, so a st_mode of 0100644 is kept as 0644.
FileStamp StampOf(const struct stat& st) {
  return {true,
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<uint64_t>(st.st_size),
          st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec,
          static_cast<unsigned>(st.st_mode & 07777),
          S_ISREG(st.st_mode)};
}

Status TooLarge(const std::string& path) {
  return Status::Error("read", path,
                       "larger than the limit of " + std::to_string(kMaxWholeRead >> 20) + " MiB for a file read whole");
}

// Sole owner of a descriptor; a negative number stands for a failed open and is not closed.
// Copying is barred because two owners would close the same number twice, the second time perhaps
// after it was reused.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Leaves -1 behind, so the destructor no longer closes what the caller has taken over.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// A flock lasts as long as its open descriptor, so the lock object keeps one. The destructor body
// runs before fd_ is destroyed, which means the unlock still has an open descriptor.
class PosixLock : public FileLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  ~PosixLock() override {
    ::flock(fd_.get(), LOCK_UN);
  }

 private:
  Fd fd_;
};

class Posix : public FileSystem {
 public:
  FileStamp Stat(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return StampOf(st);
  }

  bool CanWrite(const std::string& path) override { return ::access(path.c_str(), W_OK) == 0; }

  std::string ResolveLinks(const std::string& path) override {
    namespace fs = std::filesystem;
    fs::path file = path;
    std::error_code error;
    // Also a link to a file not yet created; a loop of links stays as it is.
    for (int hops = 0; hops < 40 && fs::is_symlink(file, error); ++hops) {
      fs::path target = fs::read_symlink(file, error);
      if (error) return path;
      // A relative target counts from the link's own folder: /a/link pointing to b/c gives /a/b/c.
      file = target.is_absolute() ? target : file.parent_path() / target;
    }
    // Still a link after 40 hops means a loop, and the path is returned untouched. Otherwise the
    // result is normalised even when nothing was a link: /a/./b becomes /a/b.
    return fs::is_symlink(file, error) ? path : file.lexically_normal().string();
  }

  Status ReadFile(const std::string& path, std::string& contents, FileStamp& stamp) override {
    bool whole = false;
    return Read(path, std::string::npos, contents, whole, stamp);
  }

  Status ReadFileHead(const std::string& path, size_t max_bytes, std::string& contents, bool& whole,
                      FileStamp& stamp) override {
    return Read(path, max_bytes, contents, whole, stamp);
  }

  Status WriteFile(const std::string& path, std::string_view contents, unsigned mode) override {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0) return Status::FromErrno("create", path, errno);
    // A left-over file of the same name keeps its mode through O_TRUNC;
    // the mode is set as asked, whatever the umask.
    if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) return Status::FromErrno("create", path, errno);
    // One write may take fewer bytes than offered; the view shrinks by what was taken and the loop
    // offers the rest.
    while (!contents.empty()) {
      ssize_t n = ::write(fd.get(), contents.data(), contents.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Status::FromErrno("write", path, errno);
      contents.remove_prefix(static_cast<size_t>(n));
    }
    // The content must be on the disk before a caller renames the file into place, or a crash
    // could leave the new name with missing data.
    if (::fsync(fd.get()) != 0) return Status::FromErrno("flush", path, errno);
    // Closed by hand because close can still report a failed write, which the destructor would
    // drop.
    if (::close(fd.Release()) != 0) return Status::FromErrno("write", path, errno);
    return Status::Ok();
  }

  Status Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return Status::FromErrno("replace", to, errno);
    // The rename itself is made durable by flushing the folder; a failure
    // here no longer risks the file's content, so it is not reported.
    Fd dir(::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return Status::Ok();
  }

  Status RemoveFile(const std::string& path) override {
    // A file already gone counts as removed, so clean-up can call this without looking first.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Status::FromErrno("remove", path, errno);
    return Status::Ok();
  }

  Status CreateDirectories(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
      return S_ISDIR(st.st_mode) ? Status::Ok() : Status::Error("create folder", path, "a file is in the way");
    }
    std::string parent = FolderOf(path);
    // Parents come first: for /a/b/c the calls make /a, then /a/b, then /a/b/c. The recursion ends
    // at "." and "/", or at a folder that exists.
    if (parent != path && parent != "." && parent != "/") {
      Status s = CreateDirectories(parent);
      if (!s.ok()) return s;
    }
    // EEXIST is accepted because another process may make the folder between the stat above and
    // this call.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      return Status::FromErrno("create folder", path, errno);
    }
    return Status::Ok();
  }

  Status Lock(const std::string& path, std::unique_ptr<FileLock>& lock) override {
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (fd.get() < 0) return Status::FromErrno("create lock file", path, errno);
    // Blocks until the present holder lets go; a signal that interrupts the wait only starts it
    // again.
    while (::flock(fd.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return Status::FromErrno("lock", path, errno);
    }
    lock = std::make_unique<PosixLock>(fd.Release());
    return Status::Ok();
  }
 private:
  // A max_bytes of npos asks for the whole file and brings in the size limit. The stamp is set
  // only on success.
  Status Read(const std::string& path, size_t max_bytes, std::string& contents, bool& whole, FileStamp& stamp) {
    // O_NONBLOCK: opening a FIFO or a device must not wait for a writer;
    // whatever is not a regular file is refused before the first read.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
      if (errno == ENOENT) return Status::NotFound(path);
      return Status::FromErrno("open", path, errno);
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the checks and the stamp describe the file being
    // read even if another is renamed over it meanwhile.
    if (::fstat(fd.get(), &st) != 0) return Status::FromErrno("read", path, errno);
    if (S_ISDIR(st.st_mode)) return Status::Error("read", path, "it is a folder");
    if (!S_ISREG(st.st_mode)) return Status::Error("read", path, "not a regular file");
    const bool read_whole = max_bytes == std::string::npos;
    if (read_whole && static_cast<uint64_t>(st.st_size) > kMaxWholeRead) return TooLarge(path);
    // A file growing while it is read is stopped just past the limit.
    if (read_whole) max_bytes = kMaxWholeRead + 1;
    contents.clear();
    char buf[65536];
    whole = false;
    while (contents.size() < max_bytes) {
      size_t want = std::min(sizeof buf, max_bytes - contents.size());
      ssize_t n = ::read(fd.get(), buf, want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Status::FromErrno("read", path, errno);
      if (n == 0) {
        whole = true;
        break;
      }
      contents.append(buf, static_cast<size_t>(n));
    }
    if (read_whole && contents.size() > kMaxWholeRead) {
      contents.clear();
      return TooLarge(path);
    }
    // A loop stopped by max_bytes never saw the end of the file, so the size decides: 100 bytes
    // read from a 100-byte file are the whole of it.
    if (!whole && contents.size() >= static_cast<size_t>(st.st_size)) whole = true;
    // The stamp dates from before the first read, so a change made during the read can show up
    // against a later Stat.
    stamp = StampOf(st);
    return Status::Ok();
  }
};

}  // namespace

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::shared_ptr<FileSystem> PosixFileSystem() { return std::make_shared<Posix>(); }

}  // namespace os
