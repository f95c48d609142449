/*
 * Follows Visual Basic project and group files down to the components they name, and checks how
 * the results are keyed, reported and used. The fixture writes a small tree with one group, two
 * projects, two components that exist and several references that lead nowhere. Each test then
 * enters at a different level: the collecting function, the check command or the tree command.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/check_command.h"
#include "app/cli/commands.h"
#include "app/cli/component_input.h"
#include "app/cli/tree_command.h"
#include "platform/ide/test_util.h"

namespace app {
namespace {

using ide::testing::TempDir;

class ProjectInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // modGone.bas is never written, and its line is the third, the number the tests expect.
    // notes.txt is missing as well, but a RelatedDoc is no component and gives no error.
    dir_.Write("app/App.vbp", "Type=Exe\r\nModule=modA; Code\\modA.bas\r\nModule=modGone; modGone.bas\r\n"
                              "RelatedDoc=notes.txt\r\nName=\"App\"\r\n");
    // The project says Code\modA.bas, so this file is found only if the backslash counts as a
    // separator and case is ignored.
    dir_.Write("app/code/MODA.BAS", "Attribute VB_Name = \"modA\"\r\nSub A()\r\nIf x Then\r\nEnd Sub\r\n");
    dir_.Write("lib/Lib.vbp", "Type=OleDll\nClass=clsB; clsB.cls\nName=\"Lib\"\n");
    dir_.Write("lib/clsB.cls", "VERSION 1.0 CLASS\nBEGIN\nEND\nAttribute VB_Name = \"clsB\"\nSub B()\nEnd Sub\n");
    dir_.Write("All.vbg", "VBGROUP 5.0\r\nStartupProject=app\\App.vbp\r\nProject=lib\\Lib.vbp\r\nProject=gone\\Gone.vbp\r\n");
  }
  std::string P(const std::string& name) const { return (dir_.path() / name).string(); }
  TempDir dir_;
};

TEST_F(ProjectInputTest, ProjectComponentsAreKeyedByProject) {
  CollectedPaths collected = CollectComponentFiles({P("All.vbg")});
  ASSERT_EQ(collected.files.size(), 2u);
  std::vector<std::u16string> keys;
  // The key joins component and project names, as in "modA~App~", which keeps equally named
  // components of different projects apart.
  for (const CollectedFile& f : collected.files) keys.push_back(ComponentKey(f, ReadInputFile(f)));
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"modA~App~", u"clsB~Lib~"}));
  EXPECT_EQ(collected.errors, (std::vector<std::string>{
                                  P("app/App.vbp") + ":3: modGone.bas: no such file",
                                  P("All.vbg") + ":4: gone\\Gone.vbp: no such file",
                              }));
}

TEST_F(ProjectInputTest, CheckReportsTheMissingFileAndChecksTheRest) {
  std::ostringstream out, err;
  CommandContext ctx{out, err};
  int status = RunCheck({{}, {P("app/App.vbp")}}, ctx, 1);
  // A missing file decides the exit code even though the other component was checked.
  EXPECT_EQ(status, kExitUsage);
  EXPECT_EQ(err.str(), "fernwick check: " + P("app/App.vbp") + ":3: modGone.bas: no such file\n"
                       "1 file checked, 3 errors (some files could not be read)\n");
  // The path is expected as spelled on disk, not as the project file spells it.
  const std::string moda = (dir_.path() / "app/code/MODA.BAS").string();
  EXPECT_NE(out.str().find(moda + ":4: error: ERROR - NO end if\n" + moda + ":3: note: the block opened here: If x Then\n"),
            std::string::npos) << out.str();
}

TEST_F(ProjectInputTest, TreeUsesTheProjectKey) {
  std::ostringstream out, err;
  CommandContext ctx{out, err};
  TreeArgs args;
  args.paths = {P("lib/Lib.vbp")};
  args.format = "tsv";
  EXPECT_EQ(RunTree(args, ctx, false), kExitOk) << err.str();
  EXPECT_NE(out.str().find("SclsB~Lib~@"), std::string::npos) << out.str();
}

TEST_F(ProjectInputTest, UnreadableComponentNamesTheProjectLine) {
  // The length is passed because the text starts with NUL characters, at which a plain C string
  // would end: two NULs and six letters make 8.
  dir_.Write("lib/clsB.cls", std::string("\0\0binary", 8));
  std::ostringstream out, err;
  CommandContext ctx{out, err};
  RunCheck({{}, {P("lib/Lib.vbp")}}, ctx, 1);
  EXPECT_EQ(err.str().rfind("fernwick check: " + P("lib/Lib.vbp") + ":2: ", 0), 0u) << err.str();
}

}  // namespace
}  // namespace app
