// Filling the explorer's tree for a large group (60 projects of 260
// components, in folders of their type and user folders, listed out of
// name order; 31,740 nodes, near the 32,767 the tree can hold) against the least any explorer must do: reading the project
// files and the component files once. The first fill reads each
// component's folder property, and with it the component's file; a
// second fill finds the files read. Read the results as ratios.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "group_corpus.h"
#include "addin/explorer/project_tree.h"
#include "addin/toolwindow/doc_state.h"
#include "platform/com/class_registry.h"
#include "platform/ide/ide.h"
#include "platform/session/test_environment.h"
#include "platform/win32/window_api.h"
#include "platform/winreg/com_store.h"
#include "platform/winreg/registry.h"

namespace {

namespace fs = std::filesystem;

constexpr int kProjects = 60;
constexpr int kComponents = 260;

std::string Body() {
  std::string body;
  for (int i = 0; i < 10; ++i) body += "Public Sub Routine" + std::to_string(i) + "()\r\n    x = 1\r\nEnd Sub\r\n";
  return body;
}

// 7919 is prime to 260, so the listing visits every name out of order.
const bench::GroupCorpus& TheCorpus() {
  static bench::GroupCorpus corpus({"explorer", kProjects, kComponents, Body(), 7919, true});
  return corpus;
}

struct ShownDocument : toolwindow::Connection {
  struct Document : com::Object {
    std::u16string_view TypeName() const override { return u"docAddin"; }
  };
  std::shared_ptr<com::Object> mdocAddIn() override { return document; }
  void Hide() override {}
  std::shared_ptr<com::Object> document = std::make_shared<Document>();
};

// A tool window's state with its tree, over an IDE that opens the group.
struct Explorer {
  session::TestEnvironment env;  // first, so it outlives what is made in it
  Explorer() {
    win32::WindowSpec window;
    window.width = 300;
    window.height = 600;
    doc.hWnd = win32::NewWindow(window);
    doc.treMain = std::make_unique<comctl::TreeView>(doc.hWnd, 0, 0, 300, 600);
    doc.Connect = connection;
  }
  void Open() {
    ide = ide::Ide::Create(classes);
    ide->Open(TheCorpus().group());
    doc.VBInstance = ide;
  }
  winreg::Registry registry;
  winreg::ComStore store{registry};
  com::ClassRegistry classes{store};
  std::shared_ptr<ShownDocument> connection = std::make_shared<ShownDocument>();
  toolwindow::DocState doc;
  explorer::ProjectTree tree{doc};
  std::shared_ptr<ide::Ide> ide;
};

// Baseline: the bytes of every project file and component file, read once.
void BM_ExplorerReadProjectFilesOnce(benchmark::State& state) {
  const bench::GroupCorpus& corpus = TheCorpus();
  for (auto _ : state) {
    int64_t bytes = 0;
    std::string buffer;
    for (const auto* files : {&corpus.project_files(), &corpus.component_files()}) {
      for (const fs::path& file : *files) {
        std::ifstream in(file, std::ios::binary);
        buffer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes += static_cast<int64_t>(buffer.size());
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ExplorerReadProjectFilesOnce)->Unit(benchmark::kMillisecond);

// The first fill after the group was opened (opening is not timed).
void BM_ExplorerFillTree(benchmark::State& state) {
  Explorer explorer;
  for (auto _ : state) {
    state.PauseTiming();
    explorer.Open();
    state.ResumeTiming();
    explorer.tree.Reload();
  }
  state.counters["nodes"] = explorer.doc.treMain->Nodes()->Count();
}
BENCHMARK(BM_ExplorerFillTree)->Unit(benchmark::kMillisecond);

void BM_ExplorerFillTreeAgain(benchmark::State& state) {
  Explorer explorer;
  explorer.Open();
  explorer.tree.Reload();
  for (auto _ : state) explorer.tree.Reload();
  state.counters["nodes"] = explorer.doc.treMain->Nodes()->Count();
}
BENCHMARK(BM_ExplorerFillTreeAgain)->Unit(benchmark::kMillisecond);

}  // namespace
