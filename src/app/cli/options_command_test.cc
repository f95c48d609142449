/*
 * Runs the options command through a real command-line parse against a registry file in a fresh
 * temporary directory, and compares output, errors, exit code and the file itself. The fixture's
 * Run builds a new parser and context for each call, while the file stays, so a second Run in a
 * test sees what the first one stored. The last tests also call DefaultDisplayOptions directly, to
 * show that it reads the same settings and how it treats a file it cannot parse.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "addin/settings/m_settings.h"
#include "app/cli/commands.h"
#include "app/cli/default_options.h"

namespace app {
namespace {

class OptionsCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir();
    if (!pattern.ends_with('/')) pattern += '/';
    pattern += "fernwick-options-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Just the name: no file is created here, so each test starts without a registry file.
    path_ = dir_ + "/registry.reg";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the command line as main() sets it up.
  int Run(std::vector<std::string> args) {
    // Cleared so that the checks after a Run see the text of that Run alone.
    out_.str("");
    err_.str("");
    CommandContext ctx{out_, err_};
    CLI::App cli{"fernwick", "fernwick"};
    cli.require_subcommand(1);
    AddRegistryOption(cli, ctx);
    // Lets an option the subcommand does not take be tried on the parent. It is set before the
    // command is registered because CLI11 subcommands inherit the setting when they are created.
    cli.fallthrough();
    RegisterOptionsCommand(cli, ctx);
    args.insert(args.begin(), "fernwick");
    // The pointers go into the strings of args, so args must not change from here on; the program
    // name is inserted above for that reason.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    try {
      cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
      // CLI11 also throws for a help request, for which exit returns 0; its other codes are folded
      // into the usage code.
      return cli.exit(e, out_, err_) == 0 ? kExitOk : kExitUsage;
    }
    return ctx.exit_code;
  }

  // Reads in binary so that comparisons cover the exact bytes, line endings included.
  std::string FileText() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_, path_;
  std::ostringstream out_, err_;
};

TEST_F(OptionsCommandTest, PrintsTheEightSettingsAndCreatesTheMissingOnes) {
  ASSERT_EQ(Run({"options", "--registry", path_}), kExitOk) << err_.str();
  // The default of DisplayForm is stored as -1 and the others as 1; both read as on.
  EXPECT_EQ(out_.str(), "Settings in " + path_ +
                            ":\n"
                            "  ShowConstants   on   1  (was missing, now created)\n"
                            "  ShowVariables   on   1  (was missing, now created)\n"
                            "  ShowTypes       on   1  (was missing, now created)\n"
                            "  ShowEnums       on   1  (was missing, now created)\n"
                            "  ShowCompiler    on   1  (was missing, now created)\n"
                            "  ShowSectionEnd  on   1  (was missing, now created)\n"
                            "  SortByName      on   1  (was missing, now created)\n"
                            "  DisplayForm     on   -1  (was missing, now created)\n");
  // The second run finds the values the first one created, so no line carries the note. It also
  // puts --registry before the subcommand.
  ASSERT_EQ(Run({"--registry", path_, "options"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str().find("created"), std::string::npos) << out_.str();
}

TEST_F(OptionsCommandTest, WritesSettingsGivenAsNameOnOrOff) {
  // Names and words are given in mixed case on purpose, and the listing must still show the
  // table's spelling.
  ASSERT_EQ(Run({"options", "--registry", path_, "SortByName=off", "showtypes=ON", "DisplayForm=Off"}), kExitOk)
      << err_.str();
  EXPECT_NE(out_.str().find("  SortByName      off  0\n"), std::string::npos) << out_.str();
  // A written "on" is stored as -1, unlike the default of 1 above. The line break right after the
  // number shows that the value was there before the listing read it.
  EXPECT_NE(out_.str().find("  ShowTypes       on   -1\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("  DisplayForm     off  0\n"), std::string::npos) << out_.str();
  // A separate registry object opened on the same path shows that the values reached the file.
  settings::mSettings stored(std::make_shared<winreg::Registry>(std::make_unique<winreg::RegistryFile>(path_)));
  EXPECT_FALSE(stored.GetSortByName());
  EXPECT_TRUE(stored.GetShowTypes());
}

TEST_F(OptionsCommandTest, BadSettingsAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* word;
    const char* error;
  } cases[] = {
      {"Bogus=on",
       "fernwick options: unknown setting \"Bogus\" (the settings are ShowConstants, ShowVariables, ShowTypes, "
       "ShowEnums, ShowCompiler, ShowSectionEnd, SortByName, DisplayForm)\n"},
      {"SortByName=maybe", "fernwick options: \"SortByName=maybe\": expected SortByName=on or SortByName=off\n"},
      {"sortbyname", "fernwick options: \"sortbyname\": expected SortByName=on or SortByName=off\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // The good word comes first, so this would leave a file behind if words were written as they
    // are parsed.
    EXPECT_EQ(Run({"options", "--registry", path_, "ShowTypes=off", c.word}), kExitUsage);
    EXPECT_EQ(err_.str(), c.error);
    EXPECT_FALSE(std::filesystem::exists(path_));
  }
}

TEST_F(OptionsCommandTest, ABrokenRegistryFileIsReportedByLineAndKept) {
  const std::string broken = "Windows Registry Editor Version 5.00\n[HKEY_CLASSES_ROOT\\x\n";
  // The key on the second line lacks its closing bracket, hence the ":2:" in the message.
  std::ofstream(path_, std::ios::binary) << broken;
  EXPECT_EQ(Run({"options", "--registry", path_, "SortByName=off"}), kExitUsage);
  EXPECT_EQ(err_.str(), "fernwick options: " + path_ + ":2: a key line must end with ']'\n");
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(FileText(), broken);
}

TEST_F(OptionsCommandTest, DefaultDisplayOptionsReadTheSettingsLikeTheAddIn) {
  std::ostringstream out, err;
  CommandContext ctx{out, err};
  ctx.registry_file = path_;
  settings::mSettings stored(OpenSettingsRegistry(ctx));
  // Leaves two settings stored as off and the others missing, so the call below has to combine
  // stored values with defaults.
  stored.SetSortByName(false);
  stored.SetShowCompiler(false);

  engine::DisplayOptions options = DefaultDisplayOptions(ctx);
  EXPECT_FALSE(options.SortByName);
  EXPECT_FALSE(options.ShowCompiler);
  EXPECT_TRUE(options.ShowConstants);
  EXPECT_TRUE(options.ShowSectionEnd);
  // Starts as true, so the check below passes only if Read itself clears it.
  bool created = true;
  EXPECT_TRUE(stored.Read(u"ShowConstants", &created));
  EXPECT_FALSE(created);  // the command's read created it
  EXPECT_EQ(err.str(), "");
}

TEST_F(OptionsCommandTest, DefaultDisplayOptionsWarnOnceAboutABrokenFile) {
  const std::string broken = "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT]\n\"x\"=dword:1\nwhat\n";
  std::ofstream(path_, std::ios::binary) << broken;
  std::ostringstream out, err;
  CommandContext ctx{out, err};
  ctx.registry_file = path_;
  engine::DisplayOptions options = DefaultDisplayOptions(ctx);
  // The second call with the same context must add nothing, as the exact comparison of err below
  // shows.
  DefaultDisplayOptions(ctx);
  EXPECT_TRUE(options.SortByName && options.ShowConstants && options.ShowTypes);
  EXPECT_EQ(err.str(), "fernwick: warning: cannot use the settings: " + path_ +
                           ":5: expected a value name in quotes or @; going on with the default display options\n");
  EXPECT_EQ(FileText(), broken);
}

// A file the user made read-only is reported and left as it is (its mode
// bits decide, so the test holds for the super-user too).
TEST_F(OptionsCommandTest, AReadOnlyRegistryFileIsReportedNotReplaced) {
  // Creates the file, so that there is something to make read-only.
  ASSERT_EQ(Run({"options", "--registry", path_}), kExitOk) << err_.str();
  std::filesystem::permissions(path_, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
  const std::string before = FileText();
  EXPECT_EQ(Run({"options", "--registry", path_, "ShowTypes=on"}), kExitUsage);
  EXPECT_NE(err_.str().find("cannot replace " + path_ + ": the file is read-only"), std::string::npos) << err_.str();
  EXPECT_EQ(FileText(), before);
  // Matching text alone would not rule out a rewritten file; the mode shows that the file kept its
  // permissions too.
  EXPECT_EQ(std::filesystem::status(path_).permissions(), std::filesystem::perms::owner_read);
}

}  // namespace
}  // namespace app
