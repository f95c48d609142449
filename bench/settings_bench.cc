// Settings through the file-backed registry, against the least any store
// must do: read the registry file once and parse it.
//
// Reads of an unchanged file cost a stat and a look-up, never a re-parse;
// a write that changes a value replaces the file (written, flushed to the
// disk and renamed), so its cost is the disk's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "addin/settings/m_settings.h"
#include "platform/winreg/reg_file.h"
#include "platform/winreg/registry.h"

namespace {

constexpr int kOperations = 10'000;

class SettingsFile {
 public:
  SettingsFile() {
    std::string pattern = std::filesystem::temp_directory_path() / "fernwick-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    path_ = dir_ + "/registry.reg";
    settings::mSettings settings(Open());
    for (const settings::SettingInfo& s : settings::kSettings) settings.Read(s.name);
  }
  ~SettingsFile() { std::filesystem::remove_all(dir_); }

  std::shared_ptr<winreg::Registry> Open() const {
    return std::make_shared<winreg::Registry>(std::make_unique<winreg::RegistryFile>(path_));
  }
  const std::string& path() const { return path_; }

 private:
  std::string dir_, path_;
};

void BM_Baseline_ReadAndParseFileOnce(benchmark::State& state) {
  SettingsFile file;
  for (auto _ : state) {
    std::ifstream in(file.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    winreg::Hive hive;
    benchmark::DoNotOptimize(winreg::ParseRegFile(bytes.str(), hive));
  }
}
BENCHMARK(BM_Baseline_ReadAndParseFileOnce)->Unit(benchmark::kMicrosecond);

void BM_Settings_10kReads(benchmark::State& state) {
  SettingsFile file;
  settings::mSettings settings(file.Open());
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      benchmark::DoNotOptimize(settings.Read(settings::kSettings[i % 8].name));
    }
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_Settings_10kReads)->Unit(benchmark::kMillisecond);

// Writes that store what is already there find the file unchanged and do
// not replace it.
void BM_Settings_10kUnchangedWrites(benchmark::State& state) {
  SettingsFile file;
  settings::mSettings settings(file.Open());
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) settings.Write(settings::kSettings[i % 8].name, true);
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_Settings_10kUnchangedWrites)->Unit(benchmark::kMillisecond);

void BM_Settings_10kChangingWrites(benchmark::State& state) {
  SettingsFile file;
  settings::mSettings settings(file.Open());
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) settings.Write(settings::kSettings[i % 8].name, (i / 8) % 2 == 0);
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_Settings_10kChangingWrites)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
