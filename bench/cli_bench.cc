// The command line's text tree of very deep nesting against its baseline:
// the same node texts one per line, unindented. The ratio stays the same
// however deep the nesting goes (the indentation stops growing at a fixed
// depth), where a quadratic run of spaces would grow with the depth.
#include <benchmark/benchmark.h>

#include "addin/engine/code_tree.h"
#include "app/cli/text_tree.h"
#include "bench_memory.h"
#include "platform/com/text.h"

namespace {

std::vector<engine::CodeNode> NestedIfs(int depth) {
  std::u16string text;
  for (int i = 0; i < depth; ++i) text += u"If x Then\r\n";
  static std::vector<engine::LoadedCode> keep;  // the nodes point into their tree
  keep.push_back(engine::LoadCode(u"m~Project1~", text, engine::DisplayOptions{}));
  return keep.back().nodes;
}

void TextsOnly(benchmark::State& state) {
  const std::vector<engine::CodeNode> nodes = NestedIfs(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string out;
    for (const engine::CodeNode& node : nodes) out += com::ToUtf8(node.Text()) + "\n";
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nodes.size()));
}

void TextTree(benchmark::State& state) {
  const std::vector<engine::CodeNode> nodes = NestedIfs(static_cast<int>(state.range(0)));
  size_t peak = 0;
  bench::StartCountingMemory();
  for (auto _ : state) {
    bench::ResetPeakMemory();
    std::string out = app::FormatTextTree("m", nodes, app::ColorDepth::kNone);
    peak = std::max(peak, bench::PeakMemory());
    benchmark::DoNotOptimize(out.data());
  }
  bench::StopCountingMemory();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nodes.size()));
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
}

}  // namespace

BENCHMARK(TextsOnly)->Arg(1000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(TextTree)->Arg(1000)->Arg(40000)->Unit(benchmark::kMillisecond);
