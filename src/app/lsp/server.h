// The language server: reads messages, keeps the open documents and their
// analyses, answers requests and publishes diagnostics.
//
// Messages are handled in the order they come. Whatever is already waiting
// on the input is read before any of it is handled, so a $/cancelRequest
// that follows its request still cancels it. Diagnostics are published
// before the next request is answered and when the waiting messages are
// done, so a run of changes to one document is analysed once, after the
// last of them.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "addin/engine/display_options.h"
#include "app/lsp/analysis.h"
#include "app/lsp/document.h"
#include "app/lsp/framing.h"
#include "app/lsp/workspace.h"

namespace lsp {

// Error codes of JSON-RPC and the protocol.
enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestCancelled = -32800,
};

struct ServerEnvironment {
  // The persisted display options; read again when the client's settings
  // change, since what the client leaves out comes from there.
  std::function<engine::DisplayOptions()> persisted_options;
  // Sends one framed message; false when the output is gone.
  std::function<bool(const std::string& frame)> write;
  std::string version;
};

class Server {
 public:
  explicit Server(ServerEnvironment environment);

  // Serves until `exit` or the end of the input. Returns the process's
  // exit status: 0 after shutdown and exit, 1 otherwise.
  int Run(MessageReader& reader);

  // The display options in force.
  const engine::DisplayOptions& Options() const { return options_; }

 private:
  struct OpenDocument {
    std::string uri;
    std::filesystem::path path;
    int64_t version = 0;
    bool component = false;  // one of the component file extensions
    Document document;
    std::unique_ptr<Analysis> analysis;
    bool dirty = true;           // changed since the last publication
  };
  void HandleFrame(const Frame& frame);
  void HandleMessage(const nlohmann::json& message);
  void HandleRequest(const nlohmann::json& id, const std::string& method, const nlohmann::json& params);
  void HandleNotification(const std::string& method, const nlohmann::json& params);

  nlohmann::json Initialize(const nlohmann::json& params);
  nlohmann::json DocumentSymbols(const nlohmann::json& params);
  nlohmann::json FoldingRanges(const nlohmann::json& params);
  nlohmann::json WorkspaceSymbols(const nlohmann::json& params);
  void DidOpen(const nlohmann::json& params);
  void DidChange(const nlohmann::json& params);
  void DidClose(const nlohmann::json& params);
  void DidSave(const nlohmann::json& params);
  void DidChangeConfiguration(const nlohmann::json& params);
  void DidChangeWorkspaceFolders(const nlohmann::json& params);
  void DidChangeWatchedFiles(const nlohmann::json& params);

  OpenDocument& Opened(const nlohmann::json& params, const char* method);
  const Analysis& Analysed(OpenDocument& doc);
  void PublishDirty();
  void Publish(OpenDocument& doc);
  void Rescan();
  void ApplySettings(const nlohmann::json& settings, const char* origin, bool report);
  app::CollectedFile OriginOf(const OpenDocument& doc) const;

  void Send(const nlohmann::json& message);
  void Respond(const nlohmann::json& id, nlohmann::json result);
  void RespondError(const nlohmann::json& id, int code, const std::string& message);
  void Log(int type, const std::string& message);

  ServerEnvironment env_;
  engine::DisplayOptions options_;
  nlohmann::json initialization_options_;
  std::map<std::string, OpenDocument> documents_;
  std::vector<std::filesystem::path> folders_;
  ProjectIndex projects_;
  std::set<std::string> cancelled_;  // request ids (as JSON text) cancelled in this batch
  bool hierarchical_symbols_ = false;  // the client takes DocumentSymbol trees
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
  bool output_gone_ = false;

  struct CachedFile;
  std::map<std::filesystem::path, std::shared_ptr<CachedFile>> disk_cache_;
};

}  // namespace lsp
