// Opening a large project group against reading its files' bytes once.
// Opening lists every component (name and type) and reads each component
// file only as far as its header, so it should cost less than reading
// every byte once. Read the results as the ratio of the two.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The generated group, written once per run into a temporary folder.
class Corpus {
 public:
  Corpus() {
    root_ = fs::temp_directory_path() / ("fernwick-ide-bench-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    const std::string body = Body(kLinesPerComponent - 12);
    std::string group = "VBGROUP 5.0\r\n";
    for (int p = 0; p < kProjects; ++p) {
      std::string name = "Project" + std::to_string(p + 1);
      fs::path folder = root_ / name;
      fs::create_directories(folder);
      std::string vbp = "Type=Exe\r\n";
      for (int c = 0; c < kComponentsPerProject; ++c) {
        std::string component = "Part" + std::to_string(c);
        std::string text;
        std::string file;
        switch (c % 3) {
          case 0:
            file = "frm" + component + ".frm";
            vbp += "Form=" + file + "\r\n";
            text = "VERSION 5.00\r\nBegin VB.Form frm" + component + " \r\n   Caption = \"x\"\r\n"
                   "   Begin VB.CommandButton cmdOk \r\n      Caption = \"OK\"\r\n   End\r\nEnd\r\n"
                   "Attribute VB_Name = \"frm" + component + "\"\r\n";
            break;
          case 1:
            file = "cls" + component + ".cls";
            vbp += "Class=cls" + component + "; " + file + "\r\n";
            text = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                   "Attribute VB_Name = \"cls" + component + "\"\r\n";
            break;
          default:
            file = "mod" + component + ".bas";
            vbp += "Module=mod" + component + "; " + file + "\r\n";
            text = "Attribute VB_Name = \"mod" + component + "\"\r\n";
        }
        text += body;
        std::ofstream(folder / file, std::ios::binary) << text;
        files_.push_back(folder / file);
      }
      vbp += "Name=\"" + name + "\"\r\n";
      std::ofstream(folder / (name + ".vbp"), std::ios::binary) << vbp;
      group += (p == 0 ? "StartupProject=" : "Project=") + name + "\\" + name + ".vbp\r\n";
    }
    group_ = root_ / "All.vbg";
    std::ofstream(group_, std::ios::binary) << group;
  }
  ~Corpus() { fs::remove_all(root_); }

  const fs::path& group() const { return group_; }
  const std::vector<fs::path>& files() const { return files_; }

 private:
  fs::path root_;
  fs::path group_;
  std::vector<fs::path> files_;
};

const Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

void BM_IdeOpenGroupListingComponents(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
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
  state.counters["components"] = static_cast<double>(corpus.files().size());
}
BENCHMARK(BM_IdeOpenGroupListingComponents)->Unit(benchmark::kMillisecond);

// Baseline: every component file's bytes read once.
void BM_IdeReadEveryByteOnce(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    std::string buffer;
    for (const fs::path& file : corpus.files()) {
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
