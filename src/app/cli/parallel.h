// Runs fn(0) ... fn(n - 1) on all cores; results keep their index, so the
// output order never depends on the scheduling.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace app {

template <class Result, class Fn>
std::vector<Result> ParallelMap(size_t n, Fn fn, unsigned workers = std::thread::hardware_concurrency()) {
  std::vector<Result> results(n);
  workers = std::max(1u, std::min<unsigned>(workers, static_cast<unsigned>(n)));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < n; i = next++) results[i] = fn(i);
  };
  std::vector<std::jthread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  return results;  // the jthreads join before the results are handed out
}

}  // namespace app
