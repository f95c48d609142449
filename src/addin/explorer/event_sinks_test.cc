/*
 * Checks that changes made in a simulated IDE reach the tree through the event handlers, without a
 * rebuild in between. Tests act on the IDE side, by menu commands or calls on projects and
 * components, then read the tree, the component cache and the current root node. The fixture
 * connects its expand and collapse handlers to the tree view before the tree is first loaded, and
 * counts the code loads so that a reload can be told from a node left untouched.
 */
#include "addin/explorer/event_sinks.h"

#include <gtest/gtest.h>

#include "addin/explorer/explorer_fixture.h"
#include "addin/explorer/folders.h"
#include "addin/keys/node_key.h"
#include "platform/comctl/constants.h"

namespace explorer {
namespace {

using testing::Crlf;
using testing::ExplorerTest;
using testing::Form;
using testing::Module;

// Walks from the menu bar to a menu and then to its item by caption, so that a test can execute
// the command as a user would.
std::shared_ptr<vbide::CommandBarControl> MenuItem(vbide::VBE& vbe, const std::u16string& menu,
                                                   const std::u16string& item) {
  return vbe.CommandBars()->Item(u"Menu Bar")->Controls()->Item(menu)->Controls()->Item(item);
}

// Two open projects, the tree built, and stand-ins for the navigation's
// handlers: expanding a component loads one line per code line, and
// collapsing it puts a fresh node with its placeholder in its place.
class EventSinksTest : public ExplorerTest {
 protected:
  void SetUp() override {
    WriteProject("App", "Form=Form1.frm\nModule=modA; modA.bas\n",
                 {{"Form1.frm", Form("Form1")}, {"modA.bas", Module("modA")}});
    WriteProject("Lib", "Module=modLib; modLib.bas\n", {{"modLib.bas", Module("modLib")}});
    app = Open("App");
    lib = Open("Lib");
    doc.treMain->Expand.Connect([this](const comctl::TreeView::NodeRef& node) { LoadCode(node); });
    doc.treMain->Collapse.Connect([this](const comctl::TreeView::NodeRef& node) {
      keys::NodeKey key = keys::ReadNodeKey(node->Key());
      // Folder and project nodes collapse too; only components are rebuilt.
      if (key.kind != keys::NodeKind::kComponent) return;
      // The folder is read before the removal, while the node still has its parent.
      std::u16string folder = node->Parent()->Text();
      tree->RemoveComponentNode(key.component, key.project);
      tree->AddComponentNode(key.component, folder, key.project);
    });
    tree->Reload();
  }

  void LoadCode(const std::shared_ptr<comctl::Node>& node) {
    keys::NodeKey key = keys::ReadNodeKey(node->Key());
    if (key.kind != keys::NodeKind::kComponent) return;
    // Counts component loads only, since other nodes have already returned above.
    ++loads;
    while (node->Child()) doc.treMain->Nodes()->Remove(node->Child());
    auto component = ide_->FindProject(key.project)->FindComponent(key.component);
    // Fills the cache and the root node as a real load would leave them, which lets the removal
    // tests check that both are cleared.
    doc.d_components[node->Key()] = component;
    doc.nodeRoot = node;
    auto code = component->CodeModule();
    // Code lines count from 1 but the keys count from 0, so the first line of modA gets the key
    // SmodA~App~@0.
    for (int32_t i = 1; i <= code->CountOfLines(); ++i) {
      doc.treMain->Nodes()->Add(node, comctl::tvwChild, keys::CodeLineKey(node->Key(), com::DecimalText(i - 1)),
                                code->Lines(i, 1));
    }
  }

  // Gives the child texts in tree order, and an empty list when the key is not in the tree.
  std::vector<std::u16string> Children(const std::u16string& key) {
    std::vector<std::u16string> texts;
    auto node = Node(key);
    for (auto n = node ? node->Child() : nullptr; n; n = n->Next()) texts.push_back(n->Text());
    return texts;
  }

  std::shared_ptr<ide::Project> app, lib;
  int loads = 0;
};

TEST_F(EventSinksTest, AFormAddedThroughTheMenuTakesItsPlaceInEitherProject) {
  MenuItem(*ide_, u"Project", u"Add Form")->Execute();
  // Form1 is taken in App, so the new form is Form2; in Lib, further down, the first form can be
  // Form1.
  EXPECT_EQ(Children(u"Type~Forms~App"), (std::vector<std::u16string>{u"Form1", u"Form2"}));
  EXPECT_EQ(Children(u"Form2~App~"), (std::vector<std::u16string>{u"Code List"}));
  // Another project made active after the rebuild is followed as well; its
  // new «Forms» folder goes before «Modules».
  ide_->ActiveVBProject(lib);
  MenuItem(*ide_, u"Project", u"Add Form")->Execute();
  EXPECT_EQ(Children(u"Project~Lib"), (std::vector<std::u16string>{u"Forms", u"Modules"}));
  EXPECT_EQ(Children(u"Type~Forms~Lib"), (std::vector<std::u16string>{u"Form1"}));
  // The Forms folder appears in the tree, but the event does not write it to the project's stored
  // folder list.
  EXPECT_EQ(lib->ReadProperty(u"Quillbeck", u"FW-TypeName"), u";Modules;");
}

TEST_F(EventSinksTest, AnAddedFileLandsInTheFolderItsPropertyNames) {
  SetComponentFolder(*app->FindComponent(u"modA"), u"Tools");
  // The folder must be saved into modA.bas first, because Lib reads the component from that file.
  // Lib has no Tools folder, so the event has to make one.
  app->Save();
  lib->VBComponents()->AddFile(com::FromUtf8((dir.path() / "App" / "modA.bas").string()), false);
  EXPECT_EQ(Children(u"Type~Tools~Lib"), (std::vector<std::u16string>{u"modA"}));
}

TEST_F(EventSinksTest, RemovingAComponentRemovesItsNodeAndCacheEntry) {
  Node(u"modA~App~")->Expanded(true);
  ASSERT_EQ(doc.d_components.count(u"modA~App~"), 1u);
  app->VBComponents()->Remove(app->FindComponent(u"modA"));
  EXPECT_FALSE(Node(u"modA~App~"));
  // The code line loaded by the expansion must go together with its component.
  EXPECT_FALSE(Node(u"SmodA~App~@0"));
  EXPECT_TRUE(doc.d_components.empty());
  EXPECT_FALSE(doc.nodeRoot);
}

// A handler that renames again inside the rename (connected before the
// explorer's, so the inner rename is handled first).
TEST_F(EventSinksTest, ARenameInsideARenameLeavesOneCollapsedNode) {
  bool again = true;
  app->events()->ItemRenamed.Connect([&](auto component, auto) {
    // The flag is cleared before the inner rename starts, so the event raised by that rename does
    // not rename again.
    if (std::exchange(again, false)) component->Name(u"modFinal");
  });
  tree->Reload();  // reconnects the explorer after the handler above
  Node(u"modA~App~")->Expanded(true);
  // The explorer hears of the inner rename first: it finds no modB to remove and adds modFinal.
  // The outer event then removes modA and reads the current name, again modFinal, which must not
  // produce a second node.
  app->FindComponent(u"modA")->Name(u"modB");
  EXPECT_EQ(Children(u"Type~Modules~App"), (std::vector<std::u16string>{u"modFinal"}));
  EXPECT_FALSE(Node(u"modFinal~App~")->Expanded());
  EXPECT_EQ(Children(u"modFinal~App~"), (std::vector<std::u16string>{u"Code List"}));
}

TEST_F(EventSinksTest, ActivatingAComponentSelectsItsNodeUnlessExpanded) {
  app->FindComponent(u"Form1")->Activate();
  EXPECT_TRUE(Node(u"Form1~App~")->Selected());
  Node(u"modA~App~")->Expanded(true);
  app->FindComponent(u"modA")->Activate();
  // Activating modA leaves the selection on Form1, because selecting the expanded node would lose
  // the place in its code.
  EXPECT_TRUE(Node(u"Form1~App~")->Selected());
  EXPECT_FALSE(Node(u"modA~App~")->Selected());
}

// The collapse replaces the node, so the expand goes to the node found again.
TEST_F(EventSinksTest, AReloadedExpandedComponentShowsItsNewCode) {
  Node(u"modA~App~")->Expanded(true);
  EXPECT_EQ(Children(u"modA~App~").size(), 3u);
  dir.Write("App/modA.bas", Module("modA") + Crlf("Sub Second()\nEnd Sub\n"));
  app->FindComponent(u"modA")->Reload();
  // One load comes from the expansion above and one from the reload. The two added lines take the
  // count from 3 to 5.
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(Node(u"modA~App~")->Expanded());
  EXPECT_EQ(Children(u"modA~App~").size(), 5u);
  // A collapsed component stays as it is.
  lib->FindComponent(u"modLib")->Reload();
  // Still two: reloading a collapsed component loads nothing, and its placeholder stays.
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(Children(u"modLib~Lib~"), (std::vector<std::u16string>{u"Code List"}));
}

TEST_F(EventSinksTest, ARenamedProjectMovesToTheEndWithItsSubtreeRebuilt) {
  Node(u"modA~App~")->Expanded(true);
  app->Name(u"Shop");
  // The dump includes the keys, so it shows that none still carries the name App. The expanded
  // modA comes back collapsed with its placeholder.
  EXPECT_EQ(Dump(true),
            "Lib  Project~Lib\n"
            "  Modules  Type~Modules~Lib\n"
            "    modLib  modLib~Lib~\n"
            "      Code List  Code - modLib~Lib~\n"
            "Shop [bold]  Project~Shop\n"
            "  Forms  Type~Forms~Shop\n"
            "    Form1  Form1~Shop~\n"
            "      Code List  Code - Form1~Shop~\n"
            "  Modules  Type~Modules~Shop\n"
            "    modA  modA~Shop~\n"
            "      Code List  Code - modA~Shop~\n");
  // The cached entry was stored under modA~App~, a key that no longer exists.
  EXPECT_TRUE(doc.d_components.empty());
}

TEST_F(EventSinksTest, RemovingAProjectWithAnExpandedComponentTakesAllItsNodes) {
  Node(u"modA~App~")->Expanded(true);
  // The command acts on the active project, which is App here.
  MenuItem(*ide_, u"File", u"Remove Project")->Execute();
  EXPECT_EQ(Dump(), "Lib\n  Modules\n    modLib\n      Code List\n");
  EXPECT_TRUE(doc.d_components.empty());
  EXPECT_FALSE(doc.nodeRoot);
  // The closed project's components no longer reach the tree.
  app->AddNew(vbide::vbext_ct_StdModule);
  EXPECT_EQ(Dump(), "Lib\n  Modules\n    modLib\n      Code List\n");
}

TEST_F(EventSinksTest, AnOpenedProjectIsAppendedAndFollowed) {
  WriteProject("Extra", "Class=clsX; clsX.cls\n", {{"clsX.cls", testing::Class("clsX")}});
  // Opened after the tree was loaded, so its node can come only from the added-project event.
  auto extra = Open("Extra");
  EXPECT_EQ(doc.treMain->Nodes()->first_root()->LastSibling()->Key(), u"Project~Extra");
  // Shows that the handler also began listening to the new project's components, and that the
  // Modules folder is made on demand after Class Modules.
  extra->AddNew(vbide::vbext_ct_StdModule);
  EXPECT_EQ(Children(u"Project~Extra"), (std::vector<std::u16string>{u"Class Modules", u"Modules"}));
  EXPECT_EQ(Children(u"Type~Modules~Extra"), (std::vector<std::u16string>{u"Module1"}));
}

}  // namespace
}  // namespace explorer
