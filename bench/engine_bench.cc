// The engine against its baseline: splitting the same text into lines and
// lower-casing them, the least work any reader must do. Read the results
// as the ratio of the two throughputs.
//
//   fernwick_bench [benchmark flags] [FILE...]
//
// Files given on the command line are measured too, each against its own
// baseline.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "addin/engine/code_tree.h"
#include "addin/engine/reader.h"
#include "app/cli/check_command.h"
#include "app/cli/component_input.h"
#include "bench_memory.h"
#include "realistic_code.h"
#include "platform/com/text.h"

namespace {

void Baseline(benchmark::State& state, const std::u16string& text) {
  for (auto _ : state) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (;;) {
      size_t end = text.find(u"\r\n", start);
      lines.push_back(com::LCase(std::u16string_view(text).substr(start, end == std::u16string::npos ? end : end - start)));
      if (end == std::u16string::npos) break;
      start = end + 2;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

// The reader, the block validator with the declaration rules, and SortLines.
void Engine(benchmark::State& state, const std::u16string& text) {
  engine::DisplayOptions options;
  size_t peak = 0;
  bench::StartCountingMemory();
  for (auto _ : state) {
    bench::ResetPeakMemory();
    auto stack = engine::BuildLineStack(text, options.ShowConstants);
    engine::CodeTree tree = engine::BuildCodeTree(*stack, options);
    peak = std::max(peak, bench::PeakMemory());
    benchmark::DoNotOptimize(tree.root.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
  bench::StopCountingMemory();
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
}

// The same, plus the node records the tree view is filled from.
void EngineWithNodes(benchmark::State& state, const std::u16string& text) {
  engine::DisplayOptions options;
  for (auto _ : state) {
    engine::LoadedCode code = engine::LoadCode(u"Module1~Project1~", text, options);
    benchmark::DoNotOptimize(code.nodes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

const std::u16string& Module100k() {
  static const std::u16string text = bench::RealisticModule(100000);
  return text;
}

const std::u16string& DeepNesting() {
  static const std::u16string text = [] {
    std::u16string t;
    for (int i = 0; i < 100000; ++i) t += u"If x Then\r\n";
    for (int i = 0; i < 100000; ++i) t += u"End If\r\n";
    return t;
  }();
  return text;
}

const std::u16string& TenMegabyteLine() {
  static const std::u16string text = [] {
    std::u16string t = u"x = \"";
    while (t.size() < 5 * 1000 * 1000) t += u"a'b:c \"\" d := e: ";  // 10 MB of UTF-16
    return t + u"\"";
  }();
  return text;
}

// `fernwick check` over many files with one worker and with two.
void CheckFiles(benchmark::State& state) {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("fernwick-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::string module = com::ToUtf8(bench::RealisticModule(3000));
    for (int i = 0; i < 64; ++i) std::ofstream(d / ("m" + std::to_string(i) + ".bas"), std::ios::binary) << module;
    return d;
  }();
  for (auto _ : state) {
    std::ostringstream out, err;
    app::CommandContext ctx{out, err};
    benchmark::DoNotOptimize(app::RunCheck({std::nullopt, {dir.string()}}, ctx, static_cast<unsigned>(state.range(0))));
  }
  state.counters["workers"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK_CAPTURE(Baseline, module_100k, Module100k());
BENCHMARK_CAPTURE(Engine, module_100k, Module100k());
BENCHMARK_CAPTURE(EngineWithNodes, module_100k, Module100k());
BENCHMARK_CAPTURE(Baseline, nesting_100k, DeepNesting());
BENCHMARK_CAPTURE(Engine, nesting_100k, DeepNesting());
BENCHMARK_CAPTURE(Baseline, line_10MB, TenMegabyteLine());
BENCHMARK_CAPTURE(Engine, line_10MB, TenMegabyteLine());
BENCHMARK(CheckFiles)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  static std::vector<std::u16string> files;
  files.reserve(static_cast<size_t>(argc));
  for (int i = 1; i < argc; ++i) {
    app::InputFile file = app::ReadInputFile(argv[i]);
    if (!file.ok) {
      std::fprintf(stderr, "%s\n", file.error.c_str());
      return 2;
    }
    files.push_back(file.source.code_text);
    std::string name = std::filesystem::path(argv[i]).filename().string();
    benchmark::RegisterBenchmark(("Baseline/" + name).c_str(), Baseline, files.back());
    benchmark::RegisterBenchmark(("Engine/" + name).c_str(), Engine, files.back());
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
