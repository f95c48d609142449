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
  PathLookup lookup(base);  // the same answers, to the letter
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(ResolveProjectPath(base, com::FromUtf8(c.written)), dir.path() / c.expected);
    EXPECT_EQ(lookup.Resolve(com::FromUtf8(c.written)).native(),
              ResolveProjectPath(base, com::FromUtf8(c.written)).native());
  }
  EXPECT_EQ(ResolveProjectPath(base, u""), base);
  std::u16string absolute = com::FromUtf8((dir.path() / "SUB" / "a.BAS").string());
  EXPECT_EQ(ResolveProjectPath("/nowhere", absolute), dir.path() / "sub/a.bas");
}

// The listing answers for a path that exists as written; anything else is
// ResolveProjectPath's own look, so both give the same.
TEST(DiskTest, PathLookupResolvesAsEachPathAlone) {
  testing::TempDir dir;
  dir.Write("a.bas", "");
  dir.Write("Twin.bas", "");
  dir.Write("twin.bas", "");
  dir.Write("Forms/f.frm", "");
  std::filesystem::create_symlink(dir.path() / "gone.bas", dir.path() / "Link.bas");
  for (const std::filesystem::path& base : {dir.path(), dir.path() / "Forms", std::filesystem::path("/")}) {
    PathLookup lookup(base);
    for (const char* written : {"a.bas", "A.BAS", "Twin.bas", "twin.bas", "TWIN.BAS", "Forms\\f.frm",
                                "forms\\F.FRM", "Forms", "Forms\\", "link.bas", "Link.bas", "Gone\\x.bas",
                                "..\\a.bas", "a.bas\\x", ""}) {
      SCOPED_TRACE(base.string() + " " + written);
      for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(lookup.Resolve(com::FromUtf8(written)).native(), ResolveProjectPath(base, com::FromUtf8(written)).native());
      }
    }
  }
}

// A listing read ahead is the one the lookup would read: sorted files and
// folders without links; given to the lookup, it answers alike.
TEST(DiskTest, AFolderListedAheadResolvesAlike) {
  testing::TempDir dir;
  dir.Write("b.bas", "");
  dir.Write("A.frm", "");
  dir.Write("Forms/f.frm", "");
  std::filesystem::create_symlink(dir.path() / "b.bas", dir.path() / "Link.bas");
  EXPECT_EQ(PathLookup::ListFolder(dir.path().string()), (PathLookup::Listing{".", "..", "A.frm", "Forms", "b.bas"}));
  EXPECT_TRUE(PathLookup::ListFolder((dir.path() / "gone").string()).empty());
  PathLookup ahead(dir.path());
  ahead.Provide(dir.path().string(), PathLookup::ListFolder(dir.path().string()));
  for (const char* written : {"b.bas", "B.BAS", "a.frm", "Forms\\f.frm", "Link.bas", "gone.bas"}) {
    SCOPED_TRACE(written);
    EXPECT_EQ(ahead.Resolve(com::FromUtf8(written)).native(), ResolveProjectPath(dir.path(), com::FromUtf8(written)).native());
  }
}

}  // namespace
}  // namespace ide
