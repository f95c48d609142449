/*
 * Counts block errors over a list of component sources and words the total, either directly or on
 * a worker thread. Start gives the worker the sources; it stores the summary under the mutex, sets
 * done_ and then calls the wake callback. Take and Wait join the worker and move the summary out,
 * so a count is delivered at most once.
 */
#include "app/desktop/error_count.h"

#include <exception>

#include "app/cli/findings.h"
#include "platform/com/text.h"

namespace desktop {

std::u16string BlockErrorSummary(const std::vector<CountedSource>& sources, const std::atomic<bool>* stop) {
  size_t errors = 0, components = 0;
  for (const CountedSource& counted : sources) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
    size_t found = 0;
    try {
      if (counted.source) {
        found = app::FindBlockErrors(counted.key, *counted.source, {}).size();
      } else if (ide::ComponentSourceResult read = ide::ReadComponentSource(counted.bytes, counted.code_page); read.ok) {
        found = app::FindBlockErrors(counted.key, read.source, {}).size();
      }
    } catch (const std::exception&) {
      // A component that cannot be read through counts none; the worker goes on.
    }
    errors += found;
    // Counts of 2, 0 and 1 end as "3 block errors in 2 components".
    components += found > 0;
  }
  if (errors == 0) return u"no block errors";
  auto n = [](size_t v) { return com::FromUtf8(std::to_string(v)); };
  return n(errors) + (errors == 1 ? u" block error in " : u" block errors in ") + n(components) +
         (components == 1 ? u" component" : u" components");
}

void BackgroundErrorCount::SetWake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

void BackgroundErrorCount::Start(std::vector<CountedSource> sources) {
  // Joins the old worker first, since assigning to a joinable std::thread terminates the program.
  Stop();
  stop_ = false;
  done_ = false;
  result_.reset();
  worker_ = std::thread([this, sources = std::move(sources)] {
    std::u16string summary = BlockErrorSummary(sources, &stop_);
    // A stopped count may be partial, so it is neither stored nor announced.
    if (stop_) return;
    std::function<void()> wake;
    {
      std::lock_guard lock(mutex_);
      result_ = std::move(summary);
      wake = wake_;
    }
    done_ = true;
    // Called with the mutex released, so the callback may use SetWake; Take or Wait here would
    // have the worker join itself.
    if (wake) wake();
  });
}

std::optional<std::u16string> BackgroundErrorCount::Take() {
  if (!done_) return std::nullopt;
  return Wait();
}

std::optional<std::u16string> BackgroundErrorCount::Wait() {
  if (!worker_.joinable()) return std::nullopt;
  worker_.join();
  std::lock_guard lock(mutex_);
  std::optional<std::u16string> result = std::move(result_);
  result_.reset();
  done_ = false;
  return result;
}

void BackgroundErrorCount::Stop() {
  if (!worker_.joinable()) return;
  stop_ = true;
  worker_.join();
}

}  // namespace desktop
