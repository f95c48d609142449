/*
 * Drives label edits through simulated clicks and keys on a tree with two open projects, then
 * checks what each rename or refusal left behind. The fixture opens both projects before it
 * connects the event handlers and fills the tree. Edit selects a node and types over its label,
 * which runs the handlers in Rename; the tests then look nodes up by key, read the messages shown
 * and compare saved files.
 */
#include "addin/explorer/rename.h"

#include <gtest/gtest.h>

#include "addin/explorer/folders.h"
#include "addin/explorer/tree_events_fixture.h"

namespace explorer {
namespace {

using testing::Crlf;
using testing::Form;
using testing::Module;

// The folder attribute goes in just before the first "Option" of the module's text. That word has
// to be there: without it find gives npos and insert throws.
std::string Folder(const std::string& module, const std::string& folder) {
  std::string text = Module(module);
  return text.insert(text.find("Option"), "Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"" + folder + "\"\r\n");
}

// «App»: Form1; modA in «Modules»; modB and modC in «Utilities» (modC's
// property spelt in lower case); an empty folder «@Tools». «Lib» is open too.
class RenameTest : public testing::TreeEventsTest {
 protected:
  void SetUp() override {
    WriteProject("App", "Form=Form1.frm\nModule=modA; modA.bas\nModule=modB; modB.bas\nModule=modC; modC.bas\n",
                 {{"Form1.frm", Form("Form1")},
                  {"modA.bas", Module("modA")},
                  {"modB.bas", Folder("modB", "Utilities")},
                  {"modC.bas", Folder("modC", "utilities")}},
                 "\n[Quillbeck]\nFW-TypeName=\";Forms;Modules;Utilities;@Tools;\"\n");
    WriteProject("Lib", "Module=modLib; modLib.bas\n", {{"modLib.bas", Module("modLib")}});
    app = Open("App");
    lib = Open("Lib");
    Start();
  }

  // A person selects the node, presses F2, types and confirms.
  void Edit(const std::u16string& key, const std::u16string& typed, int32_t end_key = win32::VK_RETURN) {
    // The click is needed for more than the focus: both label handlers act on SelectedItem, not on
    // a node handed to them.
    ClickOn(key);
    hand.Press(comctl::VK_F2);
    // A failed assertion returns from Edit alone; the calling test goes on.
    ASSERT_TRUE(doc.treMain->IsEditing()) << com::ToUtf8(key);
    hand.Type(typed);
    hand.Press(end_key);
    EXPECT_FALSE(doc.treMain->IsEditing());
  }
  std::string FolderList(ide::Project& project) {
    return com::ToUtf8(project.ReadProperty(u"Quillbeck", u"FW-TypeName"));
  }

  std::shared_ptr<ide::Project> app, lib;
};

TEST_F(RenameTest, AComponentChangesItsNameInItsFileAndTheProjectOnly) {
  std::string vbp = dir.Read("App/App.vbp");
  std::string module = dir.Read("App/modA.bas");
  Edit(u"modA~App~", u"modMain");
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(Node(u"modA~App~"));
  EXPECT_EQ(Node(u"modMain~App~")->Text(), u"modMain");
  EXPECT_EQ(Children(u"modMain~App~"), (std::vector<std::string>{"Code List"}));
  ide_->SaveAll();
  module.replace(module.find("\"modA\""), 6, "\"modMain\"");
  // The 12 characters are "Module=modA;". The file name after them is left alone, so the entry
  // becomes "Module=modMain; modA.bas".
  vbp.replace(vbp.find("Module=modA;"), 12, "Module=modMain;");
  EXPECT_EQ(dir.Read("App/modA.bas"), module);
  EXPECT_EQ(dir.Read("App/App.vbp"), vbp);
}

// The project's name is part of its components' keys, so Form1~App~ has to become Form1~Shop~;
// RenameProject gets there by reloading the whole tree.
TEST_F(RenameTest, AProjectTakesTheNewNameAndTheTreeIsRebuilt) {
  Edit(u"Project~App", u"Shop");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(app->Name(), u"Shop");
  EXPECT_FALSE(Node(u"Project~App"));
  EXPECT_TRUE(Node(u"Form1~Shop~"));
  ide_->SaveAll();
  EXPECT_NE(dir.Read("App/App.vbp").find("Name=\"Shop\"\r\n"), std::string::npos);
}

TEST_F(RenameTest, AFolderMovesEveryMemberAndTheListFollows) {
  // Reload rebuilds the nodes, so RenameFolder reads the expanded state beforehand and sets it on
  // the new folder; a collapsed folder would not show that.
  Node(u"Type~Utilities~App")->Expanded(true);
  Edit(u"Type~Utilities~App", u" Tools ");
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(Node(u"Type~Utilities~App"));
  EXPECT_EQ(Children(u"Type~Tools~App"), (std::vector<std::string>{"modB", "modC"}));
  EXPECT_TRUE(Node(u"Type~Tools~App")->Expanded());
  EXPECT_TRUE(Node(u"Project~App")->Expanded());
  // "Utilities" is taken out and the trimmed "Tools" added at the end; "@Tools" is another name
  // and keeps its place.
  EXPECT_EQ(FolderList(*app), ";Forms;Modules;@Tools;Tools;");
  ide_->SaveAll();
  for (const char* file : {"App/modB.bas", "App/modC.bas"}) {
    SCOPED_TRACE(file);
    EXPECT_NE(dir.Read(file).find("Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"Tools\"\r\n"), std::string::npos);
  }
  EXPECT_NE(dir.Read("App/App.vbp").find("FW-TypeName=;Forms;Modules;@Tools;Tools;\r\n"), std::string::npos)
      << dir.Read("App/App.vbp");

  // A folder whose name begins with "@" can be renamed; onto an existing
  // folder it merges.
  Edit(u"Type~@Tools~App", u"Tools");
  EXPECT_FALSE(Node(u"Type~@Tools~App"));
  // "Tools" was listed already, so the merge only drops "@Tools" and adds no second entry.
  EXPECT_EQ(FolderList(*app), ";Forms;Modules;Tools;");
  // A type group becomes a user folder of the new name.
  Edit(u"Type~Forms~App", u"Windows");
  EXPECT_EQ(com::ToUtf8(GetComponentFolder(*app->FindComponent(u"Form1"))), "Windows");
  EXPECT_EQ(Children(u"Type~Windows~App"), (std::vector<std::string>{"Form1"}));
}

// RenameComponent refuses a name whose key is already in the tree before it compares components,
// so even the unchanged name "modA" gets the message.
TEST_F(RenameTest, RefusedNamesLeaveTheLabelAndEverythingStored) {
  struct Case {
    const char16_t* key;
    const char16_t* typed;
    const char* message;  // "" for none
  } cases[] = {
      {u"modA~App~", u"mod;A", "Invalid Name: Not a valid name."},
      {u"Type~Utilities~App", u"Ut~il", "Invalid Name: Not a valid name."},
      {u"Project~App", u"Caf\u00e9", "Invalid Name: Not a valid name."},
      {u"Project~App", u"Lib", "Invalid Name: You already have a project with this name."},
      {u"modA~App~", u"modB", "Invalid Name: You already have an object with this name."},
      {u"modA~App~", u"MODB", "Invalid Name: You already have an object with this name."},
      {u"modA~App~", u"modA", "Invalid Name: You already have an object with this name."},
      // The IDE refuses what is no identifier; its reason is shown.
      {u"modA~App~", u"2nd", "Invalid Name: "},
      {u"Project~App", u"My App", "Invalid Name: "},
  };
  std::string vbp = dir.Read("App/App.vbp");
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.typed));
    size_t before = Messages().size();
    std::u16string text = Node(c.key)->Text();
    Edit(c.key, c.typed);
    ASSERT_EQ(Messages().size(), before + 1);
    // Only as many characters as the expected message has are compared, so "Invalid Name: " alone
    // accepts whatever reason the IDE gives.
    EXPECT_EQ(Messages().back().substr(0, std::string(c.message).size()), c.message);
    ASSERT_TRUE(Node(c.key));
    EXPECT_EQ(Node(c.key)->Text(), text);
  }
  EXPECT_EQ(app->Name(), u"App");
  EXPECT_FALSE(app->FindComponent(u"modA")->IsDirty());
  ide_->SaveAll();
  EXPECT_EQ(dir.Read("App/App.vbp"), vbp);
}

TEST_F(RenameTest, CodeLinesAreNotEditedAndEscapeAbandonsTheEdit) {
  OpenNode(u"modA~App~");
  ClickOn(Node(u"modA~App~")->Child()->Key());
  // Edit would fail here, as it asserts that F2 opens the label; treMain_BeforeLabelEdit sets
  // Cancel to -1 for a code line.
  hand.Press(comctl::VK_F2);
  EXPECT_FALSE(doc.treMain->IsEditing());
  Edit(u"Form1~App~", u"frmMain", win32::VK_ESCAPE);
  EXPECT_EQ(Node(u"Form1~App~")->Text(), u"Form1");
  EXPECT_EQ(app->FindComponent(u"Form1")->Name(), u"Form1");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RenameTest, AComponentOfAProjectNobodyListensToStillMoves) {
  // With the sinks disconnected, no ItemRenamed handler moves the node. The old key modLib~Lib~ is
  // still there after the IDE took the name, so RenameComponent removes that node and adds modCore
  // itself.
  tree->sinks().Disconnect();
  Edit(u"modLib~Lib~", u"modCore");
  EXPECT_FALSE(Node(u"modLib~Lib~"));
  EXPECT_EQ(Children(u"Type~Modules~Lib"), (std::vector<std::string>{"modCore"}));
  EXPECT_EQ(Children(u"modCore~Lib~"), (std::vector<std::string>{"Code List"}));
}

}  // namespace
}  // namespace explorer
