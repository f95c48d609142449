/*
 * A pool of worker threads that reads files ahead of their use. Queue puts a batch of reads at the
 * back of the queue, and each worker runs Serve, which works on the front batch until ReadNext
 * says it has no more. The mutex guards the queue, the stop flag and the starting of threads, but
 * is not held while a read runs.
 */
#include "platform/ide/read_ahead.h"

#include <algorithm>

namespace ide {

ReadAhead::ReadAhead(std::shared_ptr<os::FileSystem> files, int workers)
    : files_(std::move(files)), worker_count_(std::max(1, workers)) {}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

int ReadAhead::DefaultWorkers() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  // An unknown core count is reported as 0 and gives -1, raised to 1; 8 cores give 7, cut to 3.
  return std::clamp(cores - 1, 1, 3);
}

ReadAhead::Reads<FileHead> ReadAhead::Start(std::vector<std::string> paths, size_t max_bytes) {
  struct Heads {
    std::shared_ptr<os::FileSystem> files;
    std::vector<std::string> paths;
    size_t max_bytes;
  };
  auto heads = std::make_shared<const Heads>(Heads{files_, std::move(paths), max_bytes});
  // Each read refers to the list, held with the reads, by a pointer: small
  // enough to be held in the function without an allocation of its own.
  std::vector<std::function<FileHead()>> reads;
  reads.reserve(heads->paths.size());
  for (size_t i = 0; i < heads->paths.size(); ++i) {
    reads.push_back([list = heads.get(), i] {
      FileHead head;
      head.status = list->files->ReadFileHead(list->paths[i], list->max_bytes, head.bytes, head.whole, head.stamp);
      return head;
    });
  }
  return Start(std::move(reads), std::move(heads));
}

void ReadAhead::Queue(std::shared_ptr<Work> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    if (workers_.empty()) {
      for (int i = 0; i < worker_count_; ++i) workers_.emplace_back([this] { Serve(); });
    }
  }
  wake_.notify_all();
}

void ReadAhead::Serve() {
  for (;;) {
    std::shared_ptr<Work> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      // The batch stays queued, so other workers can share its reads.
      work = queue_.front();
    }
    if (!work->ReadNext()) {
      std::lock_guard lock(mutex_);
      // Several workers may see the same batch run out. Only one that still finds it in front
      // removes it, or the next batch would be lost.
      if (!queue_.empty() && queue_.front() == work) queue_.pop_front();
    }
  }
}

}  // namespace ide
