// The engine against its baseline: decoding the same bytes, lower-casing
// them and finding the line ends, the least work any reader must do. Each
// Engine benchmark reports its own ratio to that baseline.
//
//   fernwick_bench [benchmark flags] [FILE...]
//
// Files given on the command line are measured too, each against its own
// baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "addin/engine/code_tree.h"
#include "addin/engine/reader.h"
#include "app/cli/check_command.h"
#include "app/cli/component_input.h"
#include "platform/ide/component_file.h"
#include "bench_memory.h"
#include "realistic_code.h"
#include "platform/com/text.h"

namespace {

// The least work any analysis of a file must do: decode its bytes,
// lower-case the text and find the line ends.
size_t LeastWork(std::string_view bytes) {
  com::DecodedText decoded = com::DecodeFileText(bytes);
  std::u16string& text = decoded.text;
  for (char16_t& c : text) c = com::LowerChar(c);
  std::vector<size_t> line_ends;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') line_ends.push_back(i);
  }
  benchmark::DoNotOptimize(text.data());
  return line_ends.size();
}

// The whole engine on a file's bytes, as `fernwick check` and the tool
// window run it: the component reader, the line stack, the block
// validator with every display option on, the sort and the node records.
size_t WholeEngine(std::string_view bytes) {
  ide::ComponentSourceResult read = ide::ReadComponentSource(bytes);
  engine::DisplayOptions options;
  options.ShowConstants = options.ShowVariables = options.ShowTypes = options.ShowEnums = true;
  options.ShowCompiler = options.ShowSectionEnd = options.SortByName = true;
  engine::LoadedCode code = engine::LoadCode(u"Module1~Project1~", std::move(read.source.code_text), options);
  benchmark::DoNotOptimize(code.nodes.data());
  return code.nodes.size();
}

void Baseline(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) benchmark::DoNotOptimize(LeastWork(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Reports the ratio to the baseline measured in the same run ("x_baseline",
// the goal is at most 5) and the peak memory over the file's size
// ("peak_x", the goal is at most 8).
void Engine(benchmark::State& state, const std::string& bytes) {
  double baseline = 1e300;
  for (int i = 0; i < 10; ++i) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(LeastWork(bytes));
    baseline = std::min(baseline, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  size_t peak = 0, nodes = 0;
  bench::StartCountingMemory();
  bench::ResetPeakMemory();
  nodes = WholeEngine(bytes);
  peak = bench::PeakMemory();
  bench::StopCountingMemory();
  double best = 1e300;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(WholeEngine(bytes));
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["x_baseline"] = best / baseline;
  state.counters["peak_x"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
  state.counters["nodes"] = static_cast<double>(nodes);
}

std::string Utf8(const std::u16string& text) { return com::ToUtf8(text); }

const std::string& Module100k() {
  static const std::string bytes = Utf8(bench::RealisticModule(100000));
  return bytes;
}

// The same module as a saved file: it starts with its name attribute, so
// every code line moves towards the front as the reader drops that line.
const std::string& ModuleFile100k() {
  static const std::string bytes = "Attribute VB_Name = \"Module1\"\r\n" + Module100k();
  return bytes;
}

const std::string& DeepNesting() {
  static const std::string bytes = [] {
    std::string t;
    for (int i = 0; i < 100000; ++i) t += "If x Then\r\n";
    for (int i = 0; i < 100000; ++i) t += "End If\r\n";
    return t;
  }();
  return bytes;
}

// One statement continued over 100,000 lines.
const std::string& LongContinuation() {
  static const std::string bytes = [] {
    std::string t = "Sub Main()\r\n    total = 0 _\r\n";
    for (int i = 0; i < 100000; ++i) t += "        + Values(" + std::to_string(i) + ") * 2 _\r\n";
    return t + "        + 1\r\nEnd Sub\r\n";
  }();
  return bytes;
}

// Every line an error: block ends without starts, starts never ended.
const std::string& ManyErrors() {
  static const std::string bytes = [] {
    std::string t;
    for (int i = 0; i < 25000; ++i) t += "End If\r\nNext i\r\nLoop\r\n    For i = 1 To 10\r\n";
    return t;
  }();
  return bytes;
}

const std::string& TenMegabyteLine() {
  static const std::string bytes = [] {
    std::string t = "x = \"";
    while (t.size() < 5 * 1000 * 1000) t += "a'b:c \"\" d := e: ";
    return t + "\"";
  }();
  return bytes;
}

// `fernwick check` over a folder of 64 and of 256 files, with one worker
// and with two. "peak_per_file_KB" is the peak memory over the number of
// files: flat means the peak does not grow with the number of files.
void CheckFiles(benchmark::State& state) {
  const int files = static_cast<int>(state.range(1));
  auto dir = std::filesystem::temp_directory_path() /
             ("fernwick-bench-" + std::to_string(::getpid()) + "-" + std::to_string(files));
  std::filesystem::create_directories(dir);
  std::string module = com::ToUtf8(bench::RealisticModule(3000));
  for (int i = 0; i < files; ++i) std::ofstream(dir / ("m" + std::to_string(i) + ".bas"), std::ios::binary) << module;
  auto run = [&] {
    std::ostringstream out, err;
    app::CommandContext ctx{out, err};
    return app::RunCheck({std::nullopt, {dir.string()}}, ctx, static_cast<unsigned>(state.range(0)));
  };
  bench::StartCountingMemory();
  bench::ResetPeakMemory();
  benchmark::DoNotOptimize(run());
  size_t peak = bench::PeakMemory();
  bench::StopCountingMemory();
  for (auto _ : state) benchmark::DoNotOptimize(run());
  std::filesystem::remove_all(dir);
  state.counters["workers"] = static_cast<double>(state.range(0));
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["peak_x_file"] = static_cast<double>(peak) / static_cast<double>(module.size());
}

}  // namespace

BENCHMARK_CAPTURE(Baseline, module_100k, Module100k());
BENCHMARK_CAPTURE(Engine, module_100k, Module100k());
BENCHMARK_CAPTURE(Baseline, module_file_100k, ModuleFile100k());
BENCHMARK_CAPTURE(Engine, module_file_100k, ModuleFile100k());
BENCHMARK_CAPTURE(Baseline, nesting_100k, DeepNesting());
BENCHMARK_CAPTURE(Engine, nesting_100k, DeepNesting());
BENCHMARK_CAPTURE(Baseline, continued_100k, LongContinuation());
BENCHMARK_CAPTURE(Engine, continued_100k, LongContinuation());
BENCHMARK_CAPTURE(Baseline, errors_100k, ManyErrors());
BENCHMARK_CAPTURE(Engine, errors_100k, ManyErrors());
BENCHMARK_CAPTURE(Baseline, line_5MB, TenMegabyteLine());
BENCHMARK_CAPTURE(Engine, line_5MB, TenMegabyteLine());
BENCHMARK(CheckFiles)->Args({1, 64})->Args({1, 256})->Args({2, 64})->Args({2, 256})->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  static std::vector<std::string> files;
  files.reserve(static_cast<size_t>(argc));
  for (int i = 1; i < argc; ++i) {
    app::InputFile file = app::ReadInputFile(argv[i]);
    if (!file.ok) {
      std::fprintf(stderr, "%s\n", file.error.c_str());
      return 2;
    }
    std::ifstream in(argv[i], std::ios::binary);
    files.push_back(std::string(std::istreambuf_iterator<char>(in), {}));
    std::string name = std::filesystem::path(argv[i]).filename().string();
    benchmark::RegisterBenchmark(("Baseline/" + name).c_str(), Baseline, files.back());
    benchmark::RegisterBenchmark(("Engine/" + name).c_str(), Engine, files.back());
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
