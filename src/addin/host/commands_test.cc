// The tree's context menus and the commands behind them, used as a person
// does: a right-click on a node, a move, a click on an item; then what the
// IDE, the tree and the disk show.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "addin/about/frm_about.h"
#include "addin/commands/dispatch.h"
#include "addin/host/host_fixture.h"
#include "addin/settings/frm_properties.h"
#include "platform/comctl/constants.h"
#include "platform/gdi/png.h"
#include "platform/comctl/driver.h"
#include "platform/forms/test_support.h"
#include "platform/ide/command_bars.h"
#include "platform/win32/constants.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/menu_driver.h"
#include "platform/win32/menu_tracking.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/packing.h"
#include "platform/win32/window_api.h"

namespace host::testing {
namespace {

// Entries of the project menu and of its "&Add" sub-menu, counted from 0
// as the menu driver counts them.
constexpr int kSetStartup = 0, kSave = 2, kAdd = 4, kHide = 6;
constexpr int kAddForm = 0, kAddFolder = 7;
// Of a folder's menu.
constexpr int kFolderAdd = 2;
// Of the component menu.
constexpr int kComponentRemove = 5;

class CommandsTest : public HostTest {
 protected:
  void Start() {
    StartShown();
    menus = std::make_shared<win32::ScriptedMenuDriver>();
    win.SetMenuDriver(menus);
  }

  comctl::TreeView& tree() { return *doc()->state().treMain; }
  popupmenu::cPopupMenu& menu() { return *doc()->state().c_menu; }
  std::shared_ptr<comctl::Node> Node(const std::u16string& key) { return tree().Nodes()->Find(key); }

  // Right-click on the node's label, then the menu steps.
  void RightClick(const std::u16string& key, std::string_view steps) {
    auto node = Node(key);
    ASSERT_TRUE(node) << com::ToUtf8(key);
    node->EnsureVisible();
    menus->Script(steps);
    comctl::TreeViewDriver(tree()).RightClick(comctl::TreeViewDriver(tree()).At(*node));
    EXPECT_TRUE(menus->idle());
  }
  void Choose(const std::u16string& key, int entry) { RightClick(key, "click entry " + std::to_string(entry)); }
  void ChooseAdd(const std::u16string& key, int child, int add = kAdd) {
    RightClick(key, "click entry " + std::to_string(add) + ", click entry " + std::to_string(child));
  }

  // The menu as it shows: one line per entry in the order of the popup,
  // sub-menu entries indented, "(off)" for a disabled one and the node of
  // the item data where it is not 0.
  bool HoldsSubMenu(int32_t item, win32::HMENU sub) {
    for (int32_t j = 1; j <= menu().Count(); ++j)
      if (menu().ItemParentIndex(j) == item && menu().hMenu(j) == sub) return true;
    return false;
  }
  std::string MenuText() {
    std::string out;
    auto line = [&](int32_t i, int depth) {
      out += std::string(2 * depth, ' ') + com::ToUtf8(menu().Caption(i));
      if (!menu().Enabled(i)) out += " (off)";
      if (menu().ItemData(i) != 0) out += " @" + com::ToUtf8(tree().Nodes()->Item(com::Variant(menu().ItemData(i)))->Text());
      out += "\n";
    };
    auto walk = [&](auto&& self, win32::HMENU h, int depth) -> void {
      for (int32_t pos = 0; pos < win32::GetMenuItemCount(h); ++pos) {
        win32::MENUITEMINFOA info;
        info.fMask = win32::MIIM_ID | win32::MIIM_SUBMENU;
        win32::GetMenuItemInfoA(h, static_cast<win32::UINT>(pos), 1, &info);
        for (int32_t i = 1; i <= menu().Count(); ++i) {
          if (menu().hMenu(i) != h) continue;
          if (info.hSubMenu ? !HoldsSubMenu(i, info.hSubMenu) : menu().IDForItem(i) != static_cast<int32_t>(info.wID))
            continue;
          line(i, depth);
          break;
        }
        if (info.hSubMenu) self(self, info.hSubMenu, depth + 1);
      }
    };
    walk(walk, menu().hMenu(1), 0);
    return out;
  }

  std::shared_ptr<ide::ControlImpl> HostCommand(std::u16string_view top, std::u16string_view item) {
    return ide_->command_bars()->Find(u"Menu Bar")->controls()->Find(top)->popup()->Find(item);
  }

  void OpenTools() {
    dir.Write("Tools/Tools.vbp", Crlf("Type=Exe\nModule=modTools; modTools.bas\nName=\"Tools\"\n"));
    dir.Write("Tools/modTools.bas", Crlf("Attribute VB_Name = \"modTools\"\n"));
    ide_->OpenProject(dir.path() / "Tools" / "Tools.vbp");
  }

  // A component's code, as expanding its node shows it.
  void Expand(const std::u16string& key) {
    Node(key)->EnsureVisible();
    Node(key)->Expanded(true);
  }
  std::shared_ptr<ide::Component> Component(const std::u16string& name) {
    return ide_->FindProject(u"Shop")->FindComponent(name);
  }

  std::shared_ptr<win32::ScriptedMenuDriver> menus;
};

TEST_F(CommandsTest, EachKindOfNodeHasItsMenu) {
  SetModule("Attribute VB_Name = \"modMain\"\nOption Explicit\nSub Main()\n    x = 1\n");
  Start();
  Expand(u"modMain~Shop~");
  ide_->FindProject(u"Shop")->AddNew(vbide::vbext_ct_ClassModule)->Name(u"Project");
  tree().Nodes()->Add(com::Variant(u"modMain~Shop~"), comctl::tvwChild, u"SmodMain~Shop~@ERROR~",
                      u"ERROR - whole component");
  // As a code tree refused for its size leaves it.
  tree().Nodes()->Add(com::Variant(u"modMain~Shop~"), comctl::tvwChild, u"Code - modMain~Shop~", u"Code List");
  // "User &Document" is off: the IDE offers it in ActiveX projects only.
  auto add = [](const std::string& folder_node) {
    return "  &Form\n  MD&I Form\n  &Module\n  &Class Module\n  &User Control\n  &Property Page\n"
           "  User &Document (off)\n  &New Folder @" + folder_node + "\n";
  };
  // The IDE's View commands follow its own selection, none here.
  const std::string views = "View O&bject (off) @modMain\nView C&ode (off) @modMain\n";
  auto component_tail = [&](const std::string& folder_node, const std::string& component = "modMain") {
    return "-\n&Add\n" + add(folder_node) + "-\n&Remove " + component + " @" + component + "\n-\n&Hide\n";
  };
  auto views_of = [](const std::string& component) {
    return "View O&bject (off) @" + component + "\nView C&ode (off) @" + component + "\n";
  };
  struct Case {
    std::u16string key;
    std::string menu;
  } cases[] = {
      {u"Project~Shop", "Set As Start &Up @Shop\n-\nSa&ve Project @Shop\n-\n&Add\n" + add("Shop") + "-\n&Hide\n"},
      {u"Type~Forms~Shop", "Sa&ve Project @Forms\n-\n&Add\n" + add("Forms") + "-\n&Hide\n"},
      {u"Type~Modules~Shop", "Sa&ve Project @Modules\n-\n&Add\n" + add("Modules") + "-\n&Hide\n"},
      {u"modMain~Shop~", views + component_tail("modMain")},
      // A component named "Project" is a component all the same.
      {u"Project~Shop~", views_of("Project") + component_tail("Project", "Project")},
      // The stand-in for a component's code offers its component.
      {u"Code - modMain~Shop~", views + component_tail("Code List")},
      // A code line: Goto with its one-based line, the rest its component's.
      {u"SmodMain~Shop~@2", views + "-\n&Goto Line 3\n" + component_tail("x = 1")},
      // The error for the Sub left open goes to the Sub's line.
      {u"SmodMain~Shop~@ERROR~~1", views + "-\n&Goto Line 2\n" + component_tail("ERROR - NO end sub")},
      // A line whose key ends in no line number has no Goto.
      {u"SmodMain~Shop~@ERROR~", views + component_tail("ERROR - whole component")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.key));
    RightClick(c.key, "esc");
    EXPECT_EQ(MenuText(), c.menu);
  }
  EXPECT_TRUE(person().shown().empty());
}

// The line menu with its "&Add" sub-menu open, as a picture to look at.
TEST_F(CommandsTest, TheLineMenuAndItsAddSubMenuArePainted) {
  SetModule("Attribute VB_Name = \"modMain\"\nOption Explicit\nSub Main()\n    x = 1\nEnd Sub\n");
  Start();
  Expand(u"modMain~Shop~");
  size_t open_menus = 0;
  menus->Script("hover entry 5, right");
  menus->Then([&] {
    const auto& open = win32::Current().menus().tracker->open();
    open_menus = open.size();
    std::filesystem::create_directories(FERNWICK_BINARY_DIR "/test-output");
    for (size_t i = 0; i < open.size(); ++i) {
      std::string path = FERNWICK_BINARY_DIR "/test-output/line_menu_" + std::to_string(i) + ".png";
      gdi::PngResult written = gdi::WritePng(open[i].hdc, path);
      EXPECT_TRUE(written.ok) << written.error;
    }
  });
  RightClick(u"SmodMain~Shop~@2", "esc, esc");
  EXPECT_EQ(open_menus, 2u);
}

// Below the last row the selected node counts; with none selected, the
// menu stands for the IDE's active project.
TEST_F(CommandsTest, ARightClickBelowTheRowsOpensTheSelectedNodesMenuOrTheActiveProjects) {
  Start();
  win32::POINT below{10, 300};
  // The menu opens where the pointer is.
  std::optional<win32::RECT> opened;
  menus->Then([&] { opened = win32::Current().menus().tracker->open()[0].rect; });
  menus->Script("esc");
  comctl::TreeViewDriver(tree()).RightClick(below);
  win32::POINT at = below;
  win32::ClientToScreen(tree().ClientWindow(), &at);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->left, at.x);
  EXPECT_EQ(opened->top, at.y);
  EXPECT_EQ(menu().Caption(1), u"Set As Start &Up");
  EXPECT_EQ(menu().ItemData(menu().IndexForKey(com::Variant(u"AddFolder"))), Node(u"Project~Shop")->Index());

  tree().SelectedItem(Node(u"frmMain~Shop~"));
  menus->Script("esc");
  comctl::TreeViewDriver(tree()).RightClick(below);
  EXPECT_EQ(menu().Caption(menu().IndexForKey(com::Variant(u"Remove"))), u"&Remove frmMain");
  // Nothing of the previous menu survives.
  EXPECT_EQ(menu().IndexForKey(com::Variant(u"ProjectSetStartup")), 0);
}

TEST_F(CommandsTest, AddFormAddsAFormThatTheTreeShowsUnderForms) {
  Start();
  ChooseAdd(u"Type~Modules~Shop", kAddForm, kFolderAdd);
  EXPECT_NE(Tree().find("  Forms\n    Form1\n      Code List\n    frmMain\n"), std::string::npos) << Tree();
  EXPECT_TRUE(ide_->FindProject(u"Shop")->VBComponents()->Item(u"Form1"));
}

TEST_F(CommandsTest, AddFormDisabledAfterTheMenuOpenedDoesNothing) {
  Start();
  menus->Script("click entry " + std::to_string(kAdd));
  menus->Then([&] { HostCommand(u"&Project", u"Add &Form")->Enabled(false); });
  menus->Script("click entry " + std::to_string(kAddForm));
  comctl::TreeViewDriver(tree()).RightClick(comctl::TreeViewDriver(tree()).At(*Node(u"Project~Shop")));
  // The menu had offered it.
  EXPECT_TRUE(menu().Enabled(menu().IndexForKey(com::Variant(u"AddForm"))));
  EXPECT_EQ(ide_->FindProject(u"Shop")->VBComponents()->Count(), 2);
  EXPECT_TRUE(person().shown().empty());
}

TEST_F(CommandsTest, AnAddCommandTheIdeLacksIsLeftOutAndTheOthersStay) {
  Start();
  HostCommand(u"&Project", u"Add User &Document")->Delete();
  RightClick(u"Project~Shop", "esc");
  EXPECT_EQ(menu().IndexForKey(com::Variant(u"AddUserDocument")), 0);
  EXPECT_NE(menu().IndexForKey(com::Variant(u"AddPropertyPage")), 0);
  EXPECT_NE(menu().IndexForKey(com::Variant(u"AddFolder")), 0);
  // Without the whole "Project" menu only "&New Folder" is left to add.
  ide_->command_bars()->Find(u"Menu Bar")->controls()->Find(u"&Project")->Delete();
  RightClick(u"Project~Shop", "esc");
  EXPECT_EQ(menu().IndexForKey(com::Variant(u"AddForm")), 0);
  EXPECT_NE(menu().IndexForKey(com::Variant(u"AddFolder")), 0);
  EXPECT_TRUE(person().shown().empty());
}

TEST_F(CommandsTest, NewFolderOnAProjectAsksForItsName) {
  Start();
  person().AnswerInputBox(u"Tools");
  ChooseAdd(u"Project~Shop", kAddFolder);
  EXPECT_TRUE(Node(u"Type~Tools~Shop")) << Tree();
}

TEST_F(CommandsTest, SaveProjectWritesTheActiveProjectToDisk) {
  Start();
  ide_->FindProject(u"Shop")->AddNew(vbide::vbext_ct_VBForm);
  ASSERT_FALSE(std::filesystem::exists(dir.path() / "Shop" / "Form1.frm"));
  Choose(u"Project~Shop", kSave);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Shop" / "Form1.frm"));
  EXPECT_FALSE(ide_->FindProject(u"Shop")->IsDirty());
}

// A save the IDE cannot carry out is told, with the IDE's own reason.
TEST_F(CommandsTest, ASaveThatFailsIsReported) {
  Start();
  ide_->FindProject(u"Shop")->AddNew(vbide::vbext_ct_VBForm);
  std::filesystem::create_directories(dir.path() / "Shop" / "Form1.frm");  // in the way of the file
  Choose(u"Project~Shop", kSave);
  ASSERT_EQ(person().shown().size(), 1u);
  EXPECT_NE(person().shown()[0].text.find(u"Form1.frm"), std::u16string::npos) << com::ToUtf8(person().shown()[0].text);
  EXPECT_EQ(person().shown()[0].flags, win32::vbExclamation);
  EXPECT_TRUE(ide_->FindProject(u"Shop")->IsDirty());
}

TEST_F(CommandsTest, SetAsStartUpMovesTheBoldMark) {
  Start();
  OpenTools();
  ASSERT_TRUE(Node(u"Project~Shop")->Bold());
  Choose(u"Project~Tools", kSetStartup);
  EXPECT_EQ(ide_->start_project(), ide_->FindProject(u"Tools"));
  EXPECT_TRUE(Node(u"Project~Tools")->Bold());
  EXPECT_FALSE(Node(u"Project~Shop")->Bold());
  // Again on the start-up project: it stays bold.
  Choose(u"Project~Tools", kSetStartup);
  EXPECT_TRUE(Node(u"Project~Tools")->Bold());
}

TEST_F(CommandsTest, RemoveRefusesAComponentWithUnsavedChangesAndRemovesItOnceSaved) {
  Start();
  ide_->FindProject(u"Shop")->VBComponents()->Item(u"modMain")->WriteProperty(u"Note", u"unsaved");
  Choose(u"modMain~Shop~", kComponentRemove);
  ASSERT_EQ(person().shown().size(), 1u);
  EXPECT_EQ(person().shown()[0].text, u"Must Be Saved First.");
  EXPECT_EQ(person().shown()[0].title, u"");
  EXPECT_TRUE(Node(u"modMain~Shop~"));

  ide_->FindProject(u"Shop")->Save();
  Choose(u"modMain~Shop~", kComponentRemove);
  EXPECT_EQ(person().shown().size(), 1u);
  EXPECT_FALSE(Node(u"modMain~Shop~")) << Tree();
  EXPECT_EQ(ide_->FindProject(u"Shop")->VBComponents()->Count(), 1);
}

TEST_F(CommandsTest, HideHidesTheToolWindowAndRemembersIt) {
  Start();
  Choose(u"frmMain~Shop~", 7);
  EXPECT_FALSE(window()->Visible());
  EXPECT_FALSE(settings->GetDisplayForm());
}

// The view items follow the IDE's View commands, which go by the IDE's
// selection; chosen, they open the node's own component.
TEST_F(CommandsTest, ViewCodeViewObjectAndGotoOpenTheComponent) {
  SetModule("Attribute VB_Name = \"modMain\"\nOption Explicit\nSub Main()\n    x = 1\nEnd Sub\n");
  Start();
  ide_->SelectComponent(Component(u"frmMain"));
  Choose(u"frmMain~Shop~", 0);  // View O&bject
  EXPECT_EQ(ide_->active_designer(), Component(u"frmMain"));

  ide_->SelectComponent(Component(u"modMain"));
  Choose(u"modMain~Shop~", 1);  // View C&ode
  EXPECT_EQ(ide_->ActiveCodePane(), Component(u"modMain")->pane());

  ide_->SetActiveCodePane(nullptr);
  Expand(u"modMain~Shop~");
  Choose(u"SmodMain~Shop~@2", 3);  // &Goto Line 3
  EXPECT_EQ(ide_->ActiveCodePane(), Component(u"modMain")->pane());
  EXPECT_EQ(Component(u"modMain")->pane()->selection().start_line, 3);
}

// Keys are matched whatever their case, but a Goto only with "Goto:" as
// written; anything else is named in a message.
TEST_F(CommandsTest, KeysMatchWithoutCaseExceptGoto) {
  Start();
  ide_->FindProject(u"Shop")->AddNew(vbide::vbext_ct_VBForm);
  const int32_t shop = Node(u"Project~Shop")->Index();
  menu().Clear();
  const int32_t save = menu().AddItem(u"Save", u"", shop, 0, -1, false, true, u"PROJECTSAVE");
  const int32_t lower_goto = menu().AddItem(u"Go", u"", 0, 0, -1, false, true, u"goto:SmodMain~Shop~@1");
  doc()->dispatch().c_menu_Click(save);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Shop" / "Form1.frm"));
  doc()->dispatch().c_menu_Click(lower_goto);
  ASSERT_EQ(person().shown().size(), 1u);
  EXPECT_EQ(person().shown()[0].text, u"No such item: goto:SmodMain~Shop~@1");
  EXPECT_EQ(person().shown()[0].title, u"");
}

// An IDE whose command bars cannot be had: the commands that run the
// IDE's own menu commands stop, quietly; the others still work.
class NoCommandBars final : public vbide::VBE {
 public:
  explicit NoCommandBars(std::shared_ptr<vbide::VBE> ide) : ide_(std::move(ide)) {}
  std::shared_ptr<vbide::VBProjects> VBProjects() override { return ide_->VBProjects(); }
  std::shared_ptr<vbide::VBProject> ActiveVBProject() override { return ide_->ActiveVBProject(); }
  void ActiveVBProject(const std::shared_ptr<vbide::VBProject>& project) override { ide_->ActiveVBProject(project); }
  std::shared_ptr<vbide::CodePane> ActiveCodePane() override { return ide_->ActiveCodePane(); }
  std::shared_ptr<vbide::Windows> Windows() override { return ide_->Windows(); }
  std::shared_ptr<vbide::CommandBars> CommandBars() override {
    throw com::Error(91, u"VBIDE", u"Object variable or With block variable not set");
  }
  std::shared_ptr<vbide::Events> Events() override { return ide_->Events(); }

 private:
  std::shared_ptr<vbide::VBE> ide_;
};

TEST_F(CommandsTest, WithoutTheMenuBarOnlyTheIdesOwnCommandsStop) {
  Start();
  doc()->state().VBInstance = std::make_shared<NoCommandBars>(ide_);
  ide_->FindProject(u"Shop")->AddNew(vbide::vbext_ct_VBForm);
  // The menu lacks every mirrored add item; "&New Folder" stays.
  RightClick(u"Project~Shop", "esc");
  EXPECT_EQ(menu().IndexForKey(com::Variant(u"AddForm")), 0);
  EXPECT_NE(menu().IndexForKey(com::Variant(u"AddFolder")), 0);
  Choose(u"Project~Shop", kSave);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Shop" / "Form1.frm"));
  person().AnswerInputBox(u"Tools");
  ChooseAdd(u"Project~Shop", 0);
  EXPECT_TRUE(Node(u"Type~Tools~Shop"));
  Choose(u"Project~Shop", kHide);
  EXPECT_FALSE(window()->Visible());
  EXPECT_EQ(person().shown().size(), 1u);  // the folder's name asked for, nothing else
}

// The background menu: Properties, About, Help.
class BackgroundMenuTest : public CommandsTest {
 protected:
  void Choose(int entry) {
    menus->Script("click entry " + std::to_string(entry));
    win32::SendMessageA(doc()->state().hWnd, win32::WM_RBUTTONUP, 0, win32::MAKELPARAM(20, 10));
  }
  forms::testing::Person hand{person()};
};

TEST_F(BackgroundMenuTest, PropertiesOpensTheOptionsOwnedByTheToolWindowAndOKWritesThem) {
  Start();
  ASSERT_TRUE(settings->GetShowVariables());
  doc()->dispatch().DialogLoaded.Connect([&](forms::Form& form) {
    auto* dialog = dynamic_cast<settings::frmProperties*>(&form);
    ASSERT_TRUE(dialog);
    hand.Then([dialog] { EXPECT_TRUE(dialog->Visible()); });
    hand.Click(dialog->chkVariables).Click(dialog->cmdOK);
  });
  Choose(0);
  EXPECT_TRUE(hand.done());
  EXPECT_FALSE(settings->GetShowVariables());
}

TEST_F(BackgroundMenuTest, AboutOpensANewBoxEachTimeAndOKClosesIt) {
  Start();
  std::vector<forms::Form*> boxes;
  int terminated = 0;
  doc()->dispatch().DialogLoaded.Connect([&](forms::Form& form) {
    auto* box = dynamic_cast<about::frmAbout*>(&form);
    ASSERT_TRUE(box);
    boxes.push_back(box);
    box->Terminate.Connect([&] { ++terminated; });
    hand.Then([box] { EXPECT_TRUE(box->Visible()); });
    hand.Click(box->cmdOK);
  });
  Choose(2);
  Choose(2);
  EXPECT_TRUE(hand.done());
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(terminated, 2);
}

TEST_F(BackgroundMenuTest, HelpSendsF1ToTheToolWindowWhichOpensTheHelp) {
  Start();
  std::filesystem::path opened;
  ide_->help_viewer = [&](const std::filesystem::path& file) { opened = file; };
  win32::SetFocus(tree().ClientWindow());
  Choose(4);
  ASSERT_FALSE(person().shown().empty());
  EXPECT_EQ(person().shown().back().text, u"{F1}");
  // Not waited for: the key is handled once the queue is pumped.
  EXPECT_TRUE(opened.empty());
  win32::PumpMessages();
  EXPECT_EQ(opened.filename(), "Fernwick.html");
}

}  // namespace
}  // namespace host::testing
