// The tree-view control with a code tree of 32,000 nodes: adding them with
// keys under 200 parents (one parent holding 30,000) and scrolling every
// tenth into view as error lines are, finding each by key with its Index,
// expanding and collapsing the big parent with a layout pass each time,
// and removing it — against the least any store must do: a std::vector of
// the same records, read back by position and erased by parent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/comctl/constants.h"
#include "platform/comctl/treeview.h"
#include "platform/session/test_environment.h"
#include "platform/win32/window_api.h"

namespace {

constexpr int kParents = 200;
constexpr int kSpread = 1800;  // children of the parents other than the big one

struct Record {
  std::u16string key;
  std::u16string text;
  int parent;  // -1 at the top level
};

std::u16string Number(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// Parents 0 .. 199, then the children of parent 0 (all but 2,000 of the
// nodes: 30,000 of 32,000), then 1,800 spread over the other parents.
std::vector<Record> Records(int nodes) {
  std::vector<Record> r;
  for (int p = 0; p < kParents; ++p) r.push_back({u"Type~F" + Number(p) + u"~P", u"Folder" + Number(p), -1});
  int big = nodes - kParents - kSpread;
  for (int i = 0; static_cast<int>(r.size()) < nodes; ++i) {
    int parent = i < big ? 0 : 1 + i % (kParents - 1);
    r.push_back({u"SComp~P~@" + Number(i), u"Dim x" + Number(i) + u" As Long", parent});
  }
  return r;
}

void BM_VectorBaseline(benchmark::State& state) {
  const auto records = Records(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<Record> store;
    for (const Record& r : records) store.push_back(r);
    size_t found = 0;
    for (size_t i = 0; i < records.size(); ++i) found += store[i].key == records[i].key;
    std::erase_if(store, [](const Record& r) { return r.parent == 0 || r.key == u"Type~F0~P"; });
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(store.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
// Three sizes show the growth: time per node stays flat when nothing is quadratic.
BENCHMARK(BM_VectorBaseline)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_TreeViewNodes(benchmark::State& state) {
  const auto records = Records(static_cast<int>(state.range(0)));
  const int nodes_total = static_cast<int>(records.size());
  const int big_children = nodes_total - kParents - kSpread;
  session::TestEnvironment env;
  win32::WindowSpec window_spec;
  window_spec.width = 400;
  window_spec.height = 600;
  win32::HWND parent = win32::NewWindow(window_spec);
  for (auto _ : state) {
    comctl::TreeView tree(parent, 0, 0, 300, 600);
    comctl::Nodes& nodes = *tree.Nodes();
    tree.Visible(false);
    std::vector<std::shared_ptr<comctl::Node>> parents;
    for (const Record& r : records) {
      if (r.parent < 0)
        parents.push_back(nodes.Add({}, comctl::tvwNext, r.key, r.text));
      else if (auto node = nodes.Add(parents[static_cast<size_t>(r.parent)], comctl::tvwChild, r.key, r.text);
               r.key.back() == u'7')
        node->EnsureVisible();  // as error lines are, one in ten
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
    if (nodes.Count() != nodes_total - big_children - 1) state.SkipWithError("wrong count after removal");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_TreeViewNodes)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
