// The tool window's document in our IDE: layout, the background menu, the
// tree window's notifications, a component's code as nodes, and help.
#include "addin/host/doc_addin.h"

#include <gtest/gtest.h>

#include <optional>

#include "addin/host/host_fixture.h"
#include "addin/subclass/msubclass.h"
#include "addin/toolwindow/code_tree_loader.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/driver.h"
#include "platform/comctl/custom_draw.h"
#include "platform/win32/constants.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/menu_driver.h"
#include "platform/win32/menu_tracking.h"
#include "platform/win32/packing.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/window_api.h"

namespace host::testing {
namespace {

// Each test calls Start itself instead of a SetUp doing it, because some first write the module's
// code with SetModule, and that has to happen before the project is opened.
class DocumentTest : public HostTest {
 protected:
  void Start() { StartShown(); }

  // Valid only after Start: it goes through doc(), which is null until the add-in is connected and
  // has its document.
  comctl::TreeView& tree() { return *doc()->state().treMain; }
};

TEST_F(DocumentTest, ResizeKeepsTheButtonsAndLetsTheTreeFillTheRest) {
  Start();
  struct Case {
    float width, height;
    // The tree gets the height left below kTreeTop, and never less than nothing: 4500 leaves 4005,
    // while 300 would give -195 and is held at 0.
    float tree_height;
  } cases[] = {{3000, 4500, 4500 - 495}, {6000, 9000, 9000 - 495}, {3000, 300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    window()->Resize(c.width, c.height);
    EXPECT_EQ(tree().Left(), 0);
    EXPECT_EQ(tree().Top(), 495);
    EXPECT_EQ(tree().Width(), c.width);
    EXPECT_EQ(tree().Height(), c.tree_height);
    // The buttons stay at the same place in each case; only the tree follows the size of the
    // window.
    EXPECT_EQ(doc()->state().cmdCode.Left(), 90);
    EXPECT_EQ(doc()->state().cmdForm.Left(), 495);
    EXPECT_EQ(doc()->state().cmdForm.Top(), 60);
  }
}

TEST_F(DocumentTest, RightClickOnTheBackgroundOffersFiveItemsWhereThePointerIs) {
  Start();
  toolwindow::DocState& state = doc()->state();
  std::vector<int32_t> clicks;
  // Records item numbers as the menu reports them, counted from 1 with the separators included.
  state.c_menu->Click.Connect([&](int32_t item) { clicks.push_back(item); });

  // A left click shows nothing.
  win32::SendMessageA(state.hWnd, win32::WM_LBUTTONUP, 0, win32::MAKELPARAM(20, 10));
  // The menu is still empty here and has five items after the right click below, so its items are
  // filled in by that click and not at start.
  EXPECT_EQ(state.c_menu->Count(), 0);

  // A person who notes where the menu opened, then chooses "About".
  struct Watching : win32::MenuDriver {
    // Wraps the scripted driver rather than replacing it: both calls are passed on, and the only
    // addition is a note of the first rectangle seen.
    win32::ScriptedMenuDriver script;
    std::optional<win32::RECT> opened;
    bool WaitForMenuInput(const win32::MenuTracker& tracker) override {
      // The driver is asked for input repeatedly while a menu is open, so only the first sight of
      // an open menu is kept; a later one must not overwrite the place where it opened.
      if (!opened && !tracker.open().empty()) opened = tracker.open()[0].rect;
      return script.WaitForMenuInput(tracker);
    }
    void MenuLoopEnded() override { script.MenuLoopEnded(); }
  };
  auto person_at_menu = std::make_shared<Watching>();
  // The script has to be in place before the right click is sent, since the choice is made while
  // that message is still being handled; the checks after SendMessageA already find the click.
  person_at_menu->script.Script("click entry 2");
  win.SetMenuDriver(person_at_menu);
  win32::SendMessageA(state.hWnd, win32::WM_RBUTTONUP, 0, win32::MAKELPARAM(20, 10));
  win32::POINT at{20, 10};
  // The message carries a point in the window's client area, but the menu's rectangle is in screen
  // coordinates, so (20, 10) is converted before the two are compared.
  win32::ClientToScreen(state.hWnd, &at);
  ASSERT_TRUE(person_at_menu->opened);
  EXPECT_EQ(person_at_menu->opened->left, at.x);
  EXPECT_EQ(person_at_menu->opened->top, at.y);
  ASSERT_EQ(state.c_menu->Count(), 5);
  const char16_t* captions[] = {u"&Properties", u"-", u"&About Fernwick", u"-", u"&Help"};
  const char16_t* keys[] = {u"ShowProperties", u"", u"ShowAbout", u"", u"ShowHelp"};
  // Menu items count from 1 and the arrays from 0, hence i - 1: item 3 is compared with
  // captions[2], the "About" entry.
  for (int32_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(state.c_menu->Caption(i), captions[i - 1]);
    EXPECT_EQ(state.c_menu->ItemKey(i), keys[i - 1]);
  }
  ASSERT_EQ(clicks.size(), 1u);
  // The number is turned back into a key before comparing, as a handler would do to know which
  // command was chosen.
  EXPECT_EQ(state.c_menu->ItemKey(clicks[0]), u"ShowAbout");
}

// The hook on the tree window: custom draw asks for item notifications at
// pre-paint and nothing else; every other notification keeps the answer
// of the window's own procedure.
TEST_F(DocumentTest, TreeNotificationsGetTheCustomDrawAnswerOrTheWindowsOwn) {
  Start();
  win32::WindowSpec spec;
  // The window answers 7 to WM_NOTIFY, a value the hook does not give for custom draw, so each
  // result shows which of the two answered.
  spec.proc = [](win32::HWND, win32::LONG msg, win32::WPARAM, win32::LPARAM) { return msg == win32::WM_NOTIFY ? 7 : 0; };
  win32::HWND window = win32::NewWindow(spec);
  subclass::MSubclass::AddMessageClient(doc(), window, win32::WM_NOTIFY);

  struct Case {
    int32_t code;
    uint32_t stage;
    // The value 32 asks for a notification for each item. The other two custom draw stages get 0,
    // which still is the hook's answer and not the window's 7; the last row is no custom draw, so
    // the 7 comes through.
    int32_t answer;
  } cases[] = {{comctl::NM_CUSTOMDRAW, comctl::CDDS_PREPAINT, 32},
               {comctl::NM_CUSTOMDRAW, comctl::CDDS_ITEMPREPAINT, 0},
               {comctl::NM_CUSTOMDRAW, comctl::CDDS_POSTPAINT, 0},
               {-2, 0, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    comctl::NMTVCUSTOMDRAW record;
    record.nmcd.hdr.code = c.code;
    record.nmcd.dwDrawStage = c.stage;
    // The record travels as a number in lParam, so the pinned struct must live until the send has
    // returned.
    win32::PinnedStruct pinned(record);
    EXPECT_EQ(win32::SendMessageA(window, win32::WM_NOTIFY, 0, pinned.lParam()), c.answer);
  }
  // Takes away exactly the client, window and message that were added above; the document's hook
  // on its own tree is untouched and is used next.
  subclass::MSubclass::RemoveMessageClient(doc().get(), window, win32::WM_NOTIFY);

  // The tree itself paints through the hook.
  gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
  EXPECT_NO_THROW(tree().Paint(dc));
  gdi::DeleteDC(dc);
}

TEST_F(DocumentTest, ExpandingAComponentShowsItsCodeWithErrorsInView) {
  // The If is never closed and the Next has no For, which gives the error lines counted at the
  // end. The second line of Sub Main's block holds two statements, and the string is too long to
  // be shown whole.
  SetModule("Attribute VB_Name = \"modMain\"\nOption Explicit\nSub Main()\n    If ready Then\n"
            "        total = total + 1: count = count + 1\n    Next\nEnd Sub\n"
            "Function Describe() As String\n    Describe = \"a description that is much longer than fifty characters\"\n"
            "End Function\n");
  Start();
  auto component = tree().Nodes()->Item(u"modMain~Shop~");
  // Expanding is what loads the code; the nodes looked up below are found after it.
  component->Expanded(true);
  struct Row {
    const char16_t* key;
    const char16_t* text;
    // Colours are in blue-green-red order, so 16711680 (0xFF0000) is blue, the colour of the
    // keyword lines here, and 255 is red.
    int32_t colour;
  } rows[] = {
      {u"SmodMain~Shop~@0", u"Option Explicit", 0},
      {u"SmodMain~Shop~@1", u"Sub Main()", 16711680},
      {u"SmodMain~Shop~@2", u"If ready Then", 16711680},
      {u"SmodMain~Shop~@3", u"total = total + 1: count = count + 1", 0},
      {u"SmodMain~Shop~@@~3", u" count = count + 1", 0},
      {u"SmodMain~Shop~@7", u"Describe = \"a description that is much longer t...", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(com::ToUtf8(r.key));
    auto node = tree().Nodes()->Find(r.key);
    // Keys number the code lines from 0 without the Attribute line: "Option Explicit" is @0 and
    // the Describe assignment @7. The part after a colon gets its own node under @@~ with the
    // number of its line, and keeps its leading space.
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Text(), r.text);
    EXPECT_EQ(node->ForeColor(), static_cast<gdi::OLE_COLOR>(r.colour));
  }
  // The row shows 47 characters and three dots, 50 in all; the full line is kept in the node's
  // Tag.
  EXPECT_EQ(tree().Nodes()->Find(u"SmodMain~Shop~@7")->Tag().String(),
            u"Describe = \"a description that is much longer than fifty characters\"");
  // Every error line is red and lies in an expanded row.
  std::string rows_text = tree().RowsText();
  int errors = 0;
  for (const auto& node : tree().Nodes()->All()) {
    if (node->ForeColor() != 255) continue;
    ++errors;
    EXPECT_NE(rows_text.find(com::ToUtf8(node->Text())), std::string::npos) << com::ToUtf8(node->Text());
  }
  // Without this count the loop above would also pass for a tree that has no red node at all.
  EXPECT_GE(errors, 2);
  EXPECT_TRUE(tree().Visible());
}

TEST_F(DocumentTest, AComponentTooBigForTheTreeIsRefusedWithAMessage) {
  std::string code = "Attribute VB_Name = \"modMain\"\n";
  // One statement to a line, as many as the limit and its tolerance together, which is already
  // enough to be refused.
  for (int i = 0; i < toolwindow::kLineLimit + toolwindow::kLineTolerance; ++i) code += "x = 1\n";
  SetModule(code);
  Start();
  auto component = tree().Nodes()->Item(u"modMain~Shop~");
  component->Expanded(true);
  ASSERT_EQ(person().shown().size(), 1u);
  EXPECT_EQ(person().shown()[0].title, u"Too Many Lines");
  // None of the code is left in the tree after a refusal: the component has the single child "Code
  // List". The count is asserted first because Child() is dereferenced next.
  ASSERT_EQ(component->Children(), 1);
  EXPECT_EQ(component->Child()->Text(), u"Code List");
  EXPECT_TRUE(tree().Visible());
}

// The document hands the tree's events and the buttons' clicks to the
// explorer: a person opens a component, views its code and renames it.
TEST_F(DocumentTest, ThePersonsClicksKeysAndEditsReachTheExplorer) {
  Start();
  comctl::TreeViewDriver hand(tree());
  auto folder = tree().Nodes()->Item(u"Type~Modules~Shop");
  tree().Nodes()->Item(u"Project~Shop")->Expanded(true);
  folder->Expanded(true);
  // The project and its folder are expanded first so that the module has a row to click.
  hand.Click(hand.At(*tree().Nodes()->Item(u"modMain~Shop~")));
  hand.Press(win32::VK_RIGHT);
  EXPECT_EQ(tree().Nodes()->Item(u"modMain~Shop~")->Child()->Text(), u"Option Explicit");
  EXPECT_TRUE(doc()->state().cmdCode.Enabled());
  // A standard module has code but no form, so selecting it enables only one of the two view
  // buttons.
  EXPECT_FALSE(doc()->state().cmdForm.Enabled());
  doc()->state().cmdCode.PerformClick();
  auto module = ide_->FindProject(u"Shop")->FindComponent(u"modMain");
  EXPECT_EQ(ide_->ActiveCodePane(), module->pane());

  // F2 opens the label for editing, the typed text replaces the old name and Return commits it.
  hand.Press(comctl::VK_F2);
  hand.Type(u"modShop");
  hand.Press(win32::VK_RETURN);
  EXPECT_EQ(module->Name(), u"modShop");
  // The component's name is part of the node's key, so a rename has to change the key too; code
  // that kept the old key would no longer find the node.
  EXPECT_TRUE(tree().Nodes()->Find(u"modShop~Shop~"));
  EXPECT_FALSE(tree().Nodes()->Find(u"modMain~Shop~"));
}

TEST_F(DocumentTest, F1OpensTheHelpShippedAsHtml) {
  Start();
  EXPECT_EQ(doc()->HelpFile(), com::FromUtf8(FERNWICK_SOURCE_DIR "/docs/help/Fernwick.chm"));
  std::filesystem::path opened;
  ide_->help_viewer = [&](const std::filesystem::path& file) { opened = file; };
  window()->Help();
  // The help file is named with .chm, but the viewer gets the .html file of the same name beside
  // it.
  EXPECT_EQ(opened, std::filesystem::path(FERNWICK_SOURCE_DIR "/docs/help/Fernwick.html"));

  // The key itself, pressed while the tree has the focus, as the Help
  // command sends it.
  opened.clear();
  win32::SetFocus(tree().ClientWindow());
  // The path was cleared above so that this check cannot pass on what the direct Help call left
  // behind.
  win32::SendKeys(u"{F1}", true);
  EXPECT_EQ(opened.filename(), "Fernwick.html");

  // Elsewhere F1 is not the add-in's.
  opened.clear();
  win32::WindowSpec spec;
  win32::SetFocus(win32::NewWindow(spec));
  win32::SendKeys(u"{F1}", true);
  EXPECT_TRUE(opened.empty());
}

TEST_F(DocumentTest, HelpThatIsMissingIsReportedNotOpened) {
  Start();
  // HelpFile() reads this field at each call, so changing it after the start is enough.
  doc()->state().help_file = com::FromUtf8((dir.path() / "Nowhere.chm").string());
  bool opened = false;
  ide_->help_viewer = [&](const std::filesystem::path&) { opened = true; };
  window()->Help();
  EXPECT_FALSE(opened);
  ASSERT_FALSE(ide_->problems().empty());
  EXPECT_NE(ide_->problems().back().find("Nowhere.chm"), std::string::npos);
}

TEST_F(DocumentTest, ShowingAgainShowsTheProjectsOpenNow) {
  Start();
  // The second project is opened while the window is hidden, so its nodes can only be checked
  // after Show has run again.
  connect()->Hide();
  dir.Write("Tools/Tools.vbp", Crlf("Type=Exe\nModule=modTools; modTools.bas\nName=\"Tools\"\n"));
  dir.Write("Tools/modTools.bas", Crlf("Attribute VB_Name = \"modTools\"\n"));
  ide_->OpenProject(dir.path() / "Tools" / "Tools.vbp");
  connect()->Show();
  // Two spaces stand for one level, so the text matches only when Tools is a root with Modules
  // directly below it.
  EXPECT_NE(Tree().find("Tools\n  Modules\n    modTools\n"), std::string::npos) << Tree();
}

}  // namespace
}  // namespace host::testing
