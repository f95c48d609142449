/*
 * Drives a whole language server in memory and checks what it writes back. Small builders make
 * JSON-RPC messages, which a test frames and joins into one byte string in the order a client
 * would send them. Serve or ServeFrom runs the server over those bytes until exit or the end of
 * input, then parses everything written into a Session, which the tests search by request id or
 * method name. Nothing is checked while the server runs, so the order of the input alone decides
 * what is analysed when. The workspace tests also write real project files below the build
 * directory.
 */
#include "app/lsp/server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>

#include "app/lsp/workspace.h"

namespace lsp {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::string Framed(const json& message) { return FrameMessage(message); }

// Ids 1 and 99 are taken by Initialized and ShutdownAndExit. A test picks other ids, because
// Session::Response returns the first message with a matching id.
json Request(int id, const std::string& method, json params = json::object()) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}
json Notification(const std::string& method, json params = json::object()) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

const std::string kUri = "file:///project/Module1.bas";

json Open(const std::string& text, const std::string& uri = kUri) {
  return Notification("textDocument/didOpen",
                      {{"textDocument", {{"uri", uri}, {"languageId", "vb"}, {"version", 1}, {"text", text}}}});
}
// The changes must already be a JSON array, so callers write json::array({...}) and don't leave it
// to brace initialisation to tell an array from an object.
json Change(json changes, int version = 2, const std::string& uri = kUri) {
  return Notification("textDocument/didChange",
                      {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", std::move(changes)}});
}
// Lines and characters count from 0 and the end is exclusive. Edit(2, 4, 2, 10, "") deletes six
// characters of the third line: on "    End If" it leaves the four spaces. Equal start and end
// make a pure insertion.
json Edit(int line, int character, int end_line, int end_character, const std::string& text) {
  return {{"range", {{"start", {{"line", line}, {"character", character}}},
                     {"end", {{"line", end_line}, {"character", end_character}}}}},
          {"text", text}};
}
json Symbols(int id, const std::string& uri = kUri) {
  return Request(id, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}});
}

// A whole session: the bytes sent, and the messages the server wrote.
struct Session {
  std::vector<json> out;
  // Run returns 0 or 1, so -1 marks a session that has not been served.
  int status = -1;

  // Returns a copy, or JSON null if no message has the id. The contains check must come first,
  // since indexing a const object with a missing key is undefined in nlohmann::json. Answers whose
  // id is null never match here.
  json Response(int id) const {
    for (const json& m : out) {
      if (m.contains("id") && m["id"] == id) return m;
    }
    return nullptr;
  }
  std::vector<json> Notifications(const std::string& method) const {
    std::vector<json> found;
    for (const json& m : out) {
      // Responses have no method, so the empty default keeps them out. What is collected is the
      // params alone, in the order the server wrote them.
      if (m.value("method", "") == method) found.push_back(m["params"]);
    }
    return found;
  }
  // Makes one line per logged message, the type number first: 1 is an error and 2 a warning in the
  // protocol. Comparing the whole string also proves that nothing else was logged, and in which
  // order.
  std::string Logs() const {
    std::string logs;
    for (const json& p : Notifications("window/logMessage")) {
      logs += std::to_string(p["type"].get<int>()) + " " + p["message"].get<std::string>() + "\n";
    }
    return logs;
  }
};

// Declared ahead because Serve calls it. Tests that need control over when input arrives pass
// their own ByteSource.
Session ServeFrom(ByteSource& source, engine::DisplayOptions persisted);

Session Serve(const std::string& bytes, engine::DisplayOptions persisted = {}) {
  StringSource source(bytes);
  return ServeFrom(source, persisted);
}

Session ServeFrom(ByteSource& source, engine::DisplayOptions persisted) {
  Session session;
  std::string written;
  ServerEnvironment env;
  env.persisted_options = [persisted] { return persisted; };
  // Appends to a local by reference, so written has to be declared before the server and outlive
  // it. Returning true means the output is never reported as gone.
  env.write = [&written](const std::string& frame) {
    written += frame;
    return true;
  };
  env.version = "test";
  Server server(std::move(env));
  MessageReader reader(source);
  session.status = server.Run(reader);
  StringSource output(written);
  MessageReader out_reader(output);
  // The output is read back with the same MessageReader the server uses for input, so its framing
  // is exercised too. The loop stops at the first frame that is not a message, be it the end or a
  // framing error; whatever follows would be missing from the session.
  for (Frame f = out_reader.Next(); f.kind == Frame::Kind::kMessage; f = out_reader.Next()) {
    session.out.push_back(json::parse(f.body));
  }
  return session;
}

// The default capabilities: with them documentSymbol answers are trees whose nodes have their own
// range. Passing an empty object instead gives the flat list with a location in each entry.
json kHierarchical = {{"textDocument", {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}};

// A null argument leaves its member out of the params altogether, which is how a test starts
// without options or without workspace folders. The answer to initialize has id 1.
std::string Initialized(json options = nullptr, json folders = nullptr, json capabilities = kHierarchical) {
  json params = {{"capabilities", std::move(capabilities)}, {"processId", nullptr}};
  if (!options.is_null()) params["initializationOptions"] = std::move(options);
  if (!folders.is_null()) params["workspaceFolders"] = std::move(folders);
  return Framed(Request(1, "initialize", params)) + Framed(Notification("initialized"));
}

std::string ShutdownAndExit() { return Framed(Request(99, "shutdown")) + Framed(Notification("exit")); }

TEST(Lifecycle, InitializeShutdownExit) {
  Session s = Serve(Initialized() + ShutdownAndExit());
  json init = s.Response(1);
  EXPECT_EQ(init["result"]["serverInfo"], json::parse(R"({"name":"fernwick","version":"test"})"));
  json caps = init["result"]["capabilities"];
  EXPECT_EQ(caps["textDocumentSync"]["change"], 2);
  EXPECT_EQ(caps["textDocumentSync"]["openClose"], true);
  EXPECT_TRUE(caps["documentSymbolProvider"].get<bool>());
  EXPECT_TRUE(caps["foldingRangeProvider"].get<bool>());
  EXPECT_TRUE(caps["workspaceSymbolProvider"].get<bool>());
  EXPECT_EQ(s.Response(99)["result"], nullptr);
  EXPECT_EQ(s.status, 0);
}

TEST(Lifecycle, RequestsOutOfOrderAreRefusedAndTheServerGoesOn) {
  struct Case {
    const char* name;
    std::string bytes;
    int error;
    int status;
  };
  // In each case id 7 is the request that must be refused. The cancel comes after its request in
  // the input, so it counts only because waiting messages are read before any is handled. The exit
  // status is 0 only where a shutdown came before exit.
  const Case cases[] = {
      {"before initialize", Framed(Symbols(7)) + Initialized() + ShutdownAndExit(), kServerNotInitialized, 0},
      {"unknown method", Initialized() + Framed(Request(7, "textDocument/hover")) + ShutdownAndExit(), kMethodNotFound, 0},
      {"initialize twice", Initialized() + Framed(Request(7, "initialize")) + ShutdownAndExit(), kInvalidRequest, 0},
      {"after shutdown", Initialized() + Framed(Request(99, "shutdown")) + Framed(Symbols(7)) +
                             Framed(Notification("exit")), kInvalidRequest, 0},
      {"cancelled while waiting", Initialized() + Framed(Open("Sub A()\n")) + Framed(Symbols(7)) +
                                      Framed(Notification("$/cancelRequest", {{"id", 7}})) + ShutdownAndExit(),
       kRequestCancelled, 0},
      {"exit without shutdown", Initialized() + Framed(Request(7, "no/such")) + Framed(Notification("exit")),
       kMethodNotFound, 1},
      {"input ends without exit", Initialized() + Framed(Request(7, "no/such")), kMethodNotFound, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s = Serve(c.bytes);
    EXPECT_EQ(s.Response(7)["error"]["code"], c.error) << s.Response(7);
    EXPECT_EQ(s.status, c.status);
    // The two cases that end with status 1 never send shutdown, so they have no answer with id 99.
    if (c.status == 0) {
      EXPECT_EQ(s.Response(99)["result"], nullptr);
    }
  }
}

TEST(Protocol, MalformedMessagesGetTheProtocolsErrors) {
  struct Case {
    const char* name;
    std::string bytes;
    int error;
    const char* message_part;
  };
  // Frames bytes as they stand, with their true length. Framed takes a json value and so could not
  // carry a body that isn't valid JSON.
  auto raw = [](const std::string& body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body; };
  // The number 1e999999 follows the JSON grammar but is too large for a double, and must still
  // give the parse error. The framing case has no body at all: the reader has to find the next
  // header straight after the bad one.
  const Case cases[] = {
      {"invalid JSON", raw("{\"jsonrpc\":\"2.0\",\"id\":"), kParseError, "not valid JSON"},
      {"number out of range", raw("{\"jsonrpc\":\"2.0\",\"id\":1e999999}"), kParseError, "not valid JSON"},
      {"invalid UTF-8", raw("{\"jsonrpc\":\"2.0\",\"method\":\"\xff\"}"), kParseError, "not valid JSON"},
      {"nested too deeply", raw(std::string(100000, '[') + std::string(100000, ']')), kParseError, "levels deep"},
      {"framing", "Content-Length: x\r\n\r\n", kParseError, "Content-Length \"x\" is not a number"},
      {"not an object", raw("[1,2]"), kInvalidRequest, "JSON object"},
      {"no jsonrpc", raw("{\"id\":3,\"method\":\"shutdown\"}"), kInvalidRequest, "\"jsonrpc\""},
      {"id of another type", raw("{\"jsonrpc\":\"2.0\",\"id\":[3],\"method\":\"shutdown\"}"), kInvalidRequest, "\"id\""},
      {"method no string", raw("{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":4}"), kInvalidRequest, "\"method\""},
      {"params no object", raw("{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"workspace/symbol\",\"params\":5}"),
       kInvalidParams, "\"params\""},
      {"params of the wrong shape", Framed(Request(3, "textDocument/documentSymbol", {{"textDocument", 5}})),
       kInvalidParams, "\"textDocument\" must be an object"},
      {"a document never opened", Framed(Symbols(3, "file:///nowhere.bas")), kInvalidParams,
       "not open: file:///nowhere.bas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A valid request follows each bad message, so the case also shows that the server finds its
    // place in the stream again and still shuts down normally.
    Session s = Serve(Initialized() + c.bytes + Framed(Request(5, "workspace/symbol", {{"query", ""}})) +
                    ShutdownAndExit());
    // The error is looked up by position because a message that can't be parsed yields no id to
    // answer to. The size is asserted first, since out[1] is read next.
    ASSERT_GE(s.out.size(), 2u);
    json error = s.out[1];  // right after the answer to initialize
    EXPECT_EQ(error["error"]["code"], c.error) << error;
    EXPECT_NE(error["error"]["message"].get<std::string>().find(c.message_part), std::string::npos) << error;
    EXPECT_TRUE(s.Response(5).contains("result"));  // and the server went on
    EXPECT_EQ(s.status, 0);
  }
}

TEST(Documents, DiagnosticsOnOpenAndChangeClearedOnClose) {
  Session s = Serve(Initialized() + Framed(Open("Sub A()\r\n    If x Then\r\n    End If\r\nEnd Sub\r\n")) +
                  Framed(Request(2, "workspace/symbol")) +
                  Framed(Change(json::array({Edit(2, 4, 2, 10, "")}))) + Framed(Request(3, "workspace/symbol")) +
                  Framed(Notification("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}})) +
                  ShutdownAndExit());
  std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 3u);
  EXPECT_EQ(published[0]["uri"], kUri);
  EXPECT_EQ(published[0]["version"], 1);
  EXPECT_EQ(published[0]["diagnostics"], json::array());
  EXPECT_EQ(published[1]["version"], 2);
  ASSERT_EQ(published[1]["diagnostics"].size(), 3u);  // and "NO START sub", "ERROR - NO end sub"
  json d = published[1]["diagnostics"][1];
  EXPECT_EQ(d["message"], "ERROR - NO end if");
  EXPECT_EQ(d["code"], "unclosed-block");
  EXPECT_EQ(d["range"]["start"]["line"], 1);
  // No workspace folder was given, and the key then has Project1 as its project.
  EXPECT_EQ(d["data"]["key"], "SModule1~Project1~@ERROR~0~1");
  // An empty list makes the client drop the diagnostics it shows for the document. It comes
  // without a version, as the document is no longer open.
  EXPECT_EQ(published[2]["diagnostics"], json::array());
  EXPECT_EQ(published[2].count("version"), 0u);
  EXPECT_EQ(s.Logs(), "");
}

TEST(Documents, ChangesOutOfRangeOrToUnknownDocumentsAreReported) {
  std::string text = "Sub A()\r\nEnd Sub\r\n";
  Session s = Serve(Initialized() + Framed(Open(text)) +
                  Framed(Change(json::array({Edit(0, 50, 0, 99, " ' note")}))) +           // clamped silently
                  Framed(Change(json::array({Edit(40, 0, 41, 0, "Sub B()\r\n")}))) +       // past the end
                  Framed(Change(json::array({Edit(1, 3, 0, 0, "lost")}))) +                // reversed
                  Framed(Change(json::array({Edit(0, 0, 0, 0, "x")}), 5, "file:///never.bas")) +
                  Framed(Symbols(4)) + ShutdownAndExit());
  // The 4 lines are Sub A, End Sub, the inserted Sub B and the empty line after the last line
  // break. The reversed range is dropped with an error, and the document keeps what the earlier
  // changes made of it.
  EXPECT_EQ(s.Logs(),
            "2 textDocument/didChange: change 1 of file:///project/Module1.bas: the range 40:0-41:0 lies past the end "
            "of the document (4 lines); it was applied at the end\n"
            "1 textDocument/didChange: change 1 of file:///project/Module1.bas: the range 1:3-0:0 ends before it "
            "starts; this and the later changes are not applied\n"
            "1 textDocument/didChange: textDocument/didChange of a document that is not open: file:///never.bas\n");
  json symbols = s.Response(4)["result"];
  ASSERT_EQ(symbols.size(), 3u) << symbols;  // Sub A, End Sub, Sub B
  EXPECT_EQ(symbols[0]["name"], "Sub A() ' note");
  EXPECT_EQ(symbols[2]["name"], "Sub B()");
  EXPECT_EQ(symbols[2]["range"]["start"]["line"], 2);
  std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
  // One publication for the whole run of changes. Its error belongs to Sub B, which was inserted
  // without an End Sub.
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0]["diagnostics"][0]["message"], "ERROR - NO end sub");
}

TEST(Documents, OneLineChangedInALargeComponent) {
  std::string text;
  for (int p = 0; p < 2000; ++p) {
    text += "Sub P" + std::to_string(p) + "()\r\n";
    for (int i = 0; i < 4; ++i) text += "    If a Then\r\n";
    for (int i = 0; i < 4; ++i) text += "    End If\r\n";
    text += "End Sub\r\n";
  }  // 20,000 lines
  Session s = Serve(Initialized() + Framed(Open(text)) + Framed(Request(2, "workspace/symbol", {{"query", "p1999"}})) +
                  Framed(Change(json::array({Edit(12345, 0, 12345, 10, "")}))) + Framed(Symbols(3)) +
                  ShutdownAndExit());
  std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[0]["diagnostics"], json::array());
  // Line 12345 held the first End If of the Sub on line 12340.
  std::string errors;
  for (const json& d : published[1]["diagnostics"]) {
    errors += std::to_string(d["range"]["start"]["line"].get<int>()) + " " + d["message"].get<std::string>() + "\n";
  }
  EXPECT_EQ(errors, "12340 ERROR - NO end sub\n12341 ERROR - NO end if\n12349 NO START sub\n");
  json symbols = s.Response(3)["result"];
  EXPECT_EQ(symbols.size(), 3999u);  // each Sub and its End Sub, but the one that lost it
  json found = s.Response(2)["result"];
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["name"], "P1999");
  EXPECT_EQ(found[0]["location"]["range"]["start"]["line"], 19990);
}

TEST(Documents, AClientWithoutSymbolTreesGetsAFlatList) {
  Session s = Serve(Initialized(nullptr, nullptr, json::object()) +
                    Framed(Open("Sub A()\r\n    If x Then\r\n    End If\r\nEnd Sub\r\n")) + Framed(Symbols(2)) +
                    ShutdownAndExit());
  std::string found;
  // Kept in a variable because the loop below runs over a reference into it; a temporary from
  // Response would be destroyed before the first pass in C++ before C++23.
  json response = s.Response(2);
  for (const json& symbol : response["result"]) {
    // Symbols at the top level have no containerName, which shows as "-". Nested ones name the
    // block around them, so the nesting survives in the flat list.
    found += symbol["name"].get<std::string>() + " in " + symbol.value("containerName", "-") + " at " +
             std::to_string(symbol["location"]["range"]["start"]["line"].get<int>()) + "\n";
    EXPECT_EQ(symbol["location"]["uri"], kUri);
  }
  EXPECT_EQ(found, "Sub A() in - at 0\nIf x Then in Sub A() at 1\nEnd If in Sub A() at 2\nEnd Sub in - at 3\n");
}

TEST(Settings, InitializationOptionsThenConfigurationOverThePersistedSettings) {
  engine::DisplayOptions persisted;
  persisted.ShowVariables = false;
  std::string text = "Dim a\r\nSub A()\r\nEnd Sub\r\n";
  auto names = [](const json& symbols) {
    std::string out;
    for (const json& s : symbols) out += s["name"].get<std::string>() + ";";
    return out;
  };
  // Three layers are stacked: the persisted settings hide variables, the initialization options
  // hide section ends, and the later configuration shows variables again. A bad value or unknown
  // name is warned about and skipped, while the valid settings beside it still apply.
  Session s = Serve(Initialized({{"ShowSectionEnd", false}, {"SortByName", "yes"}}) + Framed(Open(text)) +
                      Framed(Symbols(2)) +
                      Framed(Notification("workspace/didChangeConfiguration",
                                          {{"settings", {{"fernwick", {{"ShowVariables", true}, {"Colour", 1}}}}}})) +
                      Framed(Symbols(3)) + ShutdownAndExit(),
                  persisted);
  EXPECT_EQ(names(s.Response(2)["result"]), "Sub A();");
  // "Dim a" is back although the text never changed, so new settings must reach documents already
  // open. End Sub is still absent, because the configuration leaves the initialization options it
  // doesn't mention in force.
  EXPECT_EQ(names(s.Response(3)["result"]), "Dim a;Sub A();");
  EXPECT_EQ(s.Logs(),
            "2 initializationOptions: the setting \"SortByName\" must be true or false, not \"yes\"\n"
            "2 settings: unknown setting \"Colour\"\n");
}

TEST(Workspace, ProjectsGiveComponentKeysAndWorkspaceSymbols) {
  fs::path dir = fs::path(FERNWICK_BINARY_DIR) / "test-output" / "lsp-workspace";
  // Starts from an empty directory, so files left by an earlier run can't be picked up by the
  // workspace scan.
  fs::remove_all(dir);
  fs::create_directories(dir / "src");
  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // before the server starts.
  std::ofstream(dir / "Shop.vbp") << "Type=Exe\r\nModule=Basket; src/Basket.bas\r\nModule=Till; src/Till.bas\r\n"
                                  << "Name=\"Shop\"\r\n";
  std::ofstream(dir / "src" / "Basket.bas") << "Attribute VB_Name = \"Basket\"\r\nSub AddItem()\r\n";
  std::ofstream(dir / "src" / "Till.bas") << "Attribute VB_Name = \"Till\"\r\nPublic Function Total()\r\nEnd Function\r\n"
                                          << "Private Sub Reset()\r\nEnd Sub\r\n";
  std::string basket = UriOfPath(dir / "src" / "Basket.bas");
  // Only Basket is opened; Till is known from the project file and read from disk. The folder and
  // the document both go through UriOfPath, so the open document can be matched to the component
  // in Shop.vbp.
  Session s = Serve(Initialized(nullptr, json::array({{{"uri", UriOfPath(dir)}, {"name", "shop"}}})) +
                  Framed(Open("Attribute VB_Name = \"Basket\"\r\nSub AddItem()\r\n", basket)) +
                  Framed(Request(2, "workspace/symbol", {{"query", "t"}})) + ShutdownAndExit());
  std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
  // Just the open document gets diagnostics, though Till belongs to the same project.
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0]["diagnostics"][0]["data"]["key"], "SBasket~Shop~@ERROR~~0");
  std::string found;
  json response = s.Response(2);
  for (const json& symbol : response["result"]) {
    found += symbol["name"].get<std::string>() + " in " + symbol["containerName"].get<std::string>() + " at " +
             std::to_string(symbol["location"]["range"]["start"]["line"].get<int>()) + "\n";
  }
  EXPECT_EQ(found, "AddItem in Basket (Shop) at 1\nTotal in Till (Shop) at 1\nReset in Till (Shop) at 3\n");
  EXPECT_EQ(s.Logs(), "");
}

// Input in two parts, with something done on disk once the server has
// handled the first.
class TwoParts : public ByteSource {
 public:
  // Both parts must be non-empty: an empty one would make Read return 0, which is also its value
  // at the end of input.
  TwoParts(std::string first, std::function<void()> between, std::string second)
      : parts_{std::move(first), std::move(second)}, between_(std::move(between)) {}
  long Read(char* buffer, size_t size, bool wait) override {
    // True only before the first byte of the second part is handed out. A read that may not wait
    // gets -1, for nothing there yet; once the server is willing to wait, it has dealt with the
    // first part, and the disk is changed before any further byte is delivered.
    if (part_ == 1 && offset_ == 0) {
      if (!wait) return -1;  // the first part is handled before the second arrives
      between_();
    }
    if (part_ > 1) return 0;
    // Never reads across the border between the parts, so a large buffer can't pull in the second
    // part early. A small one takes several calls, with offset_ marking the place.
    size_t n = std::min(size, parts_[part_].size() - offset_);
    std::memcpy(buffer, parts_[part_].data() + offset_, n);
    offset_ += n;
    if (offset_ == parts_[part_].size()) {
      ++part_;
      offset_ = 0;
    }
    return static_cast<long>(n);
  }

 private:
  std::string parts_[2];
  std::function<void()> between_;
  size_t part_ = 0;
  size_t offset_ = 0;
};

TEST(Workspace, ASavedOrChangedProjectFileKeysTheComponentsAgain) {
  fs::path dir = fs::path(FERNWICK_BINARY_DIR) / "test-output" / "lsp-rescan";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "Shop.vbp") << "Module=Basket; Basket.bas\r\nName=\"Shop\"\r\n";
  std::string basket = UriOfPath(dir / "Basket.bas");
  std::string text = "Sub AddItem()\r\n";
  std::ofstream(dir / "Basket.bas") << text;
  // Both notifications have to lead to a new scan of the projects. The project file itself is
  // never opened as a document.
  for (const char* notification : {"textDocument/didSave", "workspace/didChangeWatchedFiles"}) {
    SCOPED_TRACE(notification);
    // Puts the name Shop back, since the round before left Store in the file.
    std::ofstream(dir / "Shop.vbp") << "Module=Basket; Basket.bas\r\nName=\"Shop\"\r\n";
    json params = std::string(notification) == "textDocument/didSave"
                      ? json{{"textDocument", {{"uri", UriOfPath(dir / "Shop.vbp")}}}}
                      : json{{"changes", json::array({{{"uri", UriOfPath(dir / "Shop.vbp")}, {"type", 2}}})}};
    // The project is renamed only after the document has been opened and published under the old
    // name. The callback captures by reference, which holds because it runs inside ServeFrom,
    // while dir is alive.
    TwoParts input(Initialized(nullptr, json::array({{{"uri", UriOfPath(dir)}, {"name", "shop"}}})) +
                       Framed(Open(text, basket)),
                   [&] { std::ofstream(dir / "Shop.vbp") << "Module=Basket; Basket.bas\r\nName=\"Store\"\r\n"; },
                   Framed(Notification(notification, params)) + ShutdownAndExit());
    Session s = ServeFrom(input, {});
    std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
    // The second publication is for a document whose text didn't change: the new project name
    // alone changes the key, from Shop to Store.
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0]["diagnostics"][0]["data"]["key"], "SBasket~Shop~@ERROR~~0");
    EXPECT_EQ(published[1]["diagnostics"][0]["data"]["key"], "SBasket~Store~@ERROR~~0");
  }
}

}  // namespace
}  // namespace lsp
