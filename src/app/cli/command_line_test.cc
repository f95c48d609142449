// The fernwick executable run as a CI job or a person runs it: through a
// shell, with real files, pipes and devices. One table per concern; each
// case is a command line and what must (and must not) come out of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cli/json_schema_check.h"
#include "platform/ide/test_util.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ide::testing::TempDir;

const std::string kFernwick = FERNWICK_BINARY_DIR "/src/app/fernwick";

struct Outcome {
  int status;
  std::string out, err;
};

// A file that cannot be opened gives an empty string and raises nothing, so a run that left no
// file reads as one without output.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `fernwick ARGS` in `dir` with a registry file of its own; ARGS is
// shell text, so it may redirect. Each run ends within 20 seconds.
Outcome Fernwick(const TempDir& dir, const std::string& args, const std::string& env = "") {
  // The assignments in env stand before timeout, which passes them on to the program; COLORTERM=
  // sets an empty value. A run that hangs is ended by timeout with status 124, which no case
  // expects, so it fails and does not block the tests. The directory stands in single quotes and
  // so must not contain one.
  std::string command = "cd '" + dir.path().string() + "' && FERNWICK_REGISTRY=registry.reg " + env +
                        " timeout 20 '" + kFernwick + "' " + args;
  // A case with its own > keeps its redirection. stdout.txt is then not written, and Outcome::out
  // holds what an earlier run in the same directory left there, so such a case can test only the
  // status and standard error.
  if (args.find('>') == std::string::npos) command += " >stdout.txt";
  command += " 2>stderr.txt </dev/null";
  int raw = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only when
  // WIFEXITED is true. The -1 stands for a shell that did not end normally and matches no expected
  // status.
  Outcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir.path() / "stdout.txt"), ReadAll(dir.path() / "stderr.txt")};
  return run;
}

struct Case {
  const char* name;
  std::string args;
  int status;
  std::vector<std::string> out_has{};  // substrings of standard output
  std::vector<std::string> err_has{};  // substrings of standard error
  std::vector<std::string> out_lacks{};
  std::string env{};
};

// The checks are EXPECTs, so a failing row is reported under its name and the later rows still
// run. The rows share one directory and with it registry.reg, stdout.txt and stderr.txt, so they
// must run one after another.
void RunTable(const TempDir& dir, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome run = Fernwick(dir, c.args, c.env);
    EXPECT_EQ(run.status, c.status) << "stdout:\n" << run.out << "\nstderr:\n" << run.err;
    for (const std::string& s : c.out_has) EXPECT_NE(run.out.find(s), std::string::npos) << s << "\nin:\n" << run.out;
    for (const std::string& s : c.err_has) EXPECT_NE(run.err.find(s), std::string::npos) << s << "\nin:\n" << run.err;
    for (const std::string& s : c.out_lacks) EXPECT_EQ(run.out.find(s), std::string::npos) << s << "\nin:\n" << run.out;
  }
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const std::string kClean = "Attribute VB_Name = \"modClean\"\r\nSub A()\r\nEnd Sub\r\n";
const std::string kOpenIf = "Attribute VB_Name = \"modOpen\"\r\nSub A()\r\nIf x Then\r\nEnd Sub\r\n";

TEST(CommandLineTest, Faults) {
  TempDir dir;
  // The project names Code\modOpen.bas while the disk has code/MODOPEN.BAS: the lookup has to turn
  // the separator and ignore case.
  dir.Write("Timeit.vbp", "Type=Exe\r\nModule=modOpen; Code\\modOpen.bas\r\nName=\"Timeit\"\r\n");
  dir.Write("code/MODOPEN.BAS", kOpenIf);
  dir.Write("shared/modShared.bas", kOpenIf);
  // Both projects name the same shared file and the group holds both projects, so checking it once
  // for each would report 6 errors where 3 are expected.
  dir.Write("g/One.vbp", "Type=Exe\r\nModule=modOpen; ..\\shared\\modShared.bas\r\nName=\"One\"\r\n");
  dir.Write("g/Two.vbp", "Type=Exe\r\nModule=modOpen; ..\\shared\\modShared.bas\r\nName=\"Two\"\r\n");
  dir.Write("g/Both.vbg", "VBGROUP 5.0\r\nStartupProject=One.vbp\r\nProject=Two.vbp\r\n");
  dir.Write("clean.bas", kClean);
  dir.Write("open.bas", kOpenIf);
  // The text is split before A() because a hex escape takes every hex digit that follows it;
  // unsplit, the A would become part of the escape.
  dir.Write("escape.bas", "Attribute VB_Name = \"modEsc\"\r\nConst CLS = \"\x1b[2J\"\r\nConst T = \"\x1b]0;owned\x07\"\r\n"
                          "Sub \xe2\x80\xae" "A()\r\nEnd Sub\r\n");
  // birthDay_ ends in an underscore with no space before it, so the statement ends there. Read as
  // a continuation, it would swallow End Function and leave the Function open. Sub B has a real
  // continuation, with the space.
  dir.Write("birthday.bas", "Attribute VB_Name = \"modAge\"\r\nFunction getBirthDay()\r\n  getBirthDay = birthDay_\r\n"
                            "End Function\r\nSub B(x As Long, _\r\n\ty As Long)\r\nEnd Sub\r\n");
  // 3000 blocks, none of them closed. At two spaces a level the last line would need 6000 spaces;
  // the table expects the indent to stop at 60, which is level 30, and the line to carry its depth
  // as a number.
  std::string deep;
  for (int i = 0; i < 3000; ++i) deep += "If x Then\r\n";
  dir.Write("deep.bas", deep);
  // Nobody writes to this FIFO, so opening it for reading in the ordinary way would wait until
  // timeout ends the run. The ASSERT matters because without the FIFO the cases would test a
  // missing file.
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.bas").c_str(), 0600), 0);
  dir.Write("Pipe.vbp", "Type=Exe\r\nModule=modPipe; pipe.bas\r\n");
  // The size is 16777217 bytes, one past 16 MiB, so the case sits right at the limit.
  fs::resize_file(dir.Write("huge.bas", ""), (16u << 20) + 1);

  const std::string abs = (dir.path() / "open.bas").string();
  // Status 1 stands for findings and 2 for input or output that failed. A full device gives 2 even
  // though open.bas has errors, because its findings never reached the reader.
  RunTable(dir, {
      {"a project named without a folder part finds its files", "check Timeit.vbp", 1,
       {"code/MODOPEN.BAS:4: error: ERROR - NO end if"}, {"1 file checked, 3 errors"}, {}, ""},
      {"a shared module is checked once", "check g/Both.vbg", 1, {}, {"1 file checked, 3 errors"}},
      {"one file named three ways is one file", "check open.bas ./open.bas " + abs, 1, {}, {"1 file checked, 3 errors"}},
      {"tree to a full device fails", "tree open.bas >/dev/full", 2, {}, {"cannot write the output"}},
      {"check to a full device fails", "check open.bas >/dev/full", 2, {}, {"cannot write the output"}},
      {"text output shows control characters", "tree --color never escape.bas", 0,
       {"\xe2\x90\x9b[2J", "\xe2\x90\x9b]0;owned\xe2\x90\x87", "<U+202E>"}, {}, {"\x1b", "\x07", "\xe2\x80\xae"}},
      {"tsv output escapes them", "tree --format tsv escape.bas", 0, {"\\u001B[2J", "\\u0007", "\\u202E"}, {},
       {"\x1b", "\x07"}},
      {"deep nesting is marked, not indented without end", "tree --color never deep.bas", 1,
       {std::string(60, ' ') + "[3000] If x Then\n"}, {}, {std::string(61, ' ')}},
      {"a FIFO is refused without blocking", "tree pipe.bas", 2, {}, {"pipe.bas: not a regular file"}},
      {"... also when a project names it", "check Pipe.vbp", 2, {}, {"Pipe.vbp:2: pipe.bas: not a regular file"}},
      {"a device is refused", "tree /dev/zero", 2, {}, {"/dev/zero: not a regular file"}},
      {"a file past the size limit is refused", "check huge.bas", 2, {}, {"huge.bas: too large"}},
      {"an identifier ending in _ continues nothing", "check birthday.bas", 0, {}, {"1 file checked, 0 errors"}},
      {"tree exits 1 when it shows error lines", "tree open.bas", 1, {"!! ERROR - NO end if"}},
      {"tree exits 0 on a clean file", "tree clean.bas", 0},
      {"tree needs a file like check", "tree", 2, {}, {"FILE is required"}},
      {"check needs a path", "check", 2, {}, {"PATH is required"}},
  });
}

TEST(CommandLineTest, WhatCiAsksFor) {
  TempDir dir;
  dir.Write("open.bas", kOpenIf);
  dir.Write("clean.bas", kClean);
  dir.Write("P/App.vbp", "Type=Exe\r\nModule=modOpen; open.bas\r\nName=\"App\"\r\n");
  dir.Write("P/open.bas", kOpenIf);
  // Two declarations of one function for 64 and 32 bits: block errors for
  // the add-in's rules, clean code for the compiler.
  dir.Write("api.bas",
            "Attribute VB_Name = \"modApi\"\r\n"
            "#Const Tracing = 0\r\n"
            "#If VBA7 And Win64 Then\r\n"
            "Private Function Handle(ByVal h As LongPtr) As LongPtr\r\n"
            "#ElseIf Win32 Then\r\n"
            "Private Function Handle(ByVal h As Long) As Long\r\n"
            "#Else\r\n"
            "Private Sub Handle(ByVal h As Integer)\r\n"
            "#End If\r\n"
            "  #If Tracing Then\r\n"
            "  Debug.Print h\r\n"
            "  #End If\r\n"
            "  Handle = h\r\n"
            "End Function\r\n");
  dir.Write("bad_if.bas", "Attribute VB_Name = \"modBad\"\r\n#If (Win32 Then\r\nSub A()\r\n#End If\r\nEnd Sub\r\n");
  // "Sub 测试()" in GBK.
  dir.Write("gbk.bas", "Attribute VB_Name = \"modGbk\"\r\nSub \xb2\xe2\xca\xd4()\r\nIf x Then\r\nEnd Sub\r\n");
  // Five files of three errors make 15. With --max-errors 3 the first file uses up the limit
  // exactly, and it is the second file's first error that stops the report.
  for (int i = 0; i < 5; ++i) dir.Write("many/m" + std::to_string(i) + ".bas", kOpenIf);

  // In api.bas, VBA7=True and Win64=1 keep only the first Function, so End Function closes it and
  // no error is left; in the next row Win32 picks the second one. Without --define all three
  // headers count, and one End Function cannot close them all.
  RunTable(dir, {
      {"summary on standard error", "check open.bas", 1, {"open.bas:4: error:"}, {"1 file checked, 3 errors"},
       {"checked"}},
      {"--quiet drops the summary", "check --quiet clean.bas", 0},
      {"--max-errors stops the report", "check --max-errors 3 many", 1, {}, {"3 errors (stopped at --max-errors 3)"}},
      {"a note names the statement that opened the block", "check open.bas", 1,
       {"open.bas:4: error: ERROR - NO end if\nopen.bas:3: note: the block opened here: If x Then\n"}},
      {"by default #If branches are the add-in's block errors", "check api.bas", 1},
      {"--define analyses the compiled branch", "check --define VBA7=True,Win64=1 api.bas", 0},
      {"... and the 32-bit one by default constants", "check --define Tracing=1 api.bas", 0},
      {"a bad define is a usage error", "check --define 9x=1 api.bas", 2, {}, {"invalid --define entry \"9x=1\""}},
      {"a condition that cannot be read keeps its block", "check --define A=1 bad_if.bas", 1, {},
       {"bad_if.bas:2: warning: cannot evaluate the condition"}},
      {"--encoding reads GBK", "tree --color never --encoding GBK gbk.bas", 1, {"Sub \xe6\xb5\x8b\xe8\xaf\x95()"}},
      {"without it the bytes are Windows-1252", "tree --color never gbk.bas", 1, {"Sub \xc2\xb2\xc3\xa2\xc3\x8a\xc3\x94()"}},
      {"an unknown encoding is a usage error", "tree --encoding NOPE-9 gbk.bas", 2, {}, {"unknown encoding \"NOPE-9\""}},
      {"-j takes a count", "check -j 2 many", 1, {}, {"5 files checked"}},
      {"-j 0 is refused", "check -j 0 many", 2},
      {"fernwick alone prints the usage", "", 2, {}, {"Usage: fernwick", "tree", "check"}},
      {"a misspelt command gets a suggestion", "chekc open.bas", 2, {}, {"unknown command \"chekc\"; did you mean \"check\"?"}},
      {"--version", "--version", 0, {"fernwick " FERNWICK_VERSION "\n"}},
      {"--color help names its values", "tree --help", 0, {"auto|always|never"}},
      {"TERM=dumb means no colour", "tree --color auto open.bas", 1, {}, {}, {"\x1b"}, "TERM=dumb"},
      {"24-bit colour where the terminal says so", "tree --color always open.bas", 1, {"\x1b[38;2;"}, {}, {}, "COLORTERM=truecolor"},
      {"else the 256-colour palette", "tree --color always open.bas", 1, {"\x1b[38;5;"}, {}, {}, "COLORTERM="},
  });
}

TEST(CommandLineTest, RenderMenuRefusesWhatItCannotDrawSoundly) {
  TempDir dir;
  dir.Write("ok.txt", "One\nTwo\n@script hover entry 1\n");
  dir.Write("icon.txt", "One {icon=9}\n");
  dir.Write("tick.json", "{\"items\": [{\"caption\": \"x\"}], \"tick_icon\": 8}");
  dir.Write("hover.json", "{\"items\": [{\"caption\": \"x\"}],\n \"script\": \"hover entry 5\"}");
  dir.Write("syntax.json", "{\"items\": [{\"caption\": \"x\"}\n  \"bad\": 1}");
  std::string many;
  for (int i = 0; i < 600; ++i) many += "Item " + std::to_string(i) + "\n";
  dir.Write("many.txt", many);
  dir.Write("wide.txt", std::string(300, 'W') + "\n");
  std::string deep;
  for (int i = 0; i < 10; ++i) deep += std::string(2 * i, ' ') + "Level\n";
  dir.Write("deep.txt", deep);
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.txt").c_str(), 0600), 0);
  RunTable(dir, {
      {"a sound description draws", "render-menu --builtin-font ok.txt ok.png", 0},
      {"an icon past the image list", "render-menu icon.txt x.png", 2, {}, {"icon.txt:1: icon 9 is not an icon"}},
      {"a tick icon past it", "render-menu tick.json x.png", 2, {}, {"tick_icon 8 is not an icon"}},
      {"a hover target the menu lacks", "render-menu hover.json x.png", 2, {},
       {"\"hover entry 5\" names an entry the open menu does not have (it has 1"}},
      {"JSON syntax errors name line and column", "render-menu syntax.json x.png", 2, {}, {"syntax.json:2:7: not valid JSON"}},
      {"too many items", "render-menu many.txt x.png", 2, {}, {"many.txt:501: more than 500 items"}},
      {"a caption too long", "render-menu wide.txt x.png", 2, {}, {"a caption of 300 characters"}},
      {"sub-menus too deep", "render-menu deep.txt x.png", 2, {}, {"deep.txt:9: sub-menus nested deeper than 8"}},
      {"a FIFO is refused", "render-menu pipe.txt x.png", 2, {}, {"pipe.txt: not a regular file"}},
  });
  // The refused cases all name x.png as their output, so its absence shows that none of them left
  // a picture behind; the case that succeeds writes to ok.png for this reason.
  EXPECT_FALSE(fs::exists(dir.path() / "x.png"));
}

std::vector<std::string> SchemaProblems(const std::string& schema_file, const nlohmann::json& document) {
  const fs::path path = fs::path(FERNWICK_SOURCE_DIR) / "testdata" / "schemas" / schema_file;
  return testing::SchemaCheck(nlohmann::json::parse(ReadAll(path))).Problems(document);
}

TEST(CommandLineTest, TheSchemaCheckFindsWhatBreaksASchema) {
  nlohmann::json log = {{"version", "2.1.0"},
                        {"runs", {{{"tool", {{"driver", {{"name", "x"}}}}},
                                   {"results", {{{"message", {{"markdown", "m"}}}, {"level", "fatal"},
                                                 {"locations", {{{"physicalLocation", {{"region", {{"startLine", 0}}}}}}}}}}}}}}};
  std::vector<std::string> problems = SchemaProblems("sarif-2.1.0-abridged.schema.json", log);
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  for (const char* expected : {"$.runs[0].results[0].message: matches none of anyOf",
                               "$.runs[0].results[0].level: \"fatal\" is not one of",
                               "$.runs[0].results[0].locations[0].physicalLocation: matches none of anyOf",
                               "$.runs[0].results[0].locations[0].physicalLocation.region.startLine: below the minimum"}) {
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;
  }
}

// The documents parse, keep to their schemas, carry each finding once with
// its rule, component and project, and have what SARIF consumers read.
TEST(CommandLineTest, JsonAndSarifDocuments) {
  TempDir dir;
  dir.Write("P/App.vbp", "Type=Exe\r\nModule=modOpen; open.bas\r\nName=\"App\"\r\n");
  dir.Write("P/open.bas", kOpenIf);
  // No project names this file. It has one open Sub with a raw escape character in its name, and
  // gives one of the four findings expected below; open.bas gives the other three.
  dir.Write("P/esc.bas", "Attribute VB_Name = \"modEsc\"\r\nSub \x1b[2J()\r\n");
  using nlohmann::json;

  Outcome check = Fernwick(dir, "check --format json P/App.vbp P/esc.bas");
  ASSERT_EQ(check.status, 1) << check.err;
  json doc = json::parse(check.out);
  ASSERT_EQ(doc["findings"].size(), 4u) << check.out;
  // P/esc.bas is expected first although it is named last, so index 2 below is the second finding
  // of open.bas, the missing end if.
  json first = doc["findings"][0];
  EXPECT_EQ(first["path"], "P/esc.bas");
  EXPECT_EQ(first["rule"], "unclosed-block");
  EXPECT_EQ(first["project"], nullptr);
  json open_if = doc["findings"][2];
  EXPECT_EQ(open_if["component"], "modOpen");
  EXPECT_EQ(open_if["project"], "App");
  EXPECT_EQ(open_if["line"], 4);
  EXPECT_EQ(open_if["opened"]["line"], 3);
  EXPECT_EQ(open_if["message"], "ERROR - NO end if");
  EXPECT_EQ(Count(check.out, "\x1b"), 0u) << "JSON escapes control characters";
  EXPECT_EQ(SchemaProblems("check.schema.json", doc), std::vector<std::string>());

  // Brings in two other rules: a Dim inside an Enum is misplaced, and the Else has no If. Enum and
  // Sub are both closed, so nothing else is found.
  dir.Write("kinds.bas", "Enum E\r\n  Dim x As Long\r\nEnd Enum\r\nSub A()\r\nElse\r\nEnd Sub\r\n");
  json kinds = json::parse(Fernwick(dir, "check --format json kinds.bas").out)["findings"];
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0]["rule"], "misplaced-declaration");
  EXPECT_EQ(kinds[1]["rule"], "unopened-block");

  Outcome tree = Fernwick(dir, "tree --format json --options SortByName=off P/open.bas");
  EXPECT_EQ(SchemaProblems("tree.schema.json", json::parse(tree.out)), std::vector<std::string>());
  json components = json::parse(tree.out)["components"];
  ASSERT_EQ(components.size(), 1u);
  // parent is the position of another node in the same array: the If is node 1 and hangs under Sub
  // A(), node 0.
  EXPECT_EQ(components[0]["nodes"][1]["parent"], 0);
  EXPECT_EQ(components[0]["nodes"][1]["text"], "If x Then");

  Outcome sarif = Fernwick(dir, "check --format sarif P/App.vbp");
  ASSERT_EQ(sarif.status, 1) << sarif.err;
  json log = json::parse(sarif.out);
  EXPECT_EQ(SchemaProblems("sarif-2.1.0-abridged.schema.json", log), std::vector<std::string>());
  // The project can still be read and gives its results; the missing file alone turns
  // executionSuccessful to false.
  Outcome unreadable = Fernwick(dir, "check --format sarif P/App.vbp P/missing.bas");
  EXPECT_EQ(SchemaProblems("sarif-2.1.0-abridged.schema.json", json::parse(unreadable.out)), std::vector<std::string>());
  EXPECT_EQ(json::parse(unreadable.out)["runs"][0]["invocations"][0]["executionSuccessful"], false);
  EXPECT_EQ(log["version"], "2.1.0");
  json run = log["runs"][0];
  std::vector<std::string> rule_ids;
  for (const json& rule : run["tool"]["driver"]["rules"]) rule_ids.push_back(rule["id"]);
  // The order counts, since ruleIndex is a position in this list; the loop below checks that it
  // leads back to the result's own ruleId.
  EXPECT_EQ(rule_ids, (std::vector<std::string>{"unclosed-block", "unopened-block", "next-nesting",
                                                "misplaced-declaration"}));
  ASSERT_EQ(run["results"].size(), 3u);
  for (const json& result : run["results"]) {
    EXPECT_EQ(rule_ids[result["ruleIndex"].get<size_t>()], result["ruleId"]);
    EXPECT_EQ(result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], "P/open.bas");
    EXPECT_EQ(result["locations"][0]["logicalLocations"][0]["fullyQualifiedName"], "App.modOpen");
  }
  EXPECT_EQ(run["results"][1]["relatedLocations"][0]["physicalLocation"]["region"]["startLine"], 3);
  EXPECT_EQ(run["invocations"][0]["executionSuccessful"], true);
}

}  // namespace
}  // namespace app
