// A message to a subclassed window with one client, against the same
// message sent to a window that is not subclassed (the baseline: looking
// the window up and calling its procedure).
#include <benchmark/benchmark.h>

#include <memory>

#include "addin/subclass/msubclass.h"
#include "platform/win32/constants.h"
#include "platform/session/test_environment.h"
#include "platform/win32/window_api.h"

namespace {

using namespace win32;

class Counter : public subclass::ISubclass {
 public:
  subclass::EMsgResponse MsgResponse() override { return subclass::emrPostProcess; }
  void MsgResponse(subclass::EMsgResponse) override {}
  int32_t WindowProc(HWND, int32_t, int32_t wParam, int32_t) override { return wParam + 1; }
};

HWND PlainWindow() {
  WindowSpec window_spec;
  window_spec.proc = [](HWND, LONG, WPARAM wParam, LPARAM) { return wParam; };
  return NewWindow(window_spec);
}

void BM_SendToPlainWindow(benchmark::State& state) {
  session::TestEnvironment env;
  HWND h = PlainWindow();
  int32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(h, WM_USER, ++i, 0));
}
BENCHMARK(BM_SendToPlainWindow);

void BM_SendToSubclassedWindow(benchmark::State& state) {
  session::TestEnvironment env;
  HWND h = PlainWindow();
  auto client = std::make_shared<Counter>();
  subclass::MSubclass::AddMessageClient(client, h, WM_USER);
  int32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(h, WM_USER, ++i, 0));
  subclass::MSubclass::RemoveMessageClient(client.get(), h, WM_USER);
}
BENCHMARK(BM_SendToSubclassedWindow);

}  // namespace
