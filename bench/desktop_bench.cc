// The shell opening a large group (60 projects, 600 components) and showing
// its window with the tree filled in, against reading the group's project
// and component files twice. Read the result as a ratio: the target is
// below 1.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "group_corpus.h"
#include "app/desktop/shell.h"
#include "platform/gdi/surface.h"

namespace {

namespace fs = std::filesystem;

const bench::GroupCorpus& TheCorpus() {
  std::string body;
  for (int i = 0; i < 10; ++i) body += "Public Sub Routine" + std::to_string(i) + "()\r\n    x = 1\r\nEnd Sub\r\n";
  static bench::GroupCorpus corpus({"desktop", 60, 10, body, 7, true});
  return corpus;
}

size_t ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.size();
}

// Baseline: every project file and component file read twice.
void BM_DesktopReadProjectFilesTwice(benchmark::State& state) {
  const bench::GroupCorpus& corpus = TheCorpus();
  for (auto _ : state) {
    size_t bytes = 0;
    for (int pass = 0; pass < 2; ++pass) {
      bytes += ReadAll(corpus.group());
      for (const auto& f : corpus.project_files()) bytes += ReadAll(f);
      for (const auto& f : corpus.component_files()) bytes += ReadAll(f);
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_DesktopReadProjectFilesTwice)->Unit(benchmark::kMillisecond);

// The shell starts (the add-in loads) on a fresh registry file and, when
// `group` is given, opens it; the window's picture is composed.
void StartAndShow(benchmark::State& state, const fs::path* group) {
  const fs::path registry = fs::temp_directory_path() / "fernwick-desktop-bench.reg";
  for (auto _ : state) {
    fs::remove(registry);
    desktop::ShellOptions options;
    options.builtin_font = true;
    options.registry_file = registry.string();
    desktop::Shell shell(options);
    bool opened = group == nullptr || shell.Open(*group);
    std::shared_ptr<gdi::Surface> picture = shell.Picture();
    benchmark::DoNotOptimize(picture);
    if (!opened) state.SkipWithError("the group did not open");
  }
  fs::remove(registry);
}

// The whole: start, open the group, show the tree filled in.
void BM_DesktopOpenGroupAndShow(benchmark::State& state) { StartAndShow(state, &TheCorpus().group()); }
BENCHMARK(BM_DesktopOpenGroupAndShow)->Unit(benchmark::kMillisecond);

// Start-up alone, with nothing open: the fixed part of the above, so that
// what opening the group adds can be read off as the difference.
void BM_DesktopStartAndShow(benchmark::State& state) { StartAndShow(state, nullptr); }
BENCHMARK(BM_DesktopStartAndShow)->Unit(benchmark::kMillisecond);

}  // namespace
