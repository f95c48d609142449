/*
 * Opens project groups through the IDE from real files in a temporary folder and checks what
 * callers can see: the project list, events, collected problems and the bytes saved back. SetUp
 * writes the Inventory project, two small projects and the group that ties them together before a
 * test body runs. The tests then call Open on a group and compare the outcome with the lines of
 * that group file, so the order and spelling of those lines matter.
 */
#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/ide/ide_fixture.h"

namespace ide {
namespace {

using namespace ide::testing;

class GroupTest : public IdeTest {
 protected:
  void SetUp() override {
    WriteInventory(dir_);
    dir_.Write("tools/Tools.vbp", "Type=Exe\nModule=modTools; modTools.bas\nName=\"Tools\"\n");
    dir_.Write("tools/modTools.bas", "Attribute VB_Name = \"modTools\"\n");
    dir_.Write("Setup/Setup.vbp", Crlf("Type=Exe\nForm=..\\forms\\frmmain.frm\nName=\"Setup\"\n"));
    dir_.Write("All.vbg", kGroup);
  }
  // The last entry spells its path SETUP\setup.vbp although SetUp writes Setup/Setup.vbp, so
  // opening it without a problem requires a lookup that ignores case.
  const std::string kGroup = Crlf("VBGROUP 5.0\nProject=tools\\Tools.vbp\nStartupProject=Inventory.vbp\nProject=SETUP\\setup.vbp\n");
};

TEST_F(GroupTest, OpensThreeProjectsInOrder) {
  std::vector<std::u16string> added;
  ide_->project_events()->ItemAdded.Connect([&](auto p) { added.push_back(p->Name()); });
  ide_->Open(dir_.path() / "All.vbg");
  EXPECT_TRUE(ide_->problems().empty());
  // Projects arrive in line order; the StartupProject key does not move Inventory to the front.
  // Tools, added first, becomes the active project.
  EXPECT_EQ(added, (std::vector<std::u16string>{u"Tools", u"Inventory", u"Setup"}));
  auto projects = ide_->VBProjects();
  ASSERT_EQ(projects->Count(), 3);
  EXPECT_EQ(projects->StartProject()->Name(), u"Inventory");
  EXPECT_EQ(ide_->ActiveVBProject()->Name(), u"Tools");
  EXPECT_EQ(projects->Item(u"setup")->VBComponents()->Item(1)->Name(), u"frmMain");
  try {
    projects->Item(u"Missing");
    FAIL();
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 9);
  }
}

TEST_F(GroupTest, StartProjectIsKeptInTheGroupFile) {
  ide_->Open(dir_.path() / "All.vbg");
  auto projects = ide_->VBProjects();
  projects->StartProject(projects->Item(u"Setup"));
  EXPECT_EQ(projects->StartProject()->Name(), u"Setup");
  ide_->SaveAll();
  // The two keys swap, while the order of the lines and the spelling SETUP\setup.vbp stay as they
  // were.
  EXPECT_EQ(dir_.Read("All.vbg"), Crlf("VBGROUP 5.0\nProject=tools\\Tools.vbp\nProject=Inventory.vbp\nStartupProject=SETUP\\setup.vbp\n"));
  EXPECT_EQ(dir_.Read("Inventory.vbp"), kProject);
}

TEST_F(GroupTest, ProblemsNameTheGroupLine) {
  dir_.Write("All.vbg", "VBGROUP 5.0\r\nProject=gone\\Gone.vbp\r\nProject=tools\\Tools.vbp\r\n");
  ide_->Open(dir_.path() / "All.vbg");
  ASSERT_EQ(ide_->problems().size(), 1u);
  // rfind with position 0 finds a match at the start or not at all, so this is a "begins with"
  // test. The missing project stands on the second line, hence ":2: ".
  EXPECT_EQ(ide_->problems()[0].rfind((dir_.path() / "All.vbg").string() + ":2: ", 0), 0u) << ide_->problems()[0];
  EXPECT_EQ(ide_->VBProjects()->Count(), 1);

  dir_.Write("Bad.vbg", "Project=x.vbp\r\n");
  try {
    ide_->Open(dir_.path() / "Bad.vbg");
    FAIL();
  } catch (const com::Error& e) {
    EXPECT_NE(Utf8(e.description()).find("Bad.vbg: not a project group"), std::string::npos);
  }
  EXPECT_EQ(ide_->VBProjects()->Count(), 1);  // a refused group closes nothing
  try {
    ide_->OpenProject(dir_.path() / "tools/../tools/Tools.vbp");
    FAIL() << "opened twice";
  } catch (const com::Error& e) {
    EXPECT_NE(Utf8(e.description()).find("already open"), std::string::npos);
  }
  EXPECT_EQ(ide_->VBProjects()->Count(), 1);

  // A group that names one project file twice, by two paths, opens it once.
  dir_.Write("Twice.vbg", "VBGROUP 5.0\r\nProject=tools\\Tools.vbp\r\nProject=setup\\..\\TOOLS\\tools.vbp\r\n");
  ide_->Open(dir_.path() / "Twice.vbg");
  EXPECT_EQ(ide_->VBProjects()->Count(), 1);
  // Opening a group does not clear problems(), so the entry from All.vbg is still at index 0 and
  // the new one is at index 1.
  ASSERT_EQ(ide_->problems().size(), 2u);
  EXPECT_EQ(ide_->problems()[1].rfind((dir_.path() / "Twice.vbg").string() + ":3: ", 0), 0u) << ide_->problems()[1];
  EXPECT_NE(ide_->problems()[1].find("already open"), std::string::npos) << ide_->problems()[1];
}

TEST_F(GroupTest, ActivatingAProjectRaisesItemActivated) {
  ide_->Open(dir_.path() / "All.vbg");
  std::vector<std::u16string> activated;
  ide_->project_events()->ItemActivated.Connect([&](auto p) { activated.push_back(p->Name()); });
  auto setup = ide_->VBProjects()->Item(u"Setup");
  ide_->ActiveVBProject(setup);
  // Activating the project that is already active raises no second event.
  ide_->ActiveVBProject(setup);
  EXPECT_EQ(activated, std::vector<std::u16string>{u"Setup"});
  EXPECT_EQ(ide_->ActiveVBProject(), setup);
}

}  // namespace
}  // namespace ide
