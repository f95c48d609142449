/*
 * Starts small shell scripts in place of real editors; each writes its arguments to a file, so the
 * tests see what a child process was really given. Where nothing has to run, EditorCommand is
 * checked directly. The variables come from a map through EnvLookup, so the settings of whoever
 * runs the tests do not choose the editor.
 */
#include "platform/os/editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace os {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Gives each test its own folder, which holds the scripts and the one args file they all write to.
class EditorTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fernwick-editor-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the string itself, so `pattern` is the real
    // path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A stand-in editor: writes the arguments it was given, one a line.
  std::string FakeEditor(const std::string& name) {
    std::string path = dir_ + "/" + name;
    // printf is used because echo may take an argument such as "-n" as its own option. The stream
    // is closed at the end of the statement, since a file still open for writing may not be
    // started.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << dir_ << "/args\"\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  std::vector<std::string> ArgsSeen() {
    std::ifstream in(dir_ + "/args");
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    return args;
  }
  EnvLookup Env(std::map<std::string, std::string> vars) {
    // The map is captured by value because the returned function outlives the parameter.
    return [vars](const char* name) -> std::optional<std::string> {
      auto it = vars.find(name);
      if (it == vars.end()) return std::nullopt;
      return it->second;
    };
  }

  std::string dir_;
};

TEST_F(EditorTest, TheEditorGetsItsOwnArgumentsTheLineAndTheFileWithoutAShell) {
  const std::string vim = FakeEditor("vim");
  const std::string code = FakeEditor("code");
  const std::string nano = FakeEditor("nano");
  struct Case {
    std::map<std::string, std::string> env;
    std::string file;
    std::vector<std::string> args;  // what the editor is given
  };
  // The double space in the first case must not produce an empty argument. In the last, $HOME, the
  // semicolon and the star arrive as plain text, which a shell would have acted on.
  const Case cases[] = {
      {{{"VISUAL", vim + " -u  NONE"}, {"EDITOR", nano}}, "a b.bas", {"-u", "NONE", "+12", "a b.bas"}},
      {{{"EDITOR", "\t" + code + " --wait "}}, "x.bas", {"--wait", "x.bas"}},  // not vi-like: no line
      {{{"VISUAL", "  "}, {"EDITOR", nano}}, "x.bas", {"+12", "x.bas"}},        // blank counts as unset
      {{{"VISUAL", vim + " $HOME;rm *"}}, "-x.bas", {"$HOME;rm", "*", "+12", "./-x.bas"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.args.front());
    // Removes the previous case's output, so that it cannot pass for this one's.
    fs::remove(dir_ + "/args");
    pid_t pid = 0;
    Status status = OpenInEditor(c.file, 12, &pid, Env(c.env));
    ASSERT_TRUE(status.ok()) << status.message();
    int wait_status = 0;
    // The script must have ended before its output is read. This wait also takes the exit status,
    // leaving nothing for ReapEditors to wait for.
    ASSERT_EQ(::waitpid(pid, &wait_status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(wait_status), 0);
    EXPECT_THAT(ArgsSeen(), ElementsAreArray(c.args));
  }
  // Each of the four ids now gives ECHILD, which counts as collected; the second call finds the
  // list empty.
  EXPECT_EQ(ReapEditors(), static_cast<int>(std::size(cases)));  // waited for above: let go of
  EXPECT_EQ(ReapEditors(), 0);
}

TEST_F(EditorTest, WithoutEditorVariablesTheDesktopOpenerIsUsed) {
  EXPECT_THAT(EditorCommand("x.bas", 3, Env({})), ElementsAre("xdg-open", "x.bas"));
  EXPECT_THAT(EditorCommand("x.bas", 0, Env({{"EDITOR", "vi"}})), ElementsAre("vi", "x.bas"));
  // "+2" is the line, while the file's own plus sign is hidden behind "./".
  EXPECT_THAT(EditorCommand("+5.bas", 2, Env({{"EDITOR", "/usr/bin/nvim"}})), ElementsAre("/usr/bin/nvim", "+2", "./+5.bas"));
}

TEST_F(EditorTest, AnEditorThatCannotStartIsReportedByName) {
  const std::string missing = dir_ + "/no-such-editor";
  Status status = OpenInEditor("x.bas", 1, nullptr, Env({{"VISUAL", missing + " -n"}}));
  EXPECT_FALSE(status.ok());
  // The message names the program without its "-n" argument.
  EXPECT_EQ(status.message(), "cannot start editor " + missing + " for x.bas: No such file or directory");

  // Written without execute permission, so the file is found but cannot be started, a different
  // reason from the missing one above.
  std::ofstream(dir_ + "/not-executable") << "#!/bin/sh\n";
  status = OpenInEditor("x.bas", 1, nullptr, Env({{"EDITOR", dir_ + "/not-executable"}}));
  EXPECT_EQ(status.reason(), "Permission denied");
}

}  // namespace
}  // namespace os
