// The add-in in our IDE: registered, loaded at start-up or later, its menu
// entry and toolbar button, the window's visibility across runs, unloading.
#include "addin/host/d_visual_basic.h"

#include <gtest/gtest.h>

#include "addin/host/host_fixture.h"
#include "platform/com/error.h"

namespace host::testing {
namespace {

class ConnectionTest : public HostTest {};

TEST_F(ConnectionTest, RegistrationEntersTheClassesAndTheAddInList) {
  const auto hkcu = com::RegistryRoot::kCurrentUser;
  const std::u16string key = std::u16string(kIdeAddInsKey) + u"\\Quillbeck.dVisualBasic";
  EXPECT_EQ(store.GetString(hkcu, key, u"FriendlyName"), u"Fernwick");
  EXPECT_EQ(store.GetString(hkcu, key, u"Description"), std::u16string(kAddInDescription));
  EXPECT_EQ(store.GetDword(hkcu, key, u"LoadBehavior"), kInitialLoadBehavior);
  EXPECT_TRUE(classes.CreateObject(u"Quillbeck.docAddIn"));
  // The members in slot order, as the type library lists them.
  std::vector<std::string> members;
  for (const com::Member& m : server->types().Find(u"dVisualBasic")->members()) members.push_back(com::ToUtf8(m.name));
  EXPECT_EQ(members, (std::vector<std::string>{"FormDisplayed", "FormDisplayed", "VBInstance", "VBInstance",
                                               "mdocAddIn", "mdocAddIn", "MenuHandler2", "MenuHandler2", "MenuHandler",
                                               "MenuHandler", "Hide", "Show", "AddToAddInCommandBar"}));
  for (const char16_t* name : {u"IProjectInterface", u"IComponentInterface"}) {
    SCOPED_TRACE(com::ToUtf8(name));
    EXPECT_TRUE(server->types().Find(name));
  }
  UnregisterAddIn(*server, store);
  EXPECT_FALSE(store.KeyExists(hkcu, key));
  EXPECT_THROW(classes.CreateObject(u"Quillbeck.docAddIn"), com::Error);
}

// Started with the IDE: connected in mode 1, then OnStartupComplete; the
// window shows only when it was visible when the IDE last closed.
TEST_F(ConnectionTest, StartupShowsTheWindowOnlyWhenItWasLeftOpen) {
  for (bool display_form : {true, false}) {
    SCOPED_TRACE(display_form);
    settings->SetDisplayForm(display_form);
    ide_ = ide::Ide::Create(classes);
    OpenShop();
    ide_->Startup();
    ASSERT_TRUE(connect());
    EXPECT_EQ(window()->Visible(), display_form);
    EXPECT_EQ(window()->guid(), kToolWindowGuid);
    EXPECT_EQ(window()->Caption(), u"Fernwick");
    EXPECT_EQ(CountOurs(u"Add-Ins"), 1);
    EXPECT_EQ(CountOurs(u"Standard"), 1);
    EXPECT_EQ(settings->GetDisplayForm(), display_form);
    if (display_form) {
      EXPECT_EQ(Tree(), "Shop\n  Forms\n    frmMain\n      Code List\n  Modules\n    modMain\n      Code List\n");
    }
    ide_->Shutdown();
  }
}

TEST_F(ConnectionTest, ToolbarButtonIsMadeAsTheAddInAsks) {
  ide_->Startup();
  auto button = connect()->toolbar_button();
  ASSERT_TRUE(button);
  EXPECT_EQ(ide_->CommandBars()->Item(u"Standard")->Controls()->Item(16), button);
  EXPECT_EQ(button->Style(), vbide::msoButtonAutomatic);
  EXPECT_EQ(button->FaceId(), 2557);
  EXPECT_EQ(button->OnAction(), u"oButton_Click");
  EXPECT_EQ(button->Tag(), u"Fernwick");
  EXPECT_EQ(button->ToolTipText(), u"Fernwick");
  EXPECT_TRUE(button->Visible());
}

TEST_F(ConnectionTest, LoadedLaterAddsTheButtonAndShowsAtOnce) {
  SetLoadBehavior(0);
  settings->SetDisplayForm(false);
  OpenShop();
  ide_->Startup();
  EXPECT_FALSE(connect());
  entry()->Connect(true);  // mode 0
  ASSERT_TRUE(connect());
  EXPECT_TRUE(window()->Visible());
  EXPECT_EQ(CountOurs(u"Standard"), 1);
  EXPECT_TRUE(settings->GetDisplayForm());
  EXPECT_NE(Tree().find("modMain"), std::string::npos);
}

// Started from the command line (mode 3): the window and the menu entry are
// made, nothing is shown and no button is added.
TEST_F(ConnectionTest, FromTheCommandLineNothingIsShown) {
  SetLoadBehavior(2);
  settings->SetDisplayForm(true);
  ide_->Startup(/*from_command_line=*/true);
  ASSERT_TRUE(connect());
  ASSERT_TRUE(window());
  EXPECT_FALSE(window()->Visible());
  EXPECT_EQ(CountOurs(u"Add-Ins"), 1);
  EXPECT_EQ(CountOurs(u"Standard"), 0);
}

TEST_F(ConnectionTest, LeftoverEntryAndButtonAreReusedAndTheClickIsHandled) {
  auto old_entry = ide_->CommandBars()->Item(u"Add-Ins")->Controls()->Add(vbide::msoControlButton);
  old_entry->Caption(u"Fernwick");
  auto old_button = ide_->CommandBars()->Item(u"Standard")->Controls()->Add(vbide::msoControlButton, 3);
  old_button->Caption(u"Fernwick");
  settings->SetDisplayForm(false);
  ide_->Startup();
  EXPECT_EQ(connect()->menu_entry(), old_entry);
  EXPECT_EQ(connect()->toolbar_button(), old_button);
  EXPECT_EQ(CountOurs(u"Add-Ins"), 1);
  EXPECT_EQ(CountOurs(u"Standard"), 1);

  // A person clicks the button: the window shows, and a handler after ours
  // sees the click handled with the default action cancelled.
  bool handled = false, cancelled = false;
  ide_->Events()->CommandBarEvents(old_button)->Click.Connect([&](auto, bool& h, bool& c) {
    handled = h;
    cancelled = c;
  });
  old_button->Execute();
  EXPECT_TRUE(window()->Visible());
  EXPECT_TRUE(handled);
  EXPECT_TRUE(cancelled);

  // The menu entry shows a hidden window again.
  connect()->Hide();
  EXPECT_FALSE(window()->Visible());
  EXPECT_FALSE(settings->GetDisplayForm());
  old_entry->Execute();
  EXPECT_TRUE(window()->Visible());
}

TEST_F(ConnectionTest, UnloadingRemovesEntryAndButtonAndEndsTheDocument) {
  ide_->Startup();
  auto document = doc();
  ASSERT_TRUE(document);
  entry()->Connect(false);
  EXPECT_EQ(CountOurs(u"Add-Ins"), 0);
  EXPECT_EQ(CountOurs(u"Standard"), 0);
  EXPECT_TRUE(document->terminated());
  EXPECT_FALSE(document->state().nodeRoot);
}

// The close box hides the window without asking the add-in; the next start
// must not show it again.
TEST_F(ConnectionTest, ClosedWithItsCloseBoxStaysClosedNextTime) {
  settings->SetDisplayForm(true);
  ide_->Startup();
  ASSERT_TRUE(window()->Visible());
  window()->CloseBox();
  ide_->Shutdown();
  EXPECT_FALSE(settings->GetDisplayForm());

  ide_ = ide::Ide::Create(classes);
  ide_->Startup();
  EXPECT_FALSE(window()->Visible());
}

// Nothing could be shown (no window: external mode, or CreateToolWindow
// failed), so nothing is remembered as shown.
TEST_F(ConnectionTest, ShowWithoutAWindowLeavesDisplayFormAlone) {
  settings->SetDisplayForm(false);
  auto external = std::make_shared<dVisualBasic>(settings);
  std::vector<com::Variant> custom;
  external->OnConnection(ide_, vbide::ext_cm_External, entry(), custom);
  EXPECT_FALSE(settings->GetDisplayForm());
  EXPECT_TRUE(person().shown().empty());

  UnregisterAddIn(*server, store);  // the document's class is gone
  SetLoadBehavior(0);
  auto failing = std::make_shared<dVisualBasic>(settings);
  failing->OnConnection(ide_, vbide::ext_cm_AfterStartup, nullptr, custom);
  ASSERT_EQ(person().shown().size(), 1u);  // the failure's description
  EXPECT_FALSE(person().shown()[0].text.empty());
  EXPECT_FALSE(settings->GetDisplayForm());
}

TEST_F(ConnectionTest, ShowWithoutTheIdeSaysSo) {
  dVisualBasic alone(settings);
  alone.Show();
  ASSERT_EQ(person().shown().size(), 1u);
  EXPECT_EQ(person().shown()[0].text, u"no active VB Instance resolved");
}

// A Standard bar customised below 15 controls refuses the button: one
// message names the failure, and the window is still shown.
TEST_F(ConnectionTest, AButtonThatCannotBeAddedIsReportedOnceAndShowStillRuns) {
  auto controls = ide_->CommandBars()->Item(u"Standard")->Controls();
  while (controls->Count() > 10) controls->Item(controls->Count())->Delete();
  SetLoadBehavior(0);
  settings->SetDisplayForm(false);
  ide_->Startup();
  entry()->Connect(true);
  ASSERT_EQ(person().shown().size(), 1u);
  const std::u16string& text = person().shown()[0].text;
  EXPECT_EQ(text.substr(0, 3), u"5: ") << com::ToUtf8(text);
  EXPECT_FALSE(connect()->toolbar_button());
  EXPECT_TRUE(window()->Visible());
}

}  // namespace
}  // namespace host::testing
