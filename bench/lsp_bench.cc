// The language server against the engine alone: one line of a 20,000-line
// component changed, from the framed didChange until its diagnostics are
// written, against the engine building the tree of the same text. Goal:
// at most 1.5 times the engine's time.
#include <benchmark/benchmark.h>

#include "addin/engine/code_tree.h"
#include "app/lsp/server.h"
#include "realistic_code.h"

namespace {

using json = nlohmann::json;

// Times the same edit by two routes: LoadCode run directly on the whole changed module, and a
// server that already holds the module and receives one didChange per iteration. Both replace the
// same line, alternate between the same two texts and use default display options. The server
// lives through all iterations, so each change builds on the document the previous one left.
constexpr size_t kLines = 20000;
constexpr int kChangedLine = 12345;
const char* const kUri = "file:///bench/Module1.bas";

std::u16string ChangedText(int version) {
  std::u16string text = bench::RealisticModule(kLines);
  size_t start = 0;
  // Lines count from 0, as in LSP positions: 8 opening lines + 411 * 30 + 7 = 12345, an Exit
  // Function line in Routine411. The line must exist, since a failed find gives npos and adding 2
  // wraps to 1.
  for (int line = 0; line < kChangedLine; ++line) start = text.find(u"\r\n", start) + 2;
  size_t end = text.find(u"\r\n", start);
  return text.replace(start, end - start, u"    x = " + com::DecimalText(version));
}

void LspBaselineEngineAlone(benchmark::State& state) {
  engine::DisplayOptions options;
  int version = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The number goes 1, 0, 1, so each text differs from the one before.
    std::u16string text = ChangedText(++version % 2);
    state.ResumeTiming();
    engine::LoadedCode code = engine::LoadCode(u"Module1~Project1~", text, options);
    benchmark::DoNotOptimize(code.nodes.data());
  }
}

std::string Framed(const json& message) { return lsp::FrameMessage(message); }

void LspDidChangeUntilDiagnostics(benchmark::State& state) {
  std::string written;
  lsp::ServerEnvironment env;
  env.persisted_options = [] { return engine::DisplayOptions{}; };
  env.write = [&written](const std::string& frame) {
    written += frame;
    return true;
  };
  lsp::Server server(std::move(env));
  // Each call wraps its bytes in a new source and reader, while the server keeps its open document
  // between calls.
  auto serve = [&server](std::string bytes) {
    lsp::StringSource source(std::move(bytes));
    lsp::MessageReader reader(source);
    server.Run(reader);
  };
  std::u16string text = bench::RealisticModule(kLines);
  serve(Framed({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}) +
        Framed({{"jsonrpc", "2.0"},
                {"method", "textDocument/didOpen"},
                {"params", {{"textDocument", {{"uri", kUri}, {"languageId", "vb"}, {"version", 1}, {"text", com::ToUtf8(text)}}}}}}));
  int version = 1;
  for (auto _ : state) {
    state.PauseTiming();
    ++version;
    // The range runs to the start of the next line and so covers the CRLF, which the new text has
    // to bring back.
    json change = {{"range", {{"start", {{"line", kChangedLine}, {"character", 0}}},
                              {"end", {{"line", kChangedLine + 1}, {"character", 0}}}}},
                   {"text", "    x = " + std::to_string(version % 2) + "\r\n"}};
    std::string frame = Framed({{"jsonrpc", "2.0"},
                                {"method", "textDocument/didChange"},
                                {"params", {{"textDocument", {{"uri", kUri}, {"version", version}}},
                                            {"contentChanges", json::array({change})}}}});
    written.clear();
    state.ResumeTiming();
    serve(std::move(frame));  // returns once the diagnostics are written
    benchmark::DoNotOptimize(written.data());
  }
  // The output is cleared before each change, so this looks at the last iteration's frames only.
  if (written.find("publishDiagnostics") == std::string::npos) state.SkipWithError("no diagnostics were published");
}

}  // namespace

BENCHMARK(LspBaselineEngineAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(LspDidChangeUntilDiagnostics)->Unit(benchmark::kMillisecond);
