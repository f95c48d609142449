// Expanding a 20,000-line component into the tool window's tree, end to
// end from the code text to the nodes (options read, line tree built, nodes
// added, error lines made visible), against the engine alone on the same
// text (reader, line tree and node records). Read the result as the ratio
// of the two times; the goal is at most 2.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "addin/engine/code_tree.h"
#include "addin/settings/m_settings.h"
#include "addin/toolwindow/code_tree_loader.h"
#include "addin/toolwindow/doc_state.h"
#include "platform/comctl/constants.h"
#include "platform/gdi/context.h"
#include "platform/gdi/system_settings.h"
#include "platform/session/test_environment.h"
#include "platform/win32/context.h"
#include "platform/win32/window_api.h"
#include "realistic_code.h"

namespace {

constexpr char16_t kComponentKey[] = u"Module1~Project1~";

const std::u16string& BigComponent(int64_t scale) {
  static const std::u16string texts[] = {bench::LargeComponent(1), bench::LargeComponent(2)};
  return texts[scale - 1];
}

void EngineAlone(benchmark::State& state) {
  const std::u16string& text = BigComponent(state.range(0));
  engine::DisplayOptions options;
  size_t nodes = 0;
  for (auto _ : state) {
    engine::LoadedCode code = engine::LoadCode(kComponentKey, text, options);
    nodes = code.nodes.size();
    benchmark::DoNotOptimize(code.nodes.data());
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}

void ExpandIntoTree(benchmark::State& state) {
  const std::u16string& text = BigComponent(state.range(0));
  session::TestEnvironment env;
  win32::WindowSpec window;
  window.width = 300;
  window.height = 600;
  toolwindow::DocState doc;
  doc.hWnd = win32::NewWindow(window);
  doc.treMain = std::make_unique<comctl::TreeView>(doc.hWnd, 0, 33, 300, 560);
  doc.settings = std::make_shared<settings::mSettings>(std::make_shared<winreg::Registry>());
  doc.nodes = doc.treMain->Nodes();
  comctl::Nodes& nodes = *doc.nodes;
  nodes.Add({}, comctl::tvwNext, u"Project~Project1", u"Project1");
  nodes.Add(u"Project~Project1", comctl::tvwChild, u"Type~Modules~Project1", u"Modules");
  auto component = nodes.Add(u"Type~Modules~Project1", comctl::tvwChild, kComponentKey, u"Module1");
  int32_t count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    while (component->Child()) nodes.Remove(component->Child()->Key());
    component->Expanded(false);
    doc.nodeRoot = component;
    state.ResumeTiming();
    {
      toolwindow::HiddenTree hidden(doc.treMain.get());
      toolwindow::CodeTreeLoader(doc).StartLoad(kComponentKey, text);
    }
    count = nodes.Count();
    benchmark::DoNotOptimize(doc.treMain->TopRow());
  }
  state.counters["nodes"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(EngineAlone)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandIntoTree)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
