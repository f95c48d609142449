// The tree-view control with a code tree of 32,000 nodes: adding them with
// keys under 200 parents (one parent holding 30,000), finding each by key
// with its Index, expanding and collapsing the big parent with a layout
// pass each time, and removing it — against the least any store must do:
// a std::vector of the same records, read back by position and erased by
// parent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/comctl/constants.h"
#include "platform/comctl/treeview.h"
#include "platform/gdi/context.h"
#include "platform/win32/context.h"
#include "platform/win32/window_api.h"

namespace {

constexpr int kParents = 200;
constexpr int kNodes = 32000;
constexpr int kBigChildren = 30000;

struct Record {
  std::u16string key;
  std::u16string text;
  int parent;  // -1 at the top level
};

std::u16string Number(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// Parents 0 .. 199, then 30,000 children of parent 0, then the rest spread
// over the other parents.
const std::vector<Record>& Records() {
  static const std::vector<Record> records = [] {
    std::vector<Record> r;
    for (int p = 0; p < kParents; ++p) r.push_back({u"Type~F" + Number(p) + u"~P", u"Folder" + Number(p), -1});
    for (int i = 0; static_cast<int>(r.size()) < kNodes; ++i) {
      int parent = i < kBigChildren ? 0 : 1 + i % (kParents - 1);
      r.push_back({u"SComp~P~@" + Number(i), u"Dim x" + Number(i) + u" As Long", parent});
    }
    return r;
  }();
  return records;
}

void BM_VectorBaseline(benchmark::State& state) {
  const auto& records = Records();
  for (auto _ : state) {
    std::vector<Record> store;
    for (const Record& r : records) store.push_back(r);
    size_t found = 0;
    for (size_t i = 0; i < records.size(); ++i) found += store[i].key == records[i].key;
    std::erase_if(store, [](const Record& r) { return r.parent == 0 || r.key == u"Type~F0~P"; });
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(store.data());
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_VectorBaseline)->Unit(benchmark::kMillisecond);

void BM_TreeViewNodes(benchmark::State& state) {
  const auto& records = Records();
  win32::Context win;
  win32::ContextScope win_scope(win);
  gdi::Context graphics(gdi::SystemSettings::ForTests());
  gdi::ContextScope graphics_scope(graphics);
  win32::WindowSpec spec;
  spec.width = 400;
  spec.height = 600;
  win32::HWND parent = win32::NewWindow(spec);
  for (auto _ : state) {
    comctl::TreeView tree(parent, 0, 0, 300, 600);
    comctl::Nodes& nodes = *tree.Nodes();
    tree.Visible(false);
    std::vector<std::shared_ptr<comctl::Node>> parents;
    for (const Record& r : records) {
      if (r.parent < 0)
        parents.push_back(nodes.Add({}, comctl::tvwNext, r.key, r.text));
      else
        nodes.Add(parents[static_cast<size_t>(r.parent)], comctl::tvwChild, r.key, r.text);
    }
    int64_t index_sum = 0;
    for (const Record& r : records) index_sum += nodes.Item(r.key)->Index();
    tree.Visible(true);
    parents[0]->Expanded(true);
    benchmark::DoNotOptimize(tree.HitTest(300, 300));
    parents[0]->Expanded(false);
    benchmark::DoNotOptimize(tree.HitTest(300, 300));
    nodes.Remove(parents[0]);
    benchmark::DoNotOptimize(index_sum);
    if (nodes.Count() != kNodes - kBigChildren - 1) state.SkipWithError("wrong count after removal");
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_TreeViewNodes)->Unit(benchmark::kMillisecond);

}  // namespace
