/*
 * Tests both reads of the POSIX file system on real files, in a temporary folder made afresh for
 * each test. They cover what a read refuses, and the size limit that binds whole reads but not
 * head reads.
 */
#include "platform/os/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace os {
namespace {

namespace fs = std::filesystem;

class ReadTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fernwick-read-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so dir_ can be set only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
  std::shared_ptr<FileSystem> files_ = PosixFileSystem();
};

// Neither kind of read may wait on a FIFO nobody writes to (the test would
// hang), nor read a folder; the message names the file.
TEST_F(ReadTest, RefusesWhatIsNotARegularFile) {
  ASSERT_EQ(::mkfifo(Path("x.bas").c_str(), 0600), 0);
  fs::create_directory(Path("Forms.frm"));
  for (const std::string name : {"x.bas", "Forms.frm"}) {
    SCOPED_TRACE(name);
    std::string bytes = "left over";
    Status whole = files_->ReadFile(Path(name), bytes);
    EXPECT_FALSE(whole.ok());
    // Something is there, so the refusal must not pass for a missing file.
    EXPECT_FALSE(whole.not_found());
    EXPECT_NE(whole.message().find(Path(name)), std::string::npos) << whole.message();
    bool all = true;
    Status head = files_->ReadFileHead(Path(name), 100, bytes, all);
    EXPECT_FALSE(head.ok());
    EXPECT_NE(head.message().find(Path(name)), std::string::npos) << head.message();
  }
  std::string ignored;
  EXPECT_EQ(files_->ReadFile(Path("x.bas"), ignored).reason(), "not a regular file");
}

TEST_F(ReadTest, WholeReadsStopAtTheLimitHeadReadsDoNot) {
  // Sparse, so nothing of that size is written.
  {
    // The unnamed stream closes at the end of the statement, so the text is in the file before it
    // is resized.
    std::ofstream(Path("huge.bas")) << "Attribute VB_Name = \"Huge\"\r\n";
  }
  // One byte past the limit, which the size check refuses before reading.
  fs::resize_file(Path("huge.bas"), kMaxWholeRead + 1);
  std::string bytes;
  Status status = files_->ReadFile(Path("huge.bas"), bytes);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.message(), "cannot read " + Path("huge.bas") + ": larger than the limit of 64 MiB for a file read whole");
  EXPECT_TRUE(bytes.empty());

  bool whole = true;
  ASSERT_TRUE(files_->ReadFileHead(Path("huge.bas"), 10, bytes, whole).ok());
  EXPECT_EQ(bytes, "Attribute ");
  EXPECT_FALSE(whole);

  // Exactly at the limit is still accepted: the read loop may go one byte further, so it meets the
  // end of the file and not its cap.
  fs::resize_file(Path("huge.bas"), kMaxWholeRead);
  ASSERT_TRUE(files_->ReadFile(Path("huge.bas"), bytes).ok());
  EXPECT_EQ(bytes.size(), kMaxWholeRead);
}

}  // namespace
}  // namespace os
