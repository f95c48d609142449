// Opening a large project group against reading its files' bytes once.
// Opening lists every component (name and type) and reads each component
// file only as far as its header, so it should cost less than reading
// every byte once. Read the results as the ratio of the two.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "group_corpus.h"
#include "platform/com/class_registry.h"
#include "platform/ide/ide.h"
#include "platform/winreg/com_store.h"
#include "platform/winreg/registry.h"

namespace {

namespace fs = std::filesystem;

constexpr int kProjects = 5;
constexpr int kComponentsPerProject = 100;
constexpr int kLinesPerComponent = 600;  // 500 components, 300,000 lines

std::string Body(int lines_wanted) {
  std::string body = "Option Explicit\r\n";
  int lines = 1;
  for (int proc = 0; lines < lines_wanted; ++proc) {
    body += "Public Sub Routine" + std::to_string(proc) + "(ByVal value As Long)\r\n"
            "    Dim i As Long\r\n"
            "    For i = 1 To value\r\n"
            "        If i Mod 2 = 0 Then Debug.Print i\r\n"
            "    Next i\r\n"
            "End Sub\r\n";
    lines += 6;
  }
  return body;
}

const bench::GroupCorpus& TheCorpus() {
  static bench::GroupCorpus corpus({"ide", kProjects, kComponentsPerProject, Body(kLinesPerComponent - 12)});
  return corpus;
}

void BM_IdeOpenGroupListingComponents(benchmark::State& state) {
  const bench::GroupCorpus& corpus = TheCorpus();
  winreg::Registry registry;
  winreg::ComStore store(registry);
  com::ClassRegistry classes(store);
  for (auto _ : state) {
    auto ide = ide::Ide::Create(classes);
    ide->Open(corpus.group());
    int64_t listed = 0;
    auto projects = ide->VBProjects();
    for (int32_t p = 1; p <= projects->Count(); ++p) {
      auto components = projects->Item(p)->VBComponents();
      for (int32_t c = 1; c <= components->Count(); ++c) {
        auto component = components->Item(c);
        listed += static_cast<int64_t>(component->Name().size()) + component->Type();
      }
    }
    benchmark::DoNotOptimize(listed);
  }
  state.counters["components"] = static_cast<double>(corpus.component_files().size());
}
BENCHMARK(BM_IdeOpenGroupListingComponents)->Unit(benchmark::kMillisecond);

// Baseline: every component file's bytes read once.
void BM_IdeReadEveryByteOnce(benchmark::State& state) {
  const bench::GroupCorpus& corpus = TheCorpus();
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    std::string buffer;
    for (const fs::path& file : corpus.component_files()) {
      std::ifstream in(file, std::ios::binary);
      buffer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      bytes += static_cast<int64_t>(buffer.size());
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_IdeReadEveryByteOnce)->Unit(benchmark::kMillisecond);

}  // namespace
