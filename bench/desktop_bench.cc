// The shell opening a large group (60 projects, 600 components) and showing
// its window with the tree filled in, against reading the group's project
// and component files twice. Read the result as a ratio: the target is
// below 1. Measured on a later start (the add-in registered, the group
// among the recent projects) and, beside it, on a first start.
//
// The frames around expanding a 20,000-line component in the shell, against
// the expansion itself (the add-in filling the tree for the component):
// the frame that shows the expanded tree, scrolling the tree by a page and
// to its end, selecting a code line far away (the code window scrolls to
// it), and painting the code window. Each frame reports its cost as the
// counter `vs_expansion`; the target is below 1 for every one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "addin/host/doc_addin.h"
#include "addin/toolwindow/code_tree_loader.h"
#include "app/desktop/shell.h"
#include "group_corpus.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/driver.h"
#include "platform/comctl/node.h"
#include "platform/comctl/nodes.h"
#include "platform/comctl/treeview.h"
#include "platform/gdi/surface.h"
#include "platform/ide/code_module.h"
#include "platform/ide/component.h"
#include "platform/ide/ide.h"
#include "platform/ide/project.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/window_api.h"
#include "realistic_code.h"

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

// The shell starts (the add-in loads) and, when `group` is given, opens
// it; the window's picture is composed. On a first start the registry file
// is new, so the add-in registers itself and the settings take their
// defaults; on a later one it holds what an earlier start with the same
// group left, as when a person opens the group again. The figure is
// opening and showing: closing the shell and removing its registry file
// for the next round are not timed.
void StartAndShow(benchmark::State& state, const fs::path* group, bool first_start) {
  const fs::path registry = fs::temp_directory_path() / "fernwick-desktop-bench.reg";
  fs::remove(registry);
  auto start = [&] {
    desktop::ShellOptions options;
    options.builtin_font = true;
    options.registry_file = registry.string();
    auto shell = std::make_unique<desktop::Shell>(options);
    bool opened = group == nullptr || shell->Open(*group);
    return std::pair{std::move(shell), opened};
  };
  if (!first_start) start();  // the earlier start
  for (auto _ : state) {
    auto [shell, opened] = start();
    std::shared_ptr<gdi::Surface> picture = shell->Picture();
    benchmark::DoNotOptimize(picture);
    state.PauseTiming();
    picture.reset();
    shell.reset();
    if (first_start) fs::remove(registry);
    state.ResumeTiming();
    if (!opened) state.SkipWithError("the group did not open");
  }
  fs::remove(registry);
}

// The whole: start, open the group, show the tree filled in.
void BM_DesktopOpenGroupAndShow(benchmark::State& state) { StartAndShow(state, &TheCorpus().group(), false); }
BENCHMARK(BM_DesktopOpenGroupAndShow)->Unit(benchmark::kMillisecond);
void BM_DesktopOpenGroupAndShowFirstStart(benchmark::State& state) {
  StartAndShow(state, &TheCorpus().group(), true);
}
BENCHMARK(BM_DesktopOpenGroupAndShowFirstStart)->Unit(benchmark::kMillisecond);

// Start-up alone, with nothing open: the fixed part of the above, so that
// what opening the group adds can be read off as the difference.
void BM_DesktopStartAndShow(benchmark::State& state) { StartAndShow(state, nullptr, false); }
BENCHMARK(BM_DesktopStartAndShow)->Unit(benchmark::kMillisecond);
void BM_DesktopStartAndShowFirstStart(benchmark::State& state) { StartAndShow(state, nullptr, true); }
BENCHMARK(BM_DesktopStartAndShowFirstStart)->Unit(benchmark::kMillisecond);

// A project with one module of 20,000 lines, opened in a headless shell
// whose code window shows the module; its component node is expanded.
class LargeComponentShell {
 public:
  static constexpr char16_t kKey[] = u"Big~Bench~";

  LargeComponentShell() {
    folder_ = fs::temp_directory_path() / ("fernwick-frames-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / "Bench.vbp", std::ios::binary) << "Type=Exe\r\nModule=Big; Big.bas\r\nName=\"Bench\"\r\n";
    std::ofstream(folder_ / "Big.bas", std::ios::binary)
        << "Attribute VB_Name = \"Big\"\r\n" << com::ToUtf8(bench::LargeComponent(2));
    desktop::ShellOptions options;
    options.builtin_font = true;
    options.registry_file = (folder_ / "registry.reg").string();
    shell_ = std::make_unique<desktop::Shell>(options);
    opened_ = shell_->Open(folder_ / "Bench.vbp");
    if (!opened_) return;
    auto component = shell_->ide().projects().front()->components().front();
    module_ = component->CodeModule();
    code_ = module_->Lines(1, module_->CountOfLines());
    for (const char16_t* key : {u"Project~Bench", u"Type~Modules~Bench"})
      if (auto node = Nodes().Find(key)) node->Expanded(true);
    Collapse();
    Expand();
    module_->CodePane()->Show();
    shell_->Refresh();
    shell_->Picture();
  }
  ~LargeComponentShell() {
    shell_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  bool opened() const { return opened_; }
  desktop::Shell& shell() { return *shell_; }
  comctl::Nodes& Nodes() { return *shell_->tree()->Nodes(); }
  int32_t lines() { return module_->CountOfLines(); }
  std::shared_ptr<vbide::CodePane> pane() { return module_->CodePane(); }
  int32_t selected_line() { return std::dynamic_pointer_cast<ide::CodePane>(pane())->selection().start_line; }

  // The component node without its code nodes, as the tree is before the
  // person expands it.
  void Collapse() {
    auto node = Nodes().Find(kKey);
    while (node->Child()) Nodes().Remove(node->Child()->Key());
    node->Expanded(false);
  }
  // The expansion itself: the add-in fills the tree with the component's
  // code, the tree hidden meanwhile, as it does when the node expands.
  void Expand() {
    toolwindow::DocState& doc = shell_->document()->state();
    doc.nodeRoot = Nodes().Find(kKey);
    toolwindow::HiddenTree hidden(doc.treMain.get());
    toolwindow::CodeTreeLoader(doc).StartLoad(kKey, code_);
  }
  // One frame: the shell looks for changes and the screen is composed.
  void Frame() {
    shell_->Refresh();
    std::shared_ptr<gdi::Surface> picture = shell_->Picture();
    benchmark::DoNotOptimize(picture);
  }

 private:
  fs::path folder_;
  std::unique_ptr<desktop::Shell> shell_;
  bool opened_ = false;
  std::shared_ptr<vbide::CodeModule> module_;
  std::u16string code_;
};

LargeComponentShell& TheLargeShell() {
  static LargeComponentShell shell;
  return shell;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The expansion's cost in seconds, the median of a few runs, measured once.
double ExpansionCost() {
  static const double cost = [] {
    LargeComponentShell& big = TheLargeShell();
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
      big.Collapse();
      Clock::time_point start = Clock::now();
      big.Expand();
      runs.push_back(Seconds(Clock::now() - start));
    }
    std::sort(runs.begin(), runs.end());
    big.Frame();
    return runs[runs.size() / 2];
  }();
  return cost;
}

// Baseline: the add-in fills the tree for the component.
void BM_DesktopExpandLargeComponent(benchmark::State& state) {
  LargeComponentShell& big = TheLargeShell();
  if (!big.opened()) return state.SkipWithError("the project did not open");
  for (auto _ : state) {
    state.PauseTiming();
    big.Collapse();
    state.ResumeTiming();
    big.Expand();
  }
  big.Frame();
  state.counters["nodes"] = big.Nodes().Count();
}
BENCHMARK(BM_DesktopExpandLargeComponent)->Unit(benchmark::kMillisecond);

// Times `frame` (after `prepare`, untimed) and reports its mean cost as a
// ratio to the expansion.
void MeasureFrame(benchmark::State& state, const std::function<void(int64_t)>& prepare,
                  const std::function<void(int64_t)>& frame) {
  LargeComponentShell& big = TheLargeShell();
  if (!big.opened()) return state.SkipWithError("the project did not open");
  const double expansion = ExpansionCost();
  Clock::duration spent{};
  int64_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare(n);
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    frame(n);
    spent += Clock::now() - start;
    ++n;
  }
  state.counters["vs_expansion"] = n > 0 ? Seconds(spent) / static_cast<double>(n) / expansion : 0.0;
}

// The frame that shows the tree just expanded.
void BM_DesktopFrameAfterExpansion(benchmark::State& state) {
  LargeComponentShell& big = TheLargeShell();
  MeasureFrame(
      state,
      [&](int64_t) {
        big.Collapse();
        big.Frame();
        big.Expand();
      },
      [&](int64_t) { big.Frame(); });
}
BENCHMARK(BM_DesktopFrameAfterExpansion)->Unit(benchmark::kMillisecond);

// The tree scrolled by a page (down, then up again), as its scroll bar
// tells it.
void BM_DesktopFrameTreePage(benchmark::State& state) {
  LargeComponentShell& big = TheLargeShell();
  win32::HWND tree = big.shell().tree()->ClientWindow();
  MeasureFrame(state, [](int64_t) {}, [&](int64_t n) {
    win32::SendMessageA(tree, comctl::WM_VSCROLL, n % 2 == 0 ? comctl::SB_PAGEDOWN : comctl::SB_PAGEUP, 0);
    big.Frame();
  });
}
BENCHMARK(BM_DesktopFrameTreePage)->Unit(benchmark::kMillisecond);

// The tree's thumb dragged to the end, then to the top again.
void BM_DesktopFrameTreeToEnd(benchmark::State& state) {
  LargeComponentShell& big = TheLargeShell();
  win32::HWND tree = big.shell().tree()->ClientWindow();
  MeasureFrame(state, [](int64_t) {}, [&](int64_t n) {
    int32_t row = n % 2 == 0 ? 32000 : 0;
    win32::SendMessageA(tree, comctl::WM_VSCROLL, win32::MAKEWPARAM(comctl::SB_THUMBPOSITION, row), 0);
    big.Frame();
  });
}
BENCHMARK(BM_DesktopFrameTreeToEnd)->Unit(benchmark::kMillisecond);

// A code line far away double-clicked in the tree (the component's last
// line node, then its first): the add-in selects the line in the code pane
// and the code window scrolls to it. The node is scrolled into view first.
void BM_DesktopFrameSelectCodeLine(benchmark::State& state) {
  LargeComponentShell& big = TheLargeShell();
  if (!big.opened()) return state.SkipWithError("the project did not open");
  ExpansionCost();  // expands the component afresh: its nodes are taken after
  comctl::TreeView& tree = *big.shell().tree();
  // The line nodes nearest the component's start and end.
  auto line_node = [&](int32_t id) {
    return big.Nodes().Find(u"S" + std::u16string(LargeComponentShell::kKey) + u"@" + com::DecimalText(id));
  };
  std::shared_ptr<comctl::Node> first, last;
  for (int32_t id = 1; !first && id < big.lines(); ++id) first = line_node(id);
  for (int32_t id = big.lines(); !last && id > 1; --id) last = line_node(id);
  if (!first || first == last) return state.SkipWithError("the component has no line nodes");
  MeasureFrame(
      state,
      [&](int64_t n) {
        (n % 2 == 0 ? last : first)->EnsureVisible();
        big.Frame();
      },
      [&](int64_t n) {
        comctl::TreeViewDriver driver(tree);
        driver.DoubleClick(driver.At(*(n % 2 == 0 ? last : first)));
        big.Frame();
        state.counters[n % 2 == 0 ? "last_line" : "first_line"] = big.selected_line();
      });
}
BENCHMARK(BM_DesktopFrameSelectCodeLine)->Unit(benchmark::kMillisecond);

// The code window of the 20,000-line component painted whole.
void BM_DesktopFramePaintCode(benchmark::State& state) {
  LargeComponentShell& big = TheLargeShell();
  MeasureFrame(state, [](int64_t) {}, [&](int64_t) {
    win32::InvalidateRect(big.shell().hwnd(), &big.shell().layout().code, 0);
    big.Frame();
  });
}
BENCHMARK(BM_DesktopFramePaintCode)->Unit(benchmark::kMillisecond);

}  // namespace
