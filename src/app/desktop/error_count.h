// The block errors of the open projects, counted on a worker thread, so
// that a large group's window shows with its tree before every component
// has been read through. The sources are copied when the count starts;
// what the IDE does meanwhile does not reach the count under way.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ide/component_file.h"

namespace desktop {

struct CountedSource {
  std::u16string key;  // the component's node key
  // The code as the IDE made it, or else the component file's bytes, which
  // the count reads in `code_page` (bytes that are not source count none).
  std::optional<ide::ComponentSource> source;
  std::string bytes;
  ide::CodePage code_page;
};

// "no block errors", "1 block error in 1 component", "12 block errors in 3 components".
std::u16string BlockErrorSummary(const std::vector<CountedSource>& sources, const std::atomic<bool>* stop = nullptr);

class BackgroundErrorCount {
 public:
  // `wake` runs on the worker when a count is done (it may post an event).
  explicit BackgroundErrorCount(std::function<void()> wake = {}) : wake_(std::move(wake)) {}
  ~BackgroundErrorCount() { Stop(); }
  BackgroundErrorCount(const BackgroundErrorCount&) = delete;
  BackgroundErrorCount& operator=(const BackgroundErrorCount&) = delete;

  void SetWake(std::function<void()> wake);
  // Starts counting; a count under way is given up.
  void Start(std::vector<CountedSource> sources);
  // The summary once the count is done, else nothing; never waits.
  std::optional<std::u16string> Take();
  // The summary, waiting for the count; nothing when none was started.
  std::optional<std::u16string> Wait();

 private:
  void Stop();

  std::function<void()> wake_;
  std::mutex mutex_;  // guards wake_ and result_
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::optional<std::u16string> result_;
};

}  // namespace desktop
