/*
 * Renames components and projects and checks the events raised, the names refused and the lines
 * changed on disk. Handlers record into a log or counter, which shows both that an event came and
 * when. Files are compared only after a save, which writes the new names out.
 */
#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/ide/ide_fixture.h"

namespace ide {
namespace {

using namespace ide::testing;

TEST_F(IdeTest, ComponentRenameRaisesItemRenamedBeforeTheLetReturns) {
  auto project = OpenInventory();
  auto module = project->VBComponents()->Item(u"modMain");
  std::vector<std::string> log;
  project->events()->ItemRenamed.Connect([&](std::shared_ptr<vbide::VBComponent> c, std::u16string old) {
    log.push_back(Utf8(old) + "->" + Utf8(c->Name()));
    // A handler that calls back in sees the new name everywhere.
    EXPECT_EQ(c->Collection()->Item(c->Name()), c);
    EXPECT_EQ(c->CodeModule()->Name(), c->Name());
  });
  module->Name(u"modStart");
  log.push_back("returned");
  // The event's entry stands before "returned", so handlers run inside the setter and not at some
  // later time.
  EXPECT_EQ(log, (std::vector<std::string>{"modMain->modStart", "returned"}));
  EXPECT_TRUE(module->IsDirty());

  auto form = project->VBComponents()->Item(u"frmMain");
  form->Name(u"frmStart");
  EXPECT_EQ(log.back(), "frmMain->frmStart");
  ide_->SaveAll();
  // The name inside the file changes, but the file is still called modMain.bas.
  EXPECT_NE(dir_.Read("modMain.bas").find("Attribute VB_Name = \"modStart\"\nOption"), std::string::npos);
  std::string form_bytes = dir_.Read("forms/FRMMAIN.FRM");
  // The blank before the line end belongs to the form's original line and must survive the rename.
  EXPECT_NE(form_bytes.find("Begin VB.Form frmStart \r\n"), std::string::npos);
  EXPECT_NE(form_bytes.find("Attribute VB_Name = \"frmStart\"\r\n"), std::string::npos);
  EXPECT_NE(form_bytes.find("Attribute cmdOk_Click.VB_Description = \"Closes\"\r\n"), std::string::npos);
  std::string vbp = dir_.Read("Inventory.vbp");
  EXPECT_NE(vbp.find("Module=modStart; modMain.bas\r\n"), std::string::npos);
  EXPECT_NE(vbp.find("Form=Forms\\frmMain.frm\r\n"), std::string::npos);  // a form's entry names only its file
}

TEST_F(IdeTest, RefusedNamesChangeNothing) {
  auto project = OpenInventory();
  auto module = project->VBComponents()->Item(u"modMain");
  int renamed = 0;
  project->events()->ItemRenamed.Connect([&](auto, auto) { ++renamed; });
  struct Case {
    std::u16string name;
    std::string why;
  };
  // Each case pairs a name with a part of the message expected for it. The last two differ from
  // existing names only in case, so clashes must be found without regard to case.
  const Case cases[] = {
      {u"", "empty"},
      {u"1st", "must begin with a letter"},
      {u"_x", "must begin with a letter"},
      {u"has space", "only letters, digits"},
      {u"a~b", "only letters, digits"},
      {u"caf\u00e9", "only letters, digits"},
      {std::u16string(41, u'a'), "at most 40"},
      {u"Select", "reserved word"},
      {u"CLSORDER", "already the name of a component"},
      {u"inventory", "the name of the project"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    try {
      module->Name(c.name);
      // Records the failure without leaving the loop, so the remaining names are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.number(), 380);
      EXPECT_NE(Utf8(e.description()).find(c.why), std::string::npos) << Utf8(e.description());
    }
  }
  // The checks after the loop show that refusal comes before any effect: no event, the old name
  // kept and nothing marked as changed.
  EXPECT_EQ(renamed, 0);
  EXPECT_EQ(module->Name(), u"modMain");
  EXPECT_FALSE(module->IsDirty());
  module->Name(std::u16string(40, u'a'));  // exactly 40 is allowed
  // Digits and underscores are accepted after the first letter.
  module->Name(u"MODMAIN2_x");
  EXPECT_EQ(renamed, 2);
}

TEST_F(IdeTest, ProjectRenameChecksOtherProjects) {
  auto project = OpenInventory();
  dir_.Write("second/Tools.vbp", "Type=Exe\r\nName=\"Tools\"\r\n");
  auto tools = ide_->OpenProject(dir_.path() / "second/Tools.vbp");
  std::vector<std::string> log;
  // This listens to the IDE's own project events, and the project must already be found under its
  // new name when the handler runs.
  ide_->project_events()->ItemRenamed.Connect([&](std::shared_ptr<vbide::VBProject> p, std::u16string old) {
    log.push_back(Utf8(old) + "->" + Utf8(p->Name()));
    EXPECT_EQ(ide_->VBProjects()->Item(p->Name()), p);
  });
  // Inventory is open as well, so its name is taken even in capitals.
  EXPECT_THROW(tools->Name(u"INVENTORY"), com::Error);
  EXPECT_THROW(tools->Name(u"Tools!"), com::Error);
  tools->Name(u"Utilities");
  EXPECT_EQ(log, std::vector<std::string>{"Tools->Utilities"});
  tools->Save();
  EXPECT_EQ(dir_.Read("second/Tools.vbp"), "Type=Exe\r\nName=\"Utilities\"\r\n");
  (void)project;
}

}  // namespace
}  // namespace ide
