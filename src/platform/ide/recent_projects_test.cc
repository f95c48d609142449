/*
 * Drives one list through adding, removing and hand-edited registry values, with a limit of 3 so
 * that overflow shows quickly. The steps build on each other, so their order matters.
 */
#include "platform/ide/recent_projects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/com/text.h"
#include "platform/ide/test_util.h"
#include "platform/winreg/com_store.h"
#include "platform/winreg/registry.h"

namespace ide::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RecentProjectsTest, MostRecentFirstBoundedAndOneEntryPerRealFile) {
  TempDir dir;
  for (const char* name : {"a.vbp", "b.vbp", "c.vbg", "d.vbp"}) dir.Write(name, "Name=\"X\"\r\n");
  // The link points back to its own folder, which gives every file a second path.
  fs::create_directory_symlink(dir.path(), dir.path() / "link");
  winreg::Registry registry;
  winreg::ComStore store(registry);
  RecentProjects recent(store, 3);
  EXPECT_THAT(recent.List(), IsEmpty());

  const fs::path d = dir.path();
  recent.Add(d / "a.vbp");
  recent.Add(d / "b.vbp");
  recent.Add(d / "link" / "." / "a.vbp");  // the same file as a.vbp
  EXPECT_THAT(recent.List(), ElementsAre(d / "a.vbp", d / "b.vbp"));
  recent.Add(d / "c.vbg");
  recent.Add(d / "d.vbp");
  // Before this add the list was c, a, b. Putting d first makes four, so b, the oldest, falls out.
  EXPECT_THAT(recent.List(), ElementsAre(d / "d.vbp", d / "c.vbg", d / "a.vbp"));

  // Kept in the registry under the IDE's key, for the next session.
  EXPECT_EQ(store.GetString(com::RegistryRoot::kCurrentUser, std::u16string(kRecentFilesKey), u"1"),
            com::FromUtf8((d / "d.vbp").string()));
  // A second object over the same store gives the same list, so nothing depends on state held in
  // the first.
  EXPECT_THAT(RecentProjects(store, 3).List(), ElementsAre(d / "d.vbp", d / "c.vbg", d / "a.vbp"));

  recent.Remove(d / "link" / "c.vbg");
  EXPECT_THAT(recent.List(), ElementsAre(d / "d.vbp", d / "a.vbp"));
  // Two entries remain, so the third slot must be blanked or the old a.vbp would be listed again.
  EXPECT_EQ(store.GetString(com::RegistryRoot::kCurrentUser, std::u16string(kRecentFilesKey), u"3"), u"");

  // Values written by hand: repeats and blanks are skipped.
  store.SetString(com::RegistryRoot::kCurrentUser, std::u16string(kRecentFilesKey), u"2", u"");
  store.SetString(com::RegistryRoot::kCurrentUser, std::u16string(kRecentFilesKey), u"3",
                  com::FromUtf8((d / "link" / "d.vbp").string()));
  // Slot 2 is blank and slot 3 reaches d.vbp through the link, which leaves only slot 1.
  EXPECT_THAT(recent.List(), ElementsAre(d / "d.vbp"));
}

}  // namespace
}  // namespace ide::testing
