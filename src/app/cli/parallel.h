// Runs fn(0) ... fn(n - 1) on several workers and hands each result to
// `sink` on the calling thread in index order, so the output order never
// depends on the scheduling. At most a few results per worker wait for
// their turn, so output streams and memory stays bounded however many
// inputs there are. `sink` returns false to stop: no further results are
// handed out and workers stop taking new indices.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace app {

// The CPUs this process may run on (its affinity mask), at least 1.
unsigned UsableCpuCount();

template <class Result, class Fn, class Sink>
void ParallelForEachOrdered(size_t n, unsigned workers, Fn fn, Sink sink) {
  workers = std::max(1u, std::min<unsigned>(workers, static_cast<unsigned>(std::min<size_t>(n, 1u << 16))));
  if (workers == 1) {
    for (size_t i = 0; i < n; ++i) {
      if (!sink(fn(i))) return;
    }
    return;
  }
  const size_t window = 4 * static_cast<size_t>(workers);
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::optional<Result>> pending;  // results of indices [done, done + pending.size())
  size_t next = 0, done = 0;
  bool stop = false;
  auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= n || next < done + window; });
      if (stop || next >= n) return;
      size_t i = next++;
      lock.unlock();
      Result result = fn(i);
      lock.lock();
      if (pending.size() <= i - done) pending.resize(i - done + 1);
      pending[i - done] = std::move(result);
      changed.notify_all();
    }
  };
  std::vector<std::jthread> threads;
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work);
  std::unique_lock lock(mutex);
  while (done < n && !stop) {
    changed.wait(lock, [&] { return !pending.empty() && pending.front().has_value(); });
    Result result = std::move(*pending.front());
    pending.pop_front();
    ++done;
    changed.notify_all();
    lock.unlock();
    bool go_on = sink(std::move(result));
    lock.lock();
    if (!go_on) stop = true;
  }
  changed.notify_all();
  lock.unlock();
  // the jthreads join here, before the state they share goes
}

}  // namespace app
