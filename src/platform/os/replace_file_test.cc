/*
 * Tests ReplaceFile on real files in a temporary folder made for each test. The helpers read and
 * write through the standard library and stat, not through the interface under test, so they check
 * the result independently. Failures come from a wrapper that fails a chosen write or rename, and
 * the case of a file the user may not write runs in a child process that can give up its rights.
 */
#include "platform/os/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/fault_file_system.h"

namespace os {
namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fernwick-os-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // The stream creates a file under the umask, so the mode is set separately, once the stream has
  // closed.
  static void Write(const std::string& path, const std::string& text, unsigned mode) {
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Gives 0 for a missing file, which no expected mode here equals.
  static unsigned Mode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  // Sorted, as a directory iterator promises no order. A temporary file left behind would show up
  // as an extra name.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

TEST_F(ReplaceFileTest, AFailedWriteOrRenameLeavesTheOldFileWholeAndSaysWhy) {
  // The first case fails the write after 6 of the 13 bytes have gone to the temporary file; the
  // second writes it in full and fails the rename.
  struct Case {
    int write, rename;
    const char* reason;
  } cases[] = {{1, 0, "No space left on device"}, {0, 1, "Input/output error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string file = Path("project.vbp");
    Write(file, "old\r\n", 0644);
    // Made anew for each case, so its counters start at 0 and "the first" means the first of this
    // case.
    FaultFileSystem faults;
    faults.fail_write_at = c.write;
    faults.fail_rename_at = c.rename;
    Status status = ReplaceFile(faults, file, "new content\r\n");
    EXPECT_FALSE(status.ok());
    // The message says "write" for a failed rename too, because ReplaceFile rewords both failures
    // around the target.
    EXPECT_EQ(status.message(), "cannot write " + file + ": " + c.reason);
    EXPECT_EQ(status.reason(), c.reason);
    EXPECT_EQ(Read(file), "old\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"project.vbp"});  // no temporary file left
  }
}

TEST_F(ReplaceFileTest, KeepsAnExistingFilesModeAndGivesANewOneItsOwn) {
  const std::string old_file = Path("shared.reg");
  Write(old_file, "old", 0644);
  // The 0600 passed here applies only to a new file, so the old 0644 must survive.
  ASSERT_TRUE(ReplaceFile(*PosixFileSystem(), old_file, "new", 0600).ok());
  EXPECT_EQ(Read(old_file), "new");
  EXPECT_EQ(Mode(old_file), 0644u);

  const std::string new_file = Path("new.reg");
  ASSERT_TRUE(ReplaceFile(*PosixFileSystem(), new_file, "fresh", 0600).ok());
  EXPECT_EQ(Read(new_file), "fresh");
  EXPECT_EQ(Mode(new_file), 0600u);
}

TEST_F(ReplaceFileTest, ALinkStaysALinkAndItsTargetChanges) {
  fs::create_directories(Path("shared"));
  Write(Path("shared/Common.bas"), "old", 0644);
  // Two kinds of link in one path: Common.bas is itself a link and is resolved, while
  // linked-folder in the middle is left for the system to follow.
  fs::create_directory_symlink("shared", Path("linked-folder"));
  fs::create_symlink("linked-folder/Common.bas", Path("Common.bas"));
  ASSERT_TRUE(ReplaceFile(*PosixFileSystem(), Path("Common.bas"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(Path("Common.bas")));
  EXPECT_EQ(Read(Path("shared/Common.bas")), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Common.bas", "linked-folder", "shared"}));
}

TEST_F(ReplaceFileTest, AReadOnlyFileIsReportedAndLeftAlone) {
  const std::string file = Path("registry.reg");
  // With no write bit set, the mode alone causes the refusal, so this holds for the super-user
  // too.
  Write(file, "old", 0444);
  Status status = ReplaceFile(*PosixFileSystem(), file, "new");
  EXPECT_EQ(status.message(), "cannot replace " + file + ": the file is read-only");
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(Mode(file), 0444u);
}

// A file this user may not write, in a folder it may: the rename alone
// would replace it. Run as a user without rights when the tests run as
// the super-user, who may write every file.
TEST_F(ReplaceFileTest, AFileAnotherUserOwnsIsReportedAndLeftAlone) {
  const std::string file = Path("theirs.bas");
  Write(file, "old", 0644);
  ::chmod(dir_.c_str(), 0777);
  // An ordinary user owns the file just written, so taking away the write bits is what makes it
  // unwritable.
  if (::geteuid() != 0) ::chmod(file.c_str(), 0444);
  // Giving up the user id cannot be undone, so it happens in a child and the parent can still
  // clean up.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since the process may no longer change it once the user id is given
    // up.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
    Status status = ReplaceFile(*PosixFileSystem(), file, "new");
    // The exit code carries the result: 0 for the expected refusal, 1 if the file was replaced, 3
    // for another reason; 2 above means the rights could not be dropped. _Exit skips the exit
    // handlers inherited from the parent.
    std::_Exit(status.ok() ? 1 : status.reason() == "the file is read-only" ? 0 : 3);
  }
  int wait_status = 0;
  ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
  ASSERT_TRUE(WIFEXITED(wait_status));
  EXPECT_EQ(WEXITSTATUS(wait_status), 0);
  EXPECT_EQ(Read(file), "old");
}

}  // namespace
}  // namespace os
