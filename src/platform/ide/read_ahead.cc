#include "platform/ide/read_ahead.h"

#include <algorithm>
#include <atomic>

namespace ide {

// Each item is pending until a worker or the caller claims it; whoever
// claims it reads it. A worker's read is the caller's once it is done.
struct ReadAhead::Batch {
  enum : int { kPending, kClaimed, kDone };
  struct Item {
    std::string path;
    std::atomic<int> state{kPending};
    FileHead head;
  };
  Batch(std::shared_ptr<os::FileSystem> file_system, std::vector<std::string> paths, size_t max)
      : files(std::move(file_system)), items(paths.size()), max_bytes(max) {
    for (size_t i = 0; i < paths.size(); ++i) items[i].path = std::move(paths[i]);
  }
  bool Claim(size_t i) {
    int pending = kPending;
    return items[i].state.compare_exchange_strong(pending, kClaimed);
  }
  FileHead Read(size_t i) {
    FileHead head;
    head.status = files->ReadFileHead(items[i].path, max_bytes, head.bytes, head.whole, head.stamp);
    return head;
  }

  std::shared_ptr<os::FileSystem> files;
  std::vector<Item> items;
  size_t max_bytes;
  std::atomic<size_t> next{0};  // the next item a worker tries
};

ReadAhead::ReadAhead(std::shared_ptr<os::FileSystem> files, int workers)
    : files_(std::move(files)), worker_count_(std::max(1, workers)) {}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const auto& batch : queue_) batch->next = batch->items.size();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

int ReadAhead::DefaultWorkers() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 3);
}

ReadAhead::Reads ReadAhead::Start(std::vector<std::string> paths, size_t max_bytes) {
  auto batch = std::make_shared<Batch>(files_, std::move(paths), max_bytes);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(batch);
    if (workers_.empty()) {
      for (int i = 0; i < worker_count_; ++i) workers_.emplace_back([this] { Work(); });
    }
  }
  wake_.notify_all();
  return Reads(std::move(batch));
}

void ReadAhead::Work() {
  for (;;) {
    std::shared_ptr<Batch> batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      batch = queue_.front();
    }
    size_t i = batch->next.fetch_add(1);
    if (i >= batch->items.size()) {
      std::lock_guard lock(mutex_);
      if (!queue_.empty() && queue_.front() == batch) queue_.pop_front();
      continue;
    }
    if (!batch->Claim(i)) continue;
    batch->items[i].head = batch->Read(i);
    batch->items[i].state.store(Batch::kDone, std::memory_order_release);
  }
}

ReadAhead::Reads::~Reads() {
  if (batch_) batch_->next = batch_->items.size();
}

FileHead ReadAhead::Reads::Take(size_t i) {
  Batch& batch = *batch_;
  // A read a worker has begun but not finished is made again here rather
  // than waited for: the worker may be kept from running.
  if (batch.Claim(i) || batch.items[i].state != Batch::kDone) return batch.Read(i);
  return std::move(batch.items[i].head);
}

}  // namespace ide
