#include "platform/ide/disk.h"

#include <gtest/gtest.h>

#include "platform/com/text.h"
#include "platform/ide/test_util.h"

namespace ide {
namespace {

// A path as a project file writes it is the file as written when that
// exists, else each part is looked up without regard to case; "." and
// ".." are taken as written, and parts that match nothing stay as written.
TEST(DiskTest, ProjectPathsFindTheirFiles) {
  testing::TempDir dir;
  dir.Write("sub/a.bas", "");
  dir.Write("b.bas", "");
  dir.Write("Twin.bas", "");
  dir.Write("twin.bas", "");
  const std::filesystem::path base = dir.path() / "sub";
  struct Case {
    const char* written;
    std::string expected;  // below the folder
  } cases[] = {
      {"a.bas", "sub/a.bas"},
      {"..\\b.bas", "b.bas"},
      {"..\\SUB\\A.BAS", "sub/a.bas"},
      {"..\\SUB\\..\\B.bas", "b.bas"},
      {"..\\Twin.bas", "Twin.bas"},  // as written, though another spelling exists
      {"..\\twin.bas", "twin.bas"},
      {".\\a.bas", "sub/a.bas"},
      {"a.bas\\..\\..\\b.bas", "b.bas"},  // through a file: no such path, read as written
      {"..\\Gone\\C.bas", "Gone/C.bas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(ResolveProjectPath(base, com::FromUtf8(c.written)), dir.path() / c.expected);
  }
  EXPECT_EQ(ResolveProjectPath(base, u""), base);
  std::u16string absolute = com::FromUtf8((dir.path() / "SUB" / "a.BAS").string());
  EXPECT_EQ(ResolveProjectPath("/nowhere", absolute), dir.path() / "sub/a.bas");
}

}  // namespace
}  // namespace ide
