/*
 * Drives the built-in commands through the same interfaces an add-in would use: find a control by
 * caption, run it, then look at the project, the events raised and the files on disk. The fixture
 * supplies a fresh IDE and a temporary directory, and most tests open its Inventory project first.
 * Later tests cover code panes, Click events that cancel a command, reloading and removing a
 * project.
 */
#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/ide/ide_fixture.h"

namespace ide {
namespace {

using namespace ide::testing;

// Item throws com::Error for a missing menu or entry, which the EXPECT_THROW checks below rely on.
std::shared_ptr<vbide::CommandBarControl> MenuItem(vbide::VBE& vbe, const std::u16string& menu,
                                                   const std::u16string& item) {
  return vbe.CommandBars()->Item(u"Menu Bar")->Controls()->Item(menu)->Controls()->Item(item);
}

TEST_F(IdeTest, MenusAndToolbarAsTheIdeHasThem) {
  // Found without the '&', but the caption comes back with it.
  EXPECT_EQ(MenuItem(*ide_, u"File", u"Save Project")->Caption(), u"Sa&ve Project");
  for (const char16_t* item : {u"Add Form", u"Add MDI Form", u"Add Module", u"Add Class Module", u"Add User Control",
                               u"Add Property Page", u"Add User Document"}) {
    EXPECT_NO_THROW(MenuItem(*ide_, u"Project", item)) << Utf8(item);
  }
  EXPECT_NO_THROW(MenuItem(*ide_, u"View", u"Code"));
  EXPECT_NO_THROW(MenuItem(*ide_, u"View", u"Object"));
  EXPECT_GE(ide_->CommandBars()->Item(u"Standard")->Controls()->Count(), 16);
  EXPECT_THROW(ide_->CommandBars()->Item(u"No Such Bar"), com::Error);
  EXPECT_THROW(MenuItem(*ide_, u"Project", u"Add Nothing"), com::Error);
  // The Add-Ins bar and the menu bar's Add-Ins menu are one list.
  auto entry = ide_->CommandBars()->Item(u"Add-Ins")->Controls()->Add(vbide::msoControlButton);
  entry->Caption(u"Fernwick");
  // Compares pointers: the very same control is seen from both sides.
  EXPECT_EQ(MenuItem(*ide_, u"Add-Ins", u"Fernwick"), entry);
  entry->Delete();
  EXPECT_THROW(MenuItem(*ide_, u"Add-Ins", u"Fernwick"), com::Error);
  // The test still holds the deleted control, so the call reaches it and is refused.
  EXPECT_THROW(entry->Execute(), com::Error);
}

TEST_F(IdeTest, AddCommandsAddTheNextFreeNameAndSaveIt) {
  auto project = OpenInventory();
  // Takes the name Form1 on disk although no component of the project has it.
  dir_.Write("Form1.frm", "on disk, not in the project\r\n");
  std::vector<std::u16string> added;
  // The handler writes to a local by reference, so `added` must stay in scope while commands run.
  project->events()->ItemAdded.Connect([&](auto c) { added.push_back(c->Name()); });
  MenuItem(*ide_, u"Project", u"Add Form")->accDoDefaultAction();
  MenuItem(*ide_, u"Project", u"Add Form")->accDoDefaultAction();
  MenuItem(*ide_, u"Project", u"Add Class Module")->accDoDefaultAction();
  // Form1 is skipped because its file exists. Classes are numbered apart from forms and start at
  // 1.
  EXPECT_EQ(added, (std::vector<std::u16string>{u"Form2", u"Form3", u"Class1"}));
  auto form = project->VBComponents()->Item(u"Form2");
  EXPECT_EQ(form->Type(), vbide::vbext_ct_VBForm);
  EXPECT_TRUE(form->IsDirty());
  // Adding a component leaves the disk alone until the project is saved.
  EXPECT_FALSE(dir_.Exists("Form2.frm"));

  MenuItem(*ide_, u"File", u"Save Project")->Execute();
  EXPECT_FALSE(project->IsDirty());
  EXPECT_TRUE(dir_.Exists("Form2.frm"));
  // Saving must not touch a file that merely has a similar name.
  EXPECT_EQ(dir_.Read("Form1.frm"), "on disk, not in the project\r\n");
  std::string vbp = dir_.Read("Inventory.vbp");
  // New entries follow the existing lines in the order they were added. A form is listed by file,
  // a class by name and file.
  EXPECT_NE(vbp.find("ResFile32=\"App.res\"\r\nForm=Form2.frm\r\nForm=Form3.frm\r\nClass=Class1; Class1.cls\r\n"),
            std::string::npos);

  // Closes everything first, so what follows is read back from the saved files.
  ide_->CloseAll();
  auto reopened = ide_->OpenProject(dir_.path() / "Inventory.vbp");
  EXPECT_TRUE(reopened->problems().empty());
  auto class1 = reopened->VBComponents()->Item(u"Class1");
  EXPECT_EQ(class1->Type(), vbide::vbext_ct_ClassModule);
  // An added class has no code, and the trip through the disk brings none in.
  EXPECT_EQ(class1->CodeModule()->CountOfLines(), 0);
}

TEST_F(IdeTest, AddCommandsFollowTheProjectsRules) {
  // Type Exe is neither OleExe nor OleDll, so user documents are ruled out.
  dir_.Write("Plain.vbp", "Type=Exe\r\nName=\"Plain\"\r\n");
  auto plain = ide_->OpenProject(dir_.path() / "Plain.vbp");
  // Fetched once and used for both projects: the rules ask for the active project each time.
  auto mdi = MenuItem(*ide_, u"Project", u"Add MDI Form");
  auto document = MenuItem(*ide_, u"Project", u"Add User Document");
  EXPECT_TRUE(mdi->Enabled());
  EXPECT_FALSE(document->Enabled());  // user documents need an ActiveX project
  // Running a disabled command is no error; it just adds nothing.
  document->accDoDefaultAction();
  EXPECT_EQ(plain->VBComponents()->Count(), 0);
  mdi->accDoDefaultAction();
  EXPECT_EQ(plain->VBComponents()->Item(1)->Type(), vbide::vbext_ct_VBMDIForm);
  EXPECT_FALSE(mdi->Enabled());  // one MDI form per project
  // Goes through Execute, which asks the rule again and stops, so the count stays at 1.
  mdi->accDoDefaultAction();
  EXPECT_EQ(plain->VBComponents()->Count(), 1);

  auto inventory = OpenInventory();  // OleDll, already has an MDI form
  ide_->ActiveVBProject(inventory);
  EXPECT_TRUE(document->Enabled());
  EXPECT_FALSE(mdi->Enabled());
  // Removing the only MDI form has to bring the command back.
  plain->VBComponents()->Remove(plain->VBComponents()->Item(1));
  ide_->ActiveVBProject(plain);
  EXPECT_TRUE(mdi->Enabled());
}

TEST_F(IdeTest, ViewCommandsFollowTheSelectedComponent) {
  auto project = OpenInventory();
  auto code = MenuItem(*ide_, u"View", u"Code");
  auto object = MenuItem(*ide_, u"View", u"Object");
  // Nothing is selected yet, so both view commands are off.
  EXPECT_FALSE(code->Enabled());
  EXPECT_FALSE(object->Enabled());
  std::vector<std::u16string> selected;
  project->events()->ItemSelected.Connect([&](auto c) { selected.push_back(c->Name()); });

  // components() is a plain vector counted from 0, unlike VBComponents()->Item.
  auto module = project->components()[2];
  ide_->SelectComponent(module);
  EXPECT_TRUE(code->Enabled());
  // A standard module has code but no designer.
  EXPECT_FALSE(object->Enabled());
  code->Execute();
  EXPECT_EQ(ide_->ActiveCodePane()->CodeModule()->Name(), u"modMain");

  auto form = project->components()[0];
  ide_->SelectComponent(form);
  EXPECT_TRUE(object->Enabled());
  object->Execute();
  EXPECT_EQ(ide_->active_designer(), form);
  EXPECT_EQ(ide_->ActiveCodePane()->CodeModule()->Name(), u"modMain");  // the designer is not a code pane

  ide_->SelectComponent(project->components()[8]);  // a related document
  EXPECT_FALSE(code->Enabled());
  EXPECT_FALSE(object->Enabled());
  // The related document raises ItemSelected too, with an empty name.
  EXPECT_EQ(selected, (std::vector<std::u16string>{u"modMain", u"frmMain", u""}));
}

TEST_F(IdeTest, CodePaneShowAndSelection) {
  auto project = OpenInventory();
  EXPECT_EQ(ide_->ActiveCodePane(), nullptr);
  auto form = project->VBComponents()->Item(u"frmMain");
  std::vector<std::u16string> activated;
  project->events()->ItemActivated.Connect([&](auto c) { activated.push_back(c->Name()); });
  form->CodeModule()->CodePane()->Show();
  auto pane = ide_->ActiveCodePane();
  ASSERT_NE(pane, nullptr);
  // The pane is made once per module, so the pointers can be compared.
  EXPECT_EQ(pane, form->CodeModule()->CodePane());
  EXPECT_EQ(pane->CodeModule(), form->CodeModule());
  pane->SetSelection(4, 1, 4, 1);
  EXPECT_EQ(std::static_pointer_cast<CodePane>(pane)->selection(), (Selection{4, 1, 4, 1}));
  // Lines count from 1, so 0 is refused.
  EXPECT_THROW(pane->SetSelection(0, 1, 1, 1), com::Error);
  EXPECT_THROW(pane->SetSelection(6, 1, 6, 1), com::Error);  // the code has 5 lines
  // Neither refused call has changed the selection set before.
  EXPECT_EQ(std::static_pointer_cast<CodePane>(pane)->selection(), (Selection{4, 1, 4, 1}));

  // Activate shows a module's code and a form's designer.
  auto module = project->VBComponents()->Item(u"modMain");
  module->Activate();
  EXPECT_EQ(ide_->ActiveCodePane(), module->CodeModule()->CodePane());
  form->Activate();
  EXPECT_EQ(ide_->active_designer(), form);
  // Show was called after the handler was connected but is not in the list: ItemActivated comes
  // from Activate.
  EXPECT_EQ(activated, (std::vector<std::u16string>{u"modMain", u"frmMain"}));

  // A removed component's pane is no longer active.
  project->VBComponents()->Remove(module);
  EXPECT_EQ(ide_->ActiveCodePane(), nullptr);
  // `module` keeps the object alive, yet its members throw once it has left the project.
  EXPECT_THROW(module->Name(), com::Error);
}

TEST_F(IdeTest, CommandBarClickCanCancelTheDefault) {
  auto project = OpenInventory();
  auto add_form = MenuItem(*ide_, u"Project", u"Add Form");
  auto events = ide_->Events()->CommandBarEvents(add_form);
  // Captured by reference, so one handler can cancel the first click and let the second through.
  bool cancel = true;
  int clicks = 0;
  events->Click.Connect([&](std::shared_ptr<vbide::CommandBarControl> control, bool& handled, bool& cancel_default) {
    ++clicks;
    EXPECT_EQ(control, add_form);
    // Holds on the second click as well, though the first set it to true: Execute starts each
    // click with fresh flags.
    EXPECT_FALSE(handled);
    handled = true;
    cancel_default = cancel;
  });
  const int32_t before = project->VBComponents()->Count();
  add_form->Execute();
  // The handler ran but the form was not added.
  EXPECT_EQ(project->VBComponents()->Count(), before);
  cancel = false;
  add_form->Execute();
  EXPECT_EQ(project->VBComponents()->Count(), before + 1);
  EXPECT_EQ(clicks, 2);

  // An add-in's own button only raises its event.
  auto button = ide_->CommandBars()->Item(u"Standard")->Controls()->Add(vbide::msoControlButton, 16);
  // Before is 16, so the new button takes index 16 and the later ones move up by one.
  EXPECT_EQ(ide_->CommandBars()->Item(u"Standard")->Controls()->Item(16), button);
  bool flags[2] = {false, false};
  ide_->Events()->CommandBarEvents(button)->Click.Connect([&](auto, bool& handled, bool& cancel_default) {
    // Cancelling is harmless here, as the button has no action to stop.
    handled = cancel_default = true;
    flags[0] = true;
  });
  button->Execute();
  EXPECT_TRUE(flags[0]);
  // Far beyond Count() + 1, the last position Add accepts.
  EXPECT_THROW(ide_->CommandBars()->Item(u"Standard")->Controls()->Add(vbide::msoControlButton, 99), com::Error);
}

}  // namespace
}  // namespace ide

namespace ide {
namespace {

using namespace ide::testing;

TEST_F(IdeTest, ReloadDropsUnsavedChangesAndRaisesItemReloaded) {
  auto project = OpenInventory();
  auto module = project->VBComponents()->Item(u"modMain");
  // An unsaved change, which the reload has to throw away.
  module->WriteProperty(u"FW-TypeName", u"Tools");
  dir_.Write("modMain.bas", "Attribute VB_Name = \"modMain\"\nSub Changed()\nEnd Sub\n");
  std::vector<std::u16string> reloaded;
  project->events()->ItemReloaded.Connect([&](std::shared_ptr<vbide::VBComponent> c) {
    // Reads the code inside the handler, which shows that the new text is in place before the
    // event is raised.
    reloaded.push_back(c->CodeModule()->Lines(1, 1));
  });
  std::static_pointer_cast<Component>(module)->Reload();
  EXPECT_EQ(reloaded, std::vector<std::u16string>{u"Sub Changed()"});
  EXPECT_FALSE(module->IsDirty());
  // The property was not in the file on disk, so after the reload reading it fails.
  EXPECT_THROW(module->ReadProperty(u"FW-TypeName"), com::Error);
}

TEST_F(IdeTest, RemoveProjectCommand) {
  auto project = OpenInventory();
  std::vector<std::u16string> removed;
  // The handler asks for the name, so the project must still answer while ItemRemoved is raised.
  ide_->project_events()->ItemRemoved.Connect([&](auto p) { removed.push_back(p->Name()); });
  MenuItem(*ide_, u"File", u"Remove Project")->Execute();
  EXPECT_EQ(removed, std::vector<std::u16string>{u"Inventory"});
  EXPECT_EQ(ide_->VBProjects()->Count(), 0);
  EXPECT_EQ(ide_->ActiveVBProject(), nullptr);
  // With no active project left the rule turns the command off.
  EXPECT_FALSE(MenuItem(*ide_, u"File", u"Remove Project")->Enabled());
}

}  // namespace
}  // namespace ide
