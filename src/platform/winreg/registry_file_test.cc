/*
 * Tests the registry file through Registry's own calls, on real files in a new temporary folder
 * for each test. SetDword and GetDword do a whole open, use and close round, so a test reads as a
 * list of changes and checks. Several Registry objects on one path play the part of several
 * programs, since each has its own cache. FaultFileSystem counts reads and renames and makes a
 * chosen write or rename fail, and forked children are used where a real second process or another
 * user is needed.
 */
#include "platform/winreg/registry_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/fault_file_system.h"
#include "platform/winreg/registry.h"

namespace winreg {
namespace {

// Binary, so line ends are compared as they stand in the file. A missing file gives an empty
// string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, std::string_view text) {
  // The stream is a temporary, so the text is flushed and the file closed by the end of the
  // statement.
  std::ofstream(path, std::ios::binary) << text;
}

class RegistryFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir();
    if (!pattern.ends_with('/')) pattern += '/';
    // mkdtemp puts the unique name in place of the six X's, in the string itself.
    pattern += "fernwick-registry-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The config folder is not made here, so in many tests the first change has to create it.
    path_ = dir_ + "/config/registry.reg";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Temporary files left beside the registry file.
  int TemporaryFiles() const {
    int count = 0;
    std::error_code ec;
    // With the error code a missing folder gives an empty loop and a count of 0, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/config", ec)) {
      count += entry.path().filename().string().find(".tmp") != std::string::npos;
    }
    return count;
  }

  // Each call gives a Registry with its own cache and handle table. Opening a second one on the
  // same path shows what really reached the file.
  std::unique_ptr<Registry> Open(std::shared_ptr<os::FileSystem> fs = os::PosixFileSystem()) {
    return std::make_unique<Registry>(std::make_unique<RegistryFile>(path_, std::move(fs)));
  }

  // Writes a DWORD value under HKCU\Software\Test, opening and closing the key.
  static LONG SetDword(Registry& reg, const std::string& name, uint32_t value) {
    HKEY key = 0;
    LONG result = reg.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // No handle was given out, so there is none to close.
    if (result != ERROR_SUCCESS) return result;
    result = reg.RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    // Closed whether or not the value was set, because tests check that OpenKeyCount returns to 0.
    reg.RegCloseKey(key);
    return result;
  }

  // A missing key, a missing value and an unreadable file all give nullopt.
  static std::optional<uint32_t> GetDword(Registry& reg, const std::string& name) {
    HKEY key = 0;
    if (reg.RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    uint32_t value = 0;
    DWORD size = 4;
    LONG result = reg.RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&value), &size);
    reg.RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return value;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(RegistryFileTest, EveryValueTypePersistsInAPrivateFile) {
  struct Value {
    const char* name;
    DWORD type;
    // The lengths are spelled out because the data holds zeros, at which a plain literal would
    // end: "a\0b\0\0" with 5 is the bytes a, 0, b, 0, 0.
    std::string data;
  } values[] = {
      {"", REG_SZ, std::string("default\0", 8)},
      {"Text", REG_SZ, std::string("caf\xe9\0", 5)},
      {"Expand", REG_EXPAND_SZ, std::string("%TEMP%\\x\0", 9)},
      {"Binary", REG_BINARY, std::string("\0\1\2\xff", 4)},
      {"Dword", REG_DWORD, std::string("\1\0\0\0", 4)},
      {"BigEndian", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\5", 4)},
      {"Link", REG_LINK, std::string("\x5c\0R\0", 4)},
      {"Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
      {"Empty", REG_BINARY, std::string()},
  };
  {
    // This Registry is gone at the end of the block, so the checks below must get everything from
    // the file.
    auto reg = Open();
    HKEY key = 0;
    ASSERT_EQ(reg->RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Types", 0, nullptr, 0, KEY_ALL_ACCESS,
                                   nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const Value& v : values) {
      ASSERT_EQ(reg->RegSetValueExA(key, v.name, 0, v.type, reinterpret_cast<const BYTE*>(v.data.data()),
                                    static_cast<DWORD>(v.data.size())),
                ERROR_SUCCESS);
    }
    reg->RegCloseKey(key);
  }
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  // Only the owner may read or write the new file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text = ReadAll(path_);
  EXPECT_TRUE(text.starts_with("Windows Registry Editor Version 5.00\n")) << text;

  auto reg = Open();
  HKEY key = 0;
  ASSERT_EQ(reg->RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Types", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const Value& v : values) {
    SCOPED_TRACE(v.name);
    BYTE data[64];
    // Goes in as the buffer's 64 bytes and comes back as the data's size, 5 for "Text"; the
    // comparison below uses that size.
    DWORD type = 0, size = sizeof data;
    ASSERT_EQ(reg->RegQueryValueExA(key, v.name, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, v.type);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), v.data);
  }
  reg->RegCloseKey(key);
}

TEST_F(RegistryFileTest, SameContentGivesTheSameBytes) {
  auto one = Open();
  SetDword(*one, "b", 2);
  SetDword(*one, "A", 1);
  std::string first = ReadAll(path_);
  // The second Registry starts from nothing, so only the order of the two changes differs: b then
  // A, against A then b.
  std::filesystem::remove(path_);
  auto two = Open();
  SetDword(*two, "A", 1);
  SetDword(*two, "b", 2);
  EXPECT_EQ(ReadAll(path_), first);
}

TEST_F(RegistryFileTest, ALinkedFileStaysALink) {
  std::filesystem::create_directories(dir_ + "/config");
  std::filesystem::create_directories(dir_ + "/dotfiles");
  // A relative target, counted from the config folder, that does not exist yet. The first change
  // thus creates a file through the link, and the second replaces an existing one.
  std::filesystem::create_symlink("../dotfiles/registry.reg", path_);
  auto reg = Open();
  ASSERT_EQ(SetDword(*reg, "Linked", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(*reg, "Linked", 2), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_NE(ReadAll(dir_ + "/dotfiles/registry.reg").find("\"Linked\"=dword:00000002"), std::string::npos);
  EXPECT_EQ(GetDword(*Open(), "Linked"), 2u);
}

TEST_F(RegistryFileTest, AnUnchangedFileIsReadOnceAndAChangedOneAgain) {
  auto fs = std::make_shared<os::FaultFileSystem>();
  auto reg = Open(fs);
  ASSERT_EQ(SetDword(*reg, "Shared", 1), ERROR_SUCCESS);
  // The changes above read the file too, so reads are counted from here.
  int reads = fs->reads;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(GetDword(*reg, "Shared"), 1u);
  EXPECT_EQ(fs->reads, reads);

  auto other = Open();  // another program changes the file
  ASSERT_EQ(SetDword(*other, "Shared", 2), ERROR_SUCCESS);
  EXPECT_EQ(GetDword(*reg, "Shared"), 2u);
  EXPECT_EQ(GetDword(*reg, "Shared"), 2u);
  // One more read for two lookups: the first finds a new stamp and parses the file, the second
  // uses the cache.
  EXPECT_EQ(fs->reads, reads + 1);
}

TEST_F(RegistryFileTest, AFileWithASyntaxErrorIsReportedAndNeverOverwritten) {
  std::filesystem::create_directories(dir_ + "/config");
  const std::string broken =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
      "\"Good\"=dword:00000001\r\n"
      "\"Bad\"=dword:xyz\r\n";
  WriteAll(path_, broken);
  auto reg = Open();
  // The line for "Good" is well formed, but one bad line makes the whole file count as unreadable.
  EXPECT_EQ(GetDword(*reg, "Good"), std::nullopt);  // keys under it read as missing
  EXPECT_EQ(SetDword(*reg, "New", 1), ERROR_BADDB);
  EXPECT_EQ(reg->Problem(), path_ + ":5: dword: needs 1 to 8 hex digits");
  EXPECT_EQ(ReadAll(path_), broken);
  EXPECT_EQ(TemporaryFiles(), 0);
  EXPECT_EQ(reg->OpenKeyCount(), 0);

  // Cuts the text just before "Bad", leaving the first four lines. The shorter file has another
  // stamp, so the same Registry looks at it again.
  WriteAll(path_, broken.substr(0, broken.find("\"Bad\"")));  // repaired by hand
  EXPECT_EQ(GetDword(*reg, "Good"), 1u);
  EXPECT_EQ(SetDword(*reg, "New", 1), ERROR_SUCCESS);
  EXPECT_EQ(reg->Problem(), "");
}

TEST_F(RegistryFileTest, AFileThatCannotBeReadIsReportedAndLeftAlone) {
  // Reading this fails in another way than "not found", so it must not be taken for an empty
  // registry.
  std::filesystem::create_directories(path_);  // a folder where the file should be
  auto reg = Open();
  EXPECT_EQ(GetDword(*reg, "Any"), std::nullopt);
  EXPECT_EQ(SetDword(*reg, "Any", 1), ERROR_BADDB);
  EXPECT_NE(reg->Problem().find(path_), std::string::npos) << reg->Problem();
  EXPECT_TRUE(std::filesystem::is_directory(path_));
}

TEST_F(RegistryFileTest, AFailedWriteOrRenameLeavesTheOldFileWhole) {
  struct Case {
    const char* what;
    // Which write or rename is to fail, counted from 1; 0 means none.
    int write_fault, rename_fault;
  } cases[] = {{"first write", 1, 0}, {"third write", 3, 0}, {"first rename", 0, 1}, {"second rename", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_ + "/config");
    {
      // Also creates the key, so each SetDword in the loop below replaces the file once and not
      // twice. That is why the number of a write or rename matches i.
      auto reg = Open();
      ASSERT_EQ(SetDword(*reg, "Old", 7), ERROR_SUCCESS);
    }
    auto fs = std::make_shared<os::FaultFileSystem>();
    fs->fail_write_at = c.write_fault;
    fs->fail_rename_at = c.rename_fault;
    auto reg = Open(fs);
    for (uint32_t i = 1; i <= 3; ++i) {
      std::string before = ReadAll(path_);
      // For "second rename" this is true at i = 2 only; changes 1 and 3 must succeed, so a failure
      // does not block later ones.
      bool fails = static_cast<int>(i) == (c.write_fault ? c.write_fault : c.rename_fault);
      LONG result = SetDword(*reg, "New" + std::to_string(i), i);
      if (fails) {
        EXPECT_EQ(result, ERROR_WRITE_FAULT);
        EXPECT_EQ(ReadAll(path_), before);
        EXPECT_NE(reg->Problem().find(path_), std::string::npos) << reg->Problem();
        // The failed change must not linger in the cached content either.
        EXPECT_EQ(GetDword(*reg, "New" + std::to_string(i)), std::nullopt);
      } else {
        EXPECT_EQ(result, ERROR_SUCCESS);
      }
      EXPECT_EQ(TemporaryFiles(), 0);
    }
    // Reads from disk, without the cache of the Registry that met the failure.
    auto fresh = Open();
    EXPECT_EQ(GetDword(*fresh, "Old"), 7u);
    EXPECT_EQ(reg->OpenKeyCount(), 0);
  }
}

// Changes made together take the lock once and replace the file once;
// reads in between see them. When that one write fails, none of them is
// kept and the old file stays whole.
TEST_F(RegistryFileTest, ChangesMadeTogetherAreWrittenOnce) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the write fails" : "the write succeeds");
    std::filesystem::remove_all(dir_ + "/config");
    // The temporary Registry also creates the key, with the ordinary file system, so the rename
    // counted later belongs to the Together call.
    ASSERT_EQ(SetDword(*Open(), "Old", 7), ERROR_SUCCESS);
    const std::string before = ReadAll(path_);
    auto fs = std::make_shared<os::FaultFileSystem>();
    fs->fail_rename_at = fails ? 1 : 0;
    auto reg = Open(fs);
    LONG result = reg->Together([&] {
      // These succeed in the failing run as well, because nothing is written until the outer call
      // ends.
      for (uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(SetDword(*reg, "New" + std::to_string(i), i), ERROR_SUCCESS);
      EXPECT_EQ(reg->Together([&] { SetDword(*reg, "Inner", 4); }), ERROR_SUCCESS);  // joins, writes nothing yet
      EXPECT_EQ(GetDword(*reg, "New3"), 3u);
      EXPECT_EQ(fs->renames, 0);
    });
    // One rename is tried in both runs; the count includes the one that fails.
    EXPECT_EQ(fs->renames, 1);
    EXPECT_EQ(TemporaryFiles(), 0);
    auto fresh = Open();
    EXPECT_EQ(GetDword(*fresh, "Old"), 7u);
    if (fails) {
      EXPECT_EQ(result, ERROR_WRITE_FAULT);
      EXPECT_NE(reg->Problem().find(path_), std::string::npos) << reg->Problem();
      EXPECT_EQ(ReadAll(path_), before);
      // The pending content is dropped with the batch, so reads go back to what the file holds.
      EXPECT_EQ(GetDword(*reg, "New1"), std::nullopt);
    } else {
      EXPECT_EQ(result, ERROR_SUCCESS);
      EXPECT_EQ(GetDword(*fresh, "New1"), 1u);
      EXPECT_EQ(GetDword(*fresh, "Inner"), 4u);
    }
  }
}

// A user's own file: what they set by hand (mode, comments, a read-only
// file) stays, damage is refused at its line. Each write runs as a user
// without rights when the tests run as the super-user, who may write any
// file.
TEST_F(RegistryFileTest, TheUsersFileKeepsWhatTheUserSet) {
  const std::string head = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Test]\n";
  // As the file is written back: each key's parents have their line.
  const std::string parent =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\Test]\n";
  struct Case {
    const char* name;
    std::string text;
    unsigned mode;
    LONG result;
    std::string problem;  // "{}" stands for the file's path
    std::string written;  // empty: the file stays as it was
  } cases[] = {
      {"a read-only file", head + "\"Old\"=dword:00000001\n", 0444, ERROR_WRITE_FAULT,
       "cannot replace {}: the file is read-only", ""},
      {"hex data cut short at the end", head + "\"H\"=hex:01,02,\n", 0600, ERROR_BADDB,
       "{}:4: hex data ends with ',' and no continuation line (\\ missing or data cut short)", ""},
      {"hex data cut short before the next value", head + "\"H\"=hex:01,02,\n\"I\"=dword:00000001\n", 0600,
       ERROR_BADDB, "{}:4: hex data ends with ',' and no continuation line (\\ missing or data cut short)", ""},
      {"hex data continued after a comma", head + "\"H\"=hex:01,02,\\\n  03\n", 0644, ERROR_SUCCESS, "",
       parent + "\"H\"=hex:01,02,03\n\"New\"=dword:00000007\n\n"},
      {"comments where they stand",
       "Windows Registry Editor Version 5.00\n\n; written by hand\n\n; the tools\n[HKEY_CURRENT_USER\\Software\\Test]\n"
       "; how many\n\"Count\"=dword:00000002\n  ; the end of the tools  \n",
       0640, ERROR_SUCCESS, "",
       "Windows Registry Editor Version 5.00\n\n; written by hand\n\n[HKEY_CURRENT_USER\\Software]\n\n"
       "; the tools\n[HKEY_CURRENT_USER\\Software\\Test]\n; how many\n\"Count\"=dword:00000002\n\"New\"=dword:00000007\n  ; the end of the tools\n\n"},
  };
  // The folders are opened to everyone so that the child, perhaps running as another user, can
  // create the lock and temporary files. A refusal then comes from the registry file's own mode.
  std::filesystem::create_directories(dir_ + "/config");
  ::chmod(dir_.c_str(), 0777);
  ::chmod((dir_ + "/config").c_str(), 0777);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed first, since the last case's file may be read-only and could not be written over.
    std::filesystem::remove(path_);
    WriteAll(path_, c.text);
    ::chmod(path_.c_str(), c.mode);
    // The file has to belong to the user the child is about to become.
    if (::geteuid() == 0) ::chown(path_.c_str(), 65534, 65534);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    // The change runs in a child because a process that gives up the super-user's rights this way
    // cannot take them back for the next case.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first: after setuid the process may no longer change it. The exit codes 2
      // and 3 keep a failed setup apart from a failed check.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
      auto reg = Open();
      LONG result = SetDword(*reg, "New", 7);
      std::string report = std::to_string(result) + "\n" + reg->Problem();
      if (::write(pipe_fds[1], report.data(), report.size()) != static_cast<ssize_t>(report.size())) std::_Exit(3);
      // Leaves without running destructors or the test framework's own ending, so the child never
      // removes the folder the parent still uses.
      std::_Exit(0);
    }
    ::close(pipe_fds[1]);
    std::string report;
    char buf[512];
    // Reads until the pipe ends, which happens only because the parent has closed its own writing
    // end and the child's closes on exit.
    for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string problem = c.problem;
    if (size_t at = problem.find("{}"); at != std::string::npos) problem.replace(at, 2, path_);
    // The result code on the first line and the problem after it, as the child put them together.
    EXPECT_EQ(report, std::to_string(c.result) + "\n" + problem);
    EXPECT_EQ(ReadAll(path_), c.written.empty() ? c.text : c.written);
    struct stat st;
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // The mode has to survive the replacement: 0644 and 0640 stay, although a newly created
    // registry file gets 0600.
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(TemporaryFiles(), 0);
  }
}

TEST_F(RegistryFileTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kPerProcess = 1000;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    // Forked before any Registry is opened, so each child has its own cache and takes its own
    // locks.
    children[p] = ::fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      auto reg = Open();
      for (int i = 0; i < kPerProcess; ++i) {
        // Each child uses its own names, p0-0 to p0-999 and p1-0 to p1-999. A change written from
        // stale content would therefore drop some of the other child's values.
        if (SetDword(*reg, "p" + std::to_string(p) + "-" + std::to_string(i), static_cast<uint32_t>(i)) !=
            ERROR_SUCCESS) {
          std::_Exit(1);
        }
      }
      std::_Exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto reg = Open();
  int found = 0;
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kPerProcess; ++i) {
      // Adds 1 for each value that is there with the right number, so the sum reaches 2000 only if
      // none was lost.
      found += GetDword(*reg, "p" + std::to_string(p) + "-" + std::to_string(i)) == static_cast<uint32_t>(i);
    }
  }
  EXPECT_EQ(found, 2 * kPerProcess);
}

}  // namespace
}  // namespace winreg
