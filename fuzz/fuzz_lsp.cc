// The language server on any input: after an initialize, the bytes are
// either the rest of the stream (first byte even) or the text of a
// component that is opened, changed and asked for symbols and folds (odd).
// Nothing may crash, and every answer must be framed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/lsp/server.h"

namespace {

using json = nlohmann::json;

std::string Framed(const json& message) { return lsp::FrameMessage(message); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string input = Framed({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}});
  if (data[0] % 2 == 0) {
    input += bytes;
  } else {
    const std::string uri = "file:///fuzz/Module1.bas";
    json text = json(bytes);  // invalid UTF-8 is replaced, as a client would
    std::string valid = text.dump(-1, ' ', false, json::error_handler_t::replace);
    text = json::parse(valid);
    input += Framed({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                     {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", text}}}}}});
    json edit = {{"range", {{"start", {{"line", data[0] % 7}, {"character", 1}}},
                            {"end", {{"line", data[0] % 11}, {"character", 3}}}}},
                 {"text", "End If\r\n"}};
    input += Framed({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                     {"params", {{"textDocument", {{"uri", uri}, {"version", 2}}}, {"contentChanges", json::array({edit})}}}});
    input += Framed({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "textDocument/documentSymbol"},
                     {"params", {{"textDocument", {{"uri", uri}}}}}});
    input += Framed({{"jsonrpc", "2.0"}, {"id", 3}, {"method", "textDocument/foldingRange"},
                     {"params", {{"textDocument", {{"uri", uri}}}}}});
  }
  std::string written;
  lsp::ServerEnvironment env;
  env.persisted_options = [] { return engine::DisplayOptions{}; };
  env.write = [&written](const std::string& frame) {
    written += frame;
    return written.size() < (64 << 20);
  };
  lsp::Server server(std::move(env));
  lsp::StringSource source(std::move(input));
  lsp::MessageReader reader(source);
  server.Run(reader);
  // What the server wrote reads back as whole messages of valid JSON.
  lsp::StringSource output(std::move(written));
  lsp::MessageReader check(output);
  for (lsp::Frame f = check.Next(); f.kind != lsp::Frame::Kind::kEnd; f = check.Next()) {
    if (f.kind != lsp::Frame::Kind::kMessage || json::parse(f.body, nullptr, false).is_discarded()) __builtin_trap();
  }
  return 0;
}
