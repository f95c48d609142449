/*
 * Tests the check and tree commands inside the test process, by calling RunCheck and RunTree with
 * string streams in place of the console. Check and Tree give each run a fresh registry file and
 * return status, output and error text as an Outcome, while TempDir holds the source files a test
 * writes. Several expected texts are whole outputs, so a change to a message, a line number or the
 * order of findings shows up here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/check_command.h"
#include "app/cli/options_arg.h"
#include "app/cli/tree_command.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  // The process id keeps test programs that run at once apart, and the counter does the same for
  // the directories of one program.
  TempDir() {
    path_ = fs::temp_directory_path() / ("fernwick-cli-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  fs::path Write(const std::string& name, const std::string& bytes) const {
    fs::path p = path_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

struct Outcome {
  int status;
  std::string out, err;
};

// Each run reads its display options from a registry file of its own, so no
// stored setting of the person running the tests can change the results.
struct FreshSettings {
  // dir has to be declared before file: members are initialised in this order, and file takes its
  // path from dir. The directory is deleted with the struct, so the struct must live until the run
  // is over.
  TempDir dir;
  std::string file = (dir.path() / "registry.reg").string();
};

Outcome Check(std::vector<std::string> paths, std::optional<std::string> options = {}, unsigned workers = 0) {
  std::ostringstream out, err;
  FreshSettings settings;
  CommandContext ctx{out, err};
  ctx.registry_file = settings.file;
  // Only the first two fields of CheckArgs are given; the rest keep their defaults, so the report
  // is text with a summary and no error limit.
  int status = RunCheck({options, std::move(paths)}, ctx, workers);
  return {status, out.str(), err.str()};
}

Outcome Tree(TreeArgs args) {
  std::ostringstream out, err;
  FreshSettings settings;
  CommandContext ctx{out, err};
  ctx.registry_file = settings.file;
  int status = RunTree(args, ctx, false);
  return {status, out.str(), err.str()};
}

TEST(OptionsArgumentTest, Table) {
  // The last two fields are the values expected afterwards. Both options start as true, so the
  // rejected lists must still show true, true: an entry that fails changes nothing. The second row
  // also shows that names and values ignore case.
  struct Case {
    std::string list;
    bool ok;
    bool show_constants, sort_by_name;
  } cases[] = {
      {"ShowConstants=off", true, false, true},
      {"showconstants=OFF,SortByName=off", true, false, false},
      {"SortByName=on", true, true, true},
      {"ShowNothing=on", false, true, true},
      {"ShowConstants=maybe", false, true, true},
      {"ShowConstants", false, true, true},
      {"", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    engine::DisplayOptions options;
    std::string error = ApplyOptionsArgument(c.list, options);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find("ShowSectionEnd"), std::string::npos) << "lists the valid names";
    }
    EXPECT_EQ(options.ShowConstants, c.show_constants);
    EXPECT_EQ(options.SortByName, c.sort_by_name);
  }
}

TEST(CheckCommandTest, ReportsFileLinesOfTheStatementConcerned) {
  TempDir dir;
  // Line 1 is hidden (Attribute), so code line i is file line i + 2.
  fs::path file = dir.Write("m.bas",
                            "Attribute VB_Name = \"M\"\r\n"
                            "Sub A()\r\n"
                            "  For i = 1 To 2\r\n"
                            "    For j = 1 To 2\r\n"
                            "    Next i\r\n"
                            "  Else\r\n");
  Outcome run = Check({file.string()});
  EXPECT_EQ(run.status, kExitFindings);
  // A block left open is reported where it had to be closed (here the end
  // of the file), with a note at the statement that opened it.
  const std::string f = file.string();
  EXPECT_EQ(run.out, f + ":5: error: ERROR NEXT STATEMENT NESTING\n" +
                         f + ":6: error: NO START IF\n" +
                         f + ":6: error: ERROR - NO next j\n" + f + ":4: note: the block opened here: For j = 1 To 2\n" +
                         f + ":6: error: ERROR - NO next i\n" + f + ":3: note: the block opened here: For i = 1 To 2\n" +
                         f + ":6: error: ERROR - NO end sub\n" + f + ":2: note: the block opened here: Sub A()\n");
  EXPECT_EQ(run.err, "1 file checked, 5 errors\n");
}

TEST(CheckCommandTest, CleanFolderExitsZeroAndUnreadableFilesTwo) {
  TempDir dir;
  dir.Write("a/ok.bas", "Sub A()\nEnd Sub\n");
  dir.Write("a/notes.txt", "Next\n");  // not a component file: ignored
  Outcome clean = Check({dir.path().string()});
  EXPECT_EQ(clean.status, kExitOk);
  EXPECT_EQ(clean.out, "");
  EXPECT_EQ(clean.err, "1 file checked, 0 errors\n");

  // The length is given because the text starts with a zero byte, which would otherwise make the
  // string empty.
  fs::path binary = dir.Write("a/b.bas", std::string("\0\1\2", 3));
  fs::path bad = dir.Write("a/c.cls", "Wend\n");
  Outcome mixed = Check({dir.path().string(), (dir.path() / "missing.bas").string()});
  EXPECT_EQ(mixed.status, kExitUsage);
  EXPECT_EQ(mixed.out, bad.string() + ":1: error: NO START WHILE\n");
  // ok.bas and c.cls count as checked; the binary file and the missing one do not. The single
  // finding alone would mean status 1, but the unreadable inputs raise it to 2.
  EXPECT_NE(mixed.err.find("2 files checked, 1 error (some files could not be read)\n"), std::string::npos) << mixed.err;
  EXPECT_NE(mixed.err.find(binary.string() + ": not a VB6 source file"), std::string::npos) << mixed.err;
  EXPECT_NE(mixed.err.find("missing.bas: no such file or folder"), std::string::npos) << mixed.err;
}

TEST(CheckCommandTest, OutputOrderDoesNotDependOnWorkers) {
  TempDir dir;
  for (int i = 0; i < 40; ++i) dir.Write("f" + std::to_string(i) + ".bas", std::string(i % 3, '\n') + "Next\n");
  Outcome one = Check({dir.path().string()}, {}, 1);
  Outcome many = Check({dir.path().string()}, {}, 8);
  EXPECT_EQ(one.out, many.out);
  EXPECT_EQ(one.status, kExitFindings);
}

TEST(CheckCommandTest, BadOptionsAreAUsageError) {
  Outcome run = Check({"."}, "ShowEverything=on");
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("ShowEverything=on"), std::string::npos);
}

TEST(CheckCommandTest, TheExampleProjectHasItsDeliberateErrors) {
  Outcome run = Check({FERNWICK_SOURCE_DIR "/examples"});
  EXPECT_EQ(run.status, kExitFindings) << run.err;
  for (const char* expected : {"clsOrder.cls:51: error: NO START DO", "frmMain.frm:40: error: ERROR - NO end select",
                               "frmMain.frm:42: error: NO START IF", "modBlocks.bas:78: error: NO START FOR",
                               "modBlocks.bas:86: error: NO START DO", "modMain.bas:65: error: ERROR NEXT STATEMENT NESTING",
                               "modMain.bas:83: error: ERROR - NO end if\n", "modMain.bas:78: note: the block opened here"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  }
}

TEST(TreeCommandTest, TsvAndTextFormats) {
  TempDir dir;
  fs::path file = dir.Write("Thing.cls", "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"clsThing\"\r\n"
                                         "Sub A()\r\nIf x Then\r\nEnd Sub\r\n");
  TreeArgs args;
  args.paths = {file.string()};
  args.format = "tsv";
  args.options = "SortByName=off";
  Outcome tsv = Tree(args);
  EXPECT_EQ(tsv.status, kExitFindings);  // the tree shows error lines
  // The first column is the nesting depth. End Sub stands inside the open If, so its error is at
  // depth 3; the missing end if follows at 2 and the missing end sub at 1.
  EXPECT_EQ(tsv.out,
            "1\tSclsThing~Project1~@0\t16711680\tSub A()\t\t\n"
            "2\tSclsThing~Project1~@1\t16711680\tIf x Then\t\t\n"
            "3\tSclsThing~Project1~@I2\t255\tNO START sub\t\tV\n"
            "2\tSclsThing~Project1~@ERROR~0~1\t255\tERROR - NO end if\t\tV\n"
            "1\tSclsThing~Project1~@ERROR~~0\t255\tERROR - NO end sub\t\tV\n");

  args.format = "text";
  // The given key replaces the one made from VB_Name, so the heading reads Other~P~ and no longer
  // names clsThing.
  args.component = "Other~P~";
  args.color = ColorMode::kNever;
  Outcome text = Tree(args);
  EXPECT_EQ(text.out, "Other~P~  (" + file.string() + ")\n"
                      "  Sub A()\n"
                      "    If x Then\n"
                      "      !! NO START sub\n"
                      "    !! ERROR - NO end if\n"
                      "  !! ERROR - NO end sub\n");

  args.color = ColorMode::kAlways;
  ::unsetenv("COLORTERM");  // the 256-colour palette
  Outcome colored = Tree(args);
  EXPECT_NE(colored.out.find("  \x1b[38;5;26mSub A()\x1b[0m\n"), std::string::npos) << colored.out;
  EXPECT_NE(colored.out.find("\x1b[1m\x1b[38;5;160m!! NO START sub\x1b[0m"), std::string::npos);
}

TEST(TreeCommandTest, ComponentKeyNeedsASingleFile) {
  TreeArgs args;
  args.component = "X~P~";
  args.paths = {FERNWICK_SOURCE_DIR "/examples"};
  // One key cannot name several components, and the examples folder holds more than one file.
  EXPECT_EQ(Tree(args).status, kExitUsage);
}

}  // namespace
}  // namespace app
