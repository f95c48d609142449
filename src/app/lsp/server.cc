/*
 * Answers an editor's JSON-RPC messages about source components. Run reads frames in batches, and
 * HandleFrame and HandleMessage pass them on to a request or notification handler picked from a
 * map by method name. Notification handlers update the open documents, folders and options.
 * Analysed recomputes a dropped analysis when it is next needed, and PublishDirty sends
 * diagnostics before a request is answered and at the end of a batch. initialize has to come
 * first, and after shutdown just exit has an effect. Handlers throw on bad params, and the
 * dispatchers turn that into an error response or a log line.
 */
#include "app/lsp/server.h"

#include <algorithm>
#include <stdexcept>

#include "addin/keys/node_key.h"
#include "platform/com/text.h"
#include "platform/os/file_system.h"
#include "platform/ide/new_component.h"

namespace lsp {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr size_t kMaxBatch = 4096;            // messages read ahead before handling
constexpr size_t kMaxJsonDepth = 256;         // deeper messages are refused before parsing
constexpr size_t kMaxWorkspaceSymbols = 1000;

// Values of the protocol's MessageType.
constexpr int kLogError = 1;
constexpr int kLogWarning = 2;

// A parameter that is missing or of the wrong type.
struct ParamError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns a reference into object, so object must outlive it. A missing member throws ParamError,
// which becomes an invalid-params response for a request and a log line for a notification.
const json& Member(const json& object, const char* name) {
  if (!object.is_object()) throw ParamError(std::string("expected an object holding \"") + name + "\"");
  auto it = object.find(name);
  if (it == object.end()) throw ParamError(std::string("\"") + name + "\" is missing");
  return *it;
}

const json& ObjectMember(const json& object, const char* name) {
  const json& value = Member(object, name);
  if (!value.is_object()) throw ParamError(std::string("\"") + name + "\" must be an object");
  return value;
}

std::string StringMember(const json& object, const char* name) {
  const json& value = Member(object, name);
  if (!value.is_string()) throw ParamError(std::string("\"") + name + "\" must be a string");
  return value.get<std::string>();
}

int64_t IntegerMember(const json& object, const char* name) {
  const json& value = Member(object, name);
  if (!value.is_number_integer()) throw ParamError(std::string("\"") + name + "\" must be an integer");
  // Integers above INT64_MAX are stored as unsigned. Clamping keeps a huge line number positive
  // instead of letting the conversion wrap to a negative one.
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return INT64_MAX;
  return value.get<int64_t>();
}

Position PositionOf(const json& object, const char* name) {
  const json& p = ObjectMember(object, name);
  return {IntegerMember(p, "line"), IntegerMember(p, "character")};
}

std::string PositionText(Position p) { return std::to_string(p.line) + ":" + std::to_string(p.character); }

// How deeply arrays and objects nest in a JSON text, counted without
// parsing it.
size_t NestingDepth(std::string_view text) {
  // Brackets inside strings do not count: [{"a":"]]"}] gives 2. The text need not be valid JSON,
  // so unclosed brackets count as well.
  size_t depth = 0, deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// Decides from the extension whether a document is analysed at all. Unknown extensions, resource
// files and related documents are not.
bool IsComponentPath(const fs::path& path) {
  std::optional<ide::EntryKind> kind = ide::KindOfExtension(com::FromUtf8(path.extension().string()));
  return kind && *kind != ide::EntryKind::kResFile && *kind != ide::EntryKind::kRelatedDoc;
}

bool IsProjectPath(const fs::path& path) {
  std::u16string ext = com::LCase(com::FromUtf8(path.extension().string()));
  return ext == u".vbp" || ext == u".vbg";
}

// "Module1 (Project1)" for the component key "Module1~Project1~".
std::string ContainerName(std::u16string_view component_key) {
  keys::NodeKey key = keys::ReadNodeKey(component_key);
  if (key.kind != keys::NodeKind::kComponent) return com::ToUtf8(component_key);
  return com::ToUtf8(key.component) + " (" + com::ToUtf8(key.project) + ")";
}

// Whether the query's characters appear in the name in order, letter case
// ignored; an empty query matches every name.
bool Matches(std::u16string_view name, std::u16string_view query) {
  // q counts the query characters matched so far. "gtot" matches "GetTotal" at 0, 2, 4 and 5,
  // while "tg" fails because no g follows the first t.
  size_t q = 0;
  for (size_t i = 0; i < name.size() && q < query.size(); ++i) {
    if (com::LowerChar(name[i]) == com::LowerChar(query[q])) ++q;
  }
  return q == query.size();
}

// Holds copies rather than pointers into an Analysis or Document, so a list may outlive both, as
// the ones in CachedFile do.
struct Procedure {
  std::u16string name;
  SymbolKind kind;
  int32_t first;
  int32_t last;
  int64_t last_character;
};

std::vector<Procedure> Procedures(const Analysis& analysis, const Document& document) {
  std::vector<Procedure> list;
  for (const TreeLine& t : analysis.lines) {
    if (!t.procedure) continue;
    std::u16string name = ProcedureName(t.line->LineContent);
    if (name.empty()) continue;
    list.push_back({std::move(name), t.kind, t.first, t.range_end,
                    static_cast<int64_t>(document.Line(t.range_end).size())});
  }
  return list;
}

}  // namespace

// What workspace/symbol needs of a file on disk, kept so that an unchanged file is not read and
// analysed again. An entry holds while time and size match the file, and Rescan drops them all.
struct Server::CachedFile {
  fs::file_time_type time;
  uintmax_t size = 0;
  std::string uri;
  std::string container;
  std::vector<Procedure> procedures;
};

Server::Server(ServerEnvironment environment) : env_(std::move(environment)) {
  if (env_.persisted_options) options_ = env_.persisted_options();
}

// --- Messages ---------------------------------------------------------------

void Server::Send(const json& message) {
  // After one failed write nothing more is sent, and Run leaves its loop.
  if (output_gone_) return;
  if (!env_.write(FrameMessage(message))) output_gone_ = true;
}

void Server::Respond(const json& id, json result) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

// id is null where the message's own id could not be read or was not valid.
void Server::RespondError(const json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void Server::Log(int type, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"method", "window/logMessage"}, {"params", {{"type", type}, {"message", message}}}});
}

// Works in batches: waits for one frame, takes what else is ready, then handles the batch in
// order. Reading ahead lets a cancellation overtake the request it names, and a run of edits with
// no request between them is followed by one analysis instead of one per edit.
int Server::Run(MessageReader& reader) {
  bool ended = false;
  while (!exited_ && !ended && !output_gone_) {
    std::vector<Frame> frames;
    frames.push_back(reader.Next(true));
    while (frames.back().kind != Frame::Kind::kEnd && frames.size() < kMaxBatch) {
      Frame more = reader.Next(false);
      if (more.kind == Frame::Kind::kNotReady) break;
      frames.push_back(std::move(more));
    }
    // Cancellations first, so that a request cancelled while it waited is
    // answered as cancelled.
    for (const Frame& frame : frames) {
      // The plain text search spares other messages a second parse. The method is still checked
      // below, as the same text may stand in a document's contents.
      if (frame.kind != Frame::Kind::kMessage || frame.body.find("$/cancelRequest") == std::string::npos) continue;
      if (NestingDepth(frame.body) > kMaxJsonDepth) continue;
      json message = json::parse(frame.body, nullptr, false);
      if (message.is_object() && message.value("method", "") == "$/cancelRequest" &&
          message.contains("params") && message["params"].is_object() && message["params"].contains("id")) {
        // dump keeps the number 1 and the string "1" apart, and HandleRequest looks ids up in the
        // same form.
        cancelled_.insert(message["params"]["id"].dump());
      }
    }
    for (const Frame& frame : frames) {
      if (exited_ || output_gone_) break;
      if (frame.kind == Frame::Kind::kEnd) {
        ended = true;
        break;
      }
      HandleFrame(frame);
    }
    // Covers the edits that no request followed; HandleRequest publishes the earlier ones.
    if (!exited_) PublishDirty();
    // A cancellation of a request that was answered already must not hit a later one with the same
    // id.
    cancelled_.clear();
  }
  // 0 needs shutdown and then exit. An exit alone, the end of the stream or a failed write gives
  // 1.
  return shut_down_ && exited_ ? 0 : 1;
}

void Server::HandleFrame(const Frame& frame) {
  if (frame.kind == Frame::Kind::kError) {
    // No id can be read from bytes that could not be framed, so the response carries null.
    RespondError(nullptr, kParseError, frame.error.message);
    return;
  }
  if (frame.kind != Frame::Kind::kMessage) return;
  if (NestingDepth(frame.body) > kMaxJsonDepth) {
    RespondError(nullptr, kParseError, "the message nests more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    return;
  }
  json message = json::parse(frame.body, nullptr, false);
  if (message.is_discarded()) {
    std::string detail;
    try {
      // Parsed again just for the text of the exception, which the first, non-throwing parse does
      // not give.
      json checked = json::parse(frame.body);
    } catch (const json::exception& e) {  // a syntax error, or a number out of range
      detail = std::string(": ") + e.what();
    }
    RespondError(nullptr, kParseError, "the message is not valid JSON" + detail);
    return;
  }
  HandleMessage(message);
}

void Server::HandleMessage(const json& message) {
  if (!message.is_object()) {
    RespondError(nullptr, kInvalidRequest, "a message must be a JSON object");
    return;
  }
  // Stays null until the given id proves to be an integer or a string, so the errors below carry
  // either an id the client can match or null.
  json id = nullptr;
  bool has_id = message.contains("id");
  if (has_id) {
    const json& given = message["id"];
    if (given.is_number_integer() || given.is_string()) {
      id = given;
    } else if (!given.is_null()) {
      RespondError(nullptr, kInvalidRequest, "\"id\" must be an integer or a string");
      return;
    }
  }
  if (message.value("jsonrpc", json()) != "2.0") {
    RespondError(id, kInvalidRequest, "\"jsonrpc\" must be \"2.0\"");
    return;
  }
  auto method_it = message.find("method");
  if (method_it == message.end()) {
    if (has_id && (message.contains("result") || message.contains("error"))) return;  // a response; we ask nothing
    RespondError(id, kInvalidRequest, "the message has no \"method\"");
    return;
  }
  if (!method_it->is_string()) {
    RespondError(id, kInvalidRequest, "\"method\" must be a string");
    return;
  }
  std::string method = method_it->get<std::string>();
  json params = message.value("params", json::object());
  if (!params.is_object() && !params.is_array()) {
    if (has_id) {
      RespondError(id, kInvalidParams, method + ": \"params\" must be an object or an array");
    } else {
      Log(kLogError, method + ": \"params\" must be an object or an array");
    }
    return;
  }
  if (has_id) {
    // has_id tells a null id from a missing one: with no id at all the message is handled as a
    // notification.
    if (id.is_null()) {
      RespondError(nullptr, kInvalidRequest, method + ": a request's \"id\" must not be null");
      return;
    }
    HandleRequest(id, method, params);
  } else {
    HandleNotification(method, params);
  }
}

void Server::HandleRequest(const json& id, const std::string& method, const json& params) {
  // The entry is used up, so it cancels one request. This check comes first, so a cancelled
  // request is answered as cancelled whatever state the server is in.
  if (auto it = cancelled_.find(id.dump()); it != cancelled_.end()) {
    cancelled_.erase(it);
    RespondError(id, kRequestCancelled, method + ": cancelled");
    return;
  }
  if (initialized_ && method == "initialize") {
    RespondError(id, kInvalidRequest, "initialize: the server was initialized already");
    return;
  }
  if (!initialized_ && method != "initialize") {
    RespondError(id, kServerNotInitialized, method + ": the server has not been initialized");
    return;
  }
  if (shut_down_) {
    RespondError(id, kInvalidRequest, method + ": the server is shutting down; only \"exit\" is accepted");
    return;
  }
  // Answers follow the diagnostics of every change before them.
  PublishDirty();
  using Handler = json (Server::*)(const json&);
  static const std::map<std::string, Handler> kRequests = {
      {"initialize", &Server::Initialize},
      {"textDocument/documentSymbol", &Server::DocumentSymbols},
      {"textDocument/foldingRange", &Server::FoldingRanges},
      {"workspace/symbol", &Server::WorkspaceSymbols},
  };
  if (method == "shutdown") {
    shut_down_ = true;
    Respond(id, nullptr);
    return;
  }
  auto handler = kRequests.find(method);
  if (handler == kRequests.end()) {
    RespondError(id, kMethodNotFound, "unknown method: " + method);
    return;
  }
  // ParamError and JSON errors are blamed on the params, other exceptions on the server. The order
  // of the handlers matters, since the first two are std::exceptions as well and the general one
  // would take them.
  try {
    json result = (this->*handler->second)(params);
    Respond(id, std::move(result));
  } catch (const ParamError& e) {
    RespondError(id, kInvalidParams, method + ": " + e.what());
  } catch (const json::exception& e) {
    RespondError(id, kInvalidParams, method + ": " + e.what());
  } catch (const std::exception& e) {
    RespondError(id, kInternalError, method + ": " + e.what());
  }
}

void Server::HandleNotification(const std::string& method, const json& params) {
  // Accepted in any state, before initialize and after shutdown as well.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shut_down_) return;  // notifications before initialize and after shutdown are dropped
  using Handler = void (Server::*)(const json&);
  static const std::map<std::string, Handler> kNotifications = {
      {"textDocument/didOpen", &Server::DidOpen},
      {"textDocument/didChange", &Server::DidChange},
      {"textDocument/didClose", &Server::DidClose},
      {"textDocument/didSave", &Server::DidSave},
      {"workspace/didChangeConfiguration", &Server::DidChangeConfiguration},
      {"workspace/didChangeWorkspaceFolders", &Server::DidChangeWorkspaceFolders},
      {"workspace/didChangeWatchedFiles", &Server::DidChangeWatchedFiles},
  };
  auto handler = kNotifications.find(method);
  if (handler == kNotifications.end()) return;  // initialized, $/cancelRequest (seen already) and others
  // A notification has no id to answer, so a failure goes to the client's log.
  try {
    (this->*handler->second)(params);
  } catch (const std::exception& e) {
    Log(kLogError, method + ": " + e.what());
  }
}

// --- Lifecycle and settings ---------------------------------------------------

json Server::Initialize(const json& params) {
  // HandleMessage lets arrays through. Throwing before initialized_ is set leaves the client free
  // to send initialize again.
  if (!params.is_object()) throw ParamError("\"params\" must be an object");
  initialized_ = true;
  json hierarchical = params.value("/capabilities/textDocument/documentSymbol/hierarchicalDocumentSymbolSupport"_json_pointer, json(false));
  hierarchical_symbols_ = hierarchical.is_boolean() && hierarchical.get<bool>();
  if (auto it = params.find("initializationOptions"); it != params.end() && !it->is_null()) {
    // Kept because DidChangeConfiguration rebuilds the options from the start and applies these
    // again.
    initialization_options_ = *it;
    ApplySettings(*it, "initializationOptions", true);
  }
  auto folders = params.find("workspaceFolders");
  // An array here wins over rootUri even when it is empty; rootUri counts when workspaceFolders is
  // missing or not an array.
  if (folders != params.end() && folders->is_array()) {
    for (const json& folder : *folders) {
      if (folder.is_object() && folder.contains("uri") && folder["uri"].is_string()) {
        fs::path path = PathOfUri(folder["uri"].get<std::string>());
        if (!path.empty()) folders_.push_back(path);
      }
    }
  } else if (auto root = params.find("rootUri"); root != params.end() && root->is_string()) {
    fs::path path = PathOfUri(root->get<std::string>());
    if (!path.empty()) folders_.push_back(path);
  }
  // Comes after the folders are known, since Scan reads them. Its warnings go out before the
  // response.
  Rescan();
  // Change 2 announces incremental sync, which is why DidChange handles ranges.
  return {{"capabilities",
           {{"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
            {"documentSymbolProvider", true},
            {"foldingRangeProvider", true},
            {"workspaceSymbolProvider", true},
            {"workspace", {{"workspaceFolders", {{"supported", true}, {"changeNotifications", true}}}}}}},
          {"serverInfo", {{"name", "fernwick"}, {"version", env_.version}}}};
}

// Takes the options from a "fernwick" object within settings or else from settings itself. Unknown
// names are reported just in the first form, since a flat object may hold other settings too. A
// value that is not a boolean leaves its option as it was. With {"fernwick": {"ShowTypes": false,
// "X": 1}}, ShowTypes becomes false and X is logged. report is false when settings are applied
// again, so the same warning is not repeated.
void Server::ApplySettings(const json& settings, const char* origin, bool report) {
  if (settings.is_null()) return;
  if (!settings.is_object()) {
    if (report) Log(kLogWarning, std::string(origin) + ": the settings must be an object");
    return;
  }
  const json* section = &settings;
  bool own_section = false;
  if (auto it = settings.find("fernwick"); it != settings.end() && it->is_object()) {
    section = &*it;
    own_section = true;
  }
  struct Option {
    const char* name;
    bool engine::DisplayOptions::*member;
  };
  static constexpr Option kOptions[] = {
      {"ShowConstants", &engine::DisplayOptions::ShowConstants}, {"ShowVariables", &engine::DisplayOptions::ShowVariables},
      {"ShowTypes", &engine::DisplayOptions::ShowTypes},         {"ShowEnums", &engine::DisplayOptions::ShowEnums},
      {"ShowCompiler", &engine::DisplayOptions::ShowCompiler},   {"ShowSectionEnd", &engine::DisplayOptions::ShowSectionEnd},
      {"SortByName", &engine::DisplayOptions::SortByName},
  };
  for (const auto& [name, value] : section->items()) {
    const Option* option = nullptr;
    for (const Option& o : kOptions) {
      if (name == o.name) option = &o;
    }
    if (!option) {
      if (own_section && report) Log(kLogWarning, std::string(origin) + ": unknown setting \"" + name + "\"");
      continue;
    }
    if (!value.is_boolean()) {
      if (report) Log(kLogWarning, std::string(origin) + ": the setting \"" + name + "\" must be true or false, not " + value.dump());
      continue;
    }
    options_.*(option->member) = value.get<bool>();
  }
}

// Starts from the stored options and lays initializationOptions and then the new settings on top,
// so a setting the client no longer sends falls back instead of keeping its last value.
void Server::DidChangeConfiguration(const json& params) {
  options_ = env_.persisted_options ? env_.persisted_options() : engine::DisplayOptions{};
  ApplySettings(initialization_options_, "initializationOptions", false);
  if (params.is_object() && params.contains("settings")) ApplySettings(params["settings"], "settings", true);
  for (auto& [uri, doc] : documents_) {
    doc.analysis.reset();
    doc.dirty = true;
  }
}

// The analyses of open documents and the cached files were built with origins from the former
// scan, so both are thrown away. The next PublishDirty sends the documents' diagnostics again.
void Server::Rescan() {
  projects_.Scan(folders_);
  for (const std::string& problem : projects_.Problems()) Log(kLogWarning, problem);
  disk_cache_.clear();
  for (auto& [uri, doc] : documents_) {
    doc.analysis.reset();
    doc.dirty = true;
  }
}

// One rescan covers the whole list, so the first project file ends the loop. Changes to other
// files need nothing here, because WorkspaceSymbols compares time and size itself.
void Server::DidChangeWatchedFiles(const json& params) {
  const json& changes = Member(params, "changes");
  if (!changes.is_array()) throw ParamError("\"changes\" must be an array");
  for (const json& change : changes) {
    if (change.is_object() && change.contains("uri") && change["uri"].is_string() &&
        IsProjectPath(PathOfUri(change["uri"].get<std::string>()))) {
      Rescan();
      return;
    }
  }
}

void Server::DidChangeWorkspaceFolders(const json& params) {
  const json& event = ObjectMember(params, "event");
  auto paths = [](const json& list) {
    std::vector<fs::path> result;
    if (!list.is_array()) return result;
    for (const json& folder : list) {
      if (folder.is_object() && folder.contains("uri") && folder["uri"].is_string()) {
        fs::path path = PathOfUri(folder["uri"].get<std::string>());
        if (!path.empty()) result.push_back(path);
      }
    }
    return result;
  };
  // Removals go first, so a folder named in both lists stays.
  for (const fs::path& removed : paths(event.value("removed", json::array()))) {
    std::erase(folders_, removed);
  }
  for (const fs::path& added : paths(event.value("added", json::array()))) folders_.push_back(added);
  Rescan();
}

// --- Documents ----------------------------------------------------------------

app::CollectedFile Server::OriginOf(const OpenDocument& doc) const {
  if (!doc.path.empty()) return projects_.Origin(doc.path);
  // Without a file path the name is what follows the last slash or colon: "untitled:Module1.bas"
  // gives "Module1.bas". With neither, find_last_of returns npos, and adding 1 wraps to 0, which
  // keeps the whole URI.
  std::string name = doc.uri.substr(doc.uri.find_last_of("/:") + 1);
  return {fs::path(name), {}, {}, {}};
}

// Returns a reference into documents_, valid until the entry is erased. Once it returns, params is
// known to hold an object textDocument with a string uri, which DidChange relies on when it
// indexes params directly.
Server::OpenDocument& Server::Opened(const json& params, const char* method) {
  std::string uri = StringMember(ObjectMember(params, "textDocument"), "uri");
  auto it = documents_.find(uri);
  if (it == documents_.end()) throw ParamError(std::string(method) + " of a document that is not open: " + uri);
  return it->second;
}

// Computes the analysis on first use and keeps it. Whatever changes the text, the options or the
// projects has to reset it, and the returned reference is valid until then.
const Analysis& Server::Analysed(OpenDocument& doc) {
  if (!doc.analysis) doc.analysis = Analyze(doc.document, OriginOf(doc), options_);
  return *doc.analysis;
}

void Server::DidOpen(const json& params) {
  const json& item = ObjectMember(params, "textDocument");
  std::string uri = StringMember(item, "uri");
  std::string text = StringMember(item, "text");
  OpenDocument doc;
  doc.uri = uri;
  doc.path = PathOfUri(uri);
  doc.version = item.contains("version") && item["version"].is_number_integer() ? item["version"].get<int64_t>() : 0;
  // Without a path the extension is read from the URI text, so an unsaved document can count as a
  // component too.
  doc.component = IsComponentPath(doc.path.empty() ? fs::path(uri) : doc.path);
  doc.document.SetText(com::FromUtf8(text));
  if (documents_.count(uri)) Log(kLogWarning, "textDocument/didOpen: " + uri + " was open already; its text is replaced");
  documents_[uri] = std::move(doc);
}

void Server::DidChange(const json& params) {
  OpenDocument& doc = Opened(params, "textDocument/didChange");
  const json& changes = Member(params, "contentChanges");
  if (!changes.is_array()) throw ParamError("\"contentChanges\" must be an array");
  // Done before the changes are applied: if one throws halfway, the earlier ones remain in the
  // text and the old analysis no longer fits.
  doc.analysis.reset();
  doc.dirty = true;
  if (params["textDocument"].contains("version") && params["textDocument"]["version"].is_number_integer()) {
    doc.version = params["textDocument"]["version"].get<int64_t>();
  }
  for (size_t i = 0; i < changes.size(); ++i) {
    const json& change = changes[i];
    std::u16string text = com::FromUtf8(StringMember(change, "text"));
    if (!change.contains("range")) {
      doc.document.SetText(std::move(text));
      continue;
    }
    const json& range = ObjectMember(change, "range");
    // Changes build on one another, so this range refers to the text left by the change before it.
    Range r{PositionOf(range, "start"), PositionOf(range, "end")};
    bool clamped = false;
    // Throwing stops the loop, because the positions of later changes assume that this one was
    // made.
    if (!doc.document.Replace(r, text, &clamped)) {
      throw ParamError("change " + std::to_string(i + 1) + " of " + doc.uri + ": the range " + PositionText(r.start) +
                       "-" + PositionText(r.end) + " ends before it starts; this and the later changes are not applied");
    }
    if (clamped) {
      Log(kLogWarning, "textDocument/didChange: change " + std::to_string(i + 1) + " of " + doc.uri + ": the range " +
                           PositionText(r.start) + "-" + PositionText(r.end) + " lies past the end of the document (" +
                           std::to_string(doc.document.LineCount()) + " lines); it was applied at the end");
    }
  }
}

void Server::DidClose(const json& params) {
  OpenDocument& doc = Opened(params, "textDocument/didClose");
  if (doc.component) {
    // An empty list makes the editor remove what it still shows. It is sent before the erase
    // below, which ends the life of doc.
    Send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", {{"uri", doc.uri}, {"diagnostics", json::array()}}}});
  }
  documents_.erase(doc.uri);
}

void Server::DidSave(const json& params) {
  std::string uri = StringMember(ObjectMember(params, "textDocument"), "uri");
  if (IsProjectPath(PathOfUri(uri))) Rescan();
}

void Server::Publish(OpenDocument& doc) {
  // Cleared first, so a document whose analysis throws is not tried again until something marks it
  // dirty.
  doc.dirty = false;
  if (!doc.component) return;
  json diagnostics = DiagnosticsJson(Analysed(doc), doc.document);
  Send({{"jsonrpc", "2.0"},
        {"method", "textDocument/publishDiagnostics"},
        {"params", {{"uri", doc.uri}, {"version", doc.version}, {"diagnostics", std::move(diagnostics)}}}});
}

void Server::PublishDirty() {
  for (auto& [uri, doc] : documents_) {
    if (!doc.dirty) continue;
    // Caught per document, so one that fails does not keep the others from being published.
    try {
      Publish(doc);
    } catch (const std::exception& e) {
      Log(kLogError, "cannot analyse " + uri + ": " + e.what());
    }
  }
}

// --- Requests -------------------------------------------------------------------

json Server::DocumentSymbols(const json& params) {
  OpenDocument& doc = Opened(params, "textDocument/documentSymbol");
  if (!doc.component) return json::array();
  json symbols = DocumentSymbolsJson(Analysed(doc), doc.document, options_);
  if (hierarchical_symbols_) return symbols;
  // A client that takes only a flat list gets each symbol with its
  // parent's name as container.
  json flat = json::array();
  // A lambda cannot name itself, so it is passed in as self. A parent comes before its children in
  // the list, and a symbol at the top level has no containerName.
  auto flatten = [&](auto& self, json& level, const std::string& container) -> void {
    for (json& symbol : level) {
      json item = {{"name", symbol["name"]},
                   {"kind", symbol["kind"]},
                   {"location", {{"uri", doc.uri}, {"range", symbol["range"]}}}};
      if (!container.empty()) item["containerName"] = container;
      flat.push_back(std::move(item));
      if (symbol.contains("children")) self(self, symbol["children"], symbol["name"].get<std::string>());
    }
  };
  flatten(flatten, symbols, "");
  return flat;
}

json Server::FoldingRanges(const json& params) {
  OpenDocument& doc = Opened(params, "textDocument/foldingRange");
  if (!doc.component) return json::array();
  return FoldingRangesJson(Analysed(doc));
}

json Server::WorkspaceSymbols(const json& params) {
  std::u16string query;
  // Without a query the string stays empty, which matches every name.
  if (params.is_object() && params.contains("query")) query = com::FromUtf8(StringMember(params, "query"));
  json list = json::array();
  auto add = [&](const std::vector<Procedure>& procedures, const std::string& uri, const std::string& container) {
    for (const Procedure& p : procedures) {
      // The count runs over open documents and files on disk together, with the open documents
      // first.
      if (list.size() >= kMaxWorkspaceSymbols) return;
      if (!Matches(p.name, query)) continue;
      json range = {{"start", {{"line", p.first}, {"character", 0}}},
                    {"end", {{"line", p.last}, {"character", p.last_character}}}};
      list.push_back({{"name", com::ToUtf8(p.name)},
                      {"kind", static_cast<int>(p.kind)},
                      {"containerName", container},
                      {"location", {{"uri", uri}, {"range", std::move(range)}}}});
    }
  };
  std::set<fs::path> open_paths;
  for (auto& [uri, doc] : documents_) {
    if (!doc.component) continue;
    // Both sides are normalized, so the same file is recognized in the loop below and the text in
    // the editor counts instead of the one on disk.
    if (!doc.path.empty()) open_paths.insert(NormalPath(doc.path));
    const Analysis& analysis = Analysed(doc);
    add(Procedures(analysis, doc.document), uri, ContainerName(analysis.component_key));
  }
  for (const app::CollectedFile& file : projects_.Files()) {
    fs::path path = NormalPath(file.path);
    if (open_paths.count(path)) continue;
    // With ec, a file that has vanished since the scan is skipped instead of throwing.
    std::error_code ec;
    fs::file_time_type time = fs::last_write_time(path, ec);
    uintmax_t size = ec ? 0 : fs::file_size(path, ec);
    if (ec) continue;
    std::shared_ptr<CachedFile>& cached = disk_cache_[path];
    if (!cached || cached->time != time || cached->size != size) {
      std::string bytes;
      if (os::Status status = os::PosixFileSystem()->ReadFile(path.string(), bytes); !status.ok()) {
        Log(kLogWarning, "workspace/symbol: " + file.origin + ": " + status.reason());
        // Takes out the empty or outdated entry. cached refers to it and must not be used
        // afterwards.
        disk_cache_.erase(path);
        continue;
      }
      // document and analysis live just for this block; what has to stay is copied into the cached
      // entry.
      Document document(com::DecodeFileText(bytes).text);
      std::unique_ptr<Analysis> analysis = Analyze(document, file, options_);
      cached = std::make_shared<CachedFile>();
      cached->time = time;
      cached->size = size;
      cached->uri = UriOfPath(path);
      cached->container = ContainerName(analysis->component_key);
      cached->procedures = Procedures(*analysis, document);
    }
    add(cached->procedures, cached->uri, cached->container);
  }
  return list;
}

}  // namespace lsp
