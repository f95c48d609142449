// Reads files on a few worker threads while the caller works on the ones
// read before. The workers only read, through the file system, what the
// caller would have read itself; the caller takes each result in its own
// thread, and makes a read itself when no worker has finished it yet, so
// it never waits for a worker.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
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
  // What the workers take their next read from.
  struct Work {
    virtual ~Work() = default;
    // Makes the next read no one has begun; false when none is left.
    virtual bool ReadNext() = 0;
  };
  template <class T>
  struct Batch;

 public:
  // `files` must allow reads from any thread (the system's own does).
  ReadAhead(std::shared_ptr<os::FileSystem> files, int workers);
  ~ReadAhead();  // waits for the reads under way
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The results of one list of reads, in the order they are to be taken.
  // Letting it go stops the reads not yet begun.
  template <class T>
  class Reads {
   public:
    Reads(Reads&&) = default;
    Reads& operator=(Reads&&) = default;
    ~Reads() {
      if (batch_) batch_->next = batch_->items.size();
    }
    // The result of read `i`, each taken once.
    T Take(size_t i) {
      Batch<T>& batch = *batch_;
      // A read a worker has begun but not finished is made again here
      // rather than waited for: the worker may be kept from running.
      if (batch.Claim(i) || batch.items[i].state != Batch<T>::kDone) return batch.items[i].read();
      return std::move(batch.items[i].result);
    }

   private:
    friend class ReadAhead;
    explicit Reads(std::shared_ptr<Batch<T>> batch) : batch_(std::move(batch)) {}
    std::shared_ptr<Batch<T>> batch_;
  };

  // Each read may be made twice, at once on two threads, and gives the
  // same either way: it only reads.
  // `keep` is kept as long as the reads, for what they refer to.
  template <class T>
  Reads<T> Start(std::vector<std::function<T()>> reads, std::shared_ptr<const void> keep = nullptr) {
    auto batch = std::make_shared<Batch<T>>(std::move(reads));
    batch->keep = std::move(keep);
    Queue(batch);
    return Reads<T>(std::move(batch));
  }
  // The first `max_bytes` of each file.
  Reads<FileHead> Start(std::vector<std::string> paths, size_t max_bytes);
  const std::shared_ptr<os::FileSystem>& files() const { return files_; }

  // The number of workers for this machine: fewer than its cores.
  static int DefaultWorkers();

 private:
  void Queue(std::shared_ptr<Work> work);
  void Serve();  // a worker thread

  std::shared_ptr<os::FileSystem> files_;
  int worker_count_;
  std::vector<std::thread> workers_;  // started with the first list
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Work>> queue_;
  bool stopping_ = false;
};

// Each item is pending until a worker or the caller claims it; whoever
// claims it reads it. A worker's result is the caller's once it is done.
template <class T>
struct ReadAhead::Batch final : ReadAhead::Work {
  enum : int { kPending, kClaimed, kDone };
  struct Item {
    std::function<T()> read;
    std::atomic<int> state{kPending};
    T result{};
  };
  explicit Batch(std::vector<std::function<T()>> reads) : items(reads.size()) {
    for (size_t i = 0; i < reads.size(); ++i) items[i].read = std::move(reads[i]);
  }
  bool Claim(size_t i) {
    int pending = kPending;
    return items[i].state.compare_exchange_strong(pending, kClaimed);
  }
  bool ReadNext() override {
    size_t i = next.fetch_add(1);
    if (i >= items.size()) return false;
    if (Claim(i)) {
      items[i].result = items[i].read();
      items[i].state.store(kDone, std::memory_order_release);
    }
    return true;
  }

  std::vector<Item> items;
  std::atomic<size_t> next{0};  // the next item a worker tries
  std::shared_ptr<const void> keep;
};

}  // namespace ide
