// Reads the first bytes of many files on a few worker threads while the
// caller works on the ones read before. The workers only read, through the
// file system, what the caller would have read itself; the caller takes
// each result in its own thread, and reads a file itself when no worker
// has finished it yet, so it never waits for a worker.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/file_system.h"

namespace ide {

// A file's first bytes as os::FileSystem::ReadFileHead gave them.
struct FileHead {
  os::Status status = os::Status::Ok();
  std::string bytes;
  bool whole = false;
  os::FileStamp stamp;
};

class ReadAhead {
  struct Batch;

 public:
  // `files` must allow reads from any thread (the system's own does).
  ReadAhead(std::shared_ptr<os::FileSystem> files, int workers);
  ~ReadAhead();  // waits for the reads under way
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The heads of one list of files, in the order they are to be taken.
  // Letting it go stops the reads not yet begun.
  class Reads {
   public:
    Reads(Reads&&) = default;
    Reads& operator=(Reads&&) = default;
    ~Reads();
    // The first bytes of path `i`, each taken once.
    FileHead Take(size_t i);

   private:
    friend class ReadAhead;
    explicit Reads(std::shared_ptr<Batch> batch) : batch_(std::move(batch)) {}
    std::shared_ptr<Batch> batch_;
  };
  Reads Start(std::vector<std::string> paths, size_t max_bytes);

  // The number of workers for this machine: fewer than its cores.
  static int DefaultWorkers();

 private:
  void Work();

  std::shared_ptr<os::FileSystem> files_;
  int worker_count_;
  std::vector<std::thread> workers_;  // started with the first list
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Batch>> queue_;
  bool stopping_ = false;
};

}  // namespace ide
