/*
 * Loads components' code into the tool window's tree and checks the resulting nodes: keys,
 * colours, shortened texts, tags and which of them are open. A load starts in one of two ways: a
 * test calls Load itself, or it connects the handlers and expands the component node. The limit
 * tests pad the tree with filler nodes, so that a load of known size lands exactly on a bound or
 * just past it. Message boxes are recorded, and their number tells whether a load was refused or
 * the settings failed.
 */
#include "addin/toolwindow/code_tree_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "addin/engine/cls_line.h"
#include "addin/toolwindow/test_fixture.h"
#include "platform/win32/dialogs.h"

namespace toolwindow::testing {
namespace {

// Lines separated by CR LF, as the code module returns them.
std::u16string Code(std::initializer_list<const char*> lines) {
  std::u16string text;
  for (const char* line : lines) {
    // The break goes in only once there is text, so the last line ends without one, unlike in
    // Statements.
    if (!text.empty()) text += u"\r\n";
    text += com::FromUtf8(line);
  }
  return text;
}

// `n` statements, one per line.
std::u16string Statements(int n, const char* statement = "x = 1") {
  std::u16string text;
  for (int i = 0; i < n; ++i) text += com::FromUtf8(statement) + u"\r\n";
  return text;
}

// Each node under `parent`, depth-first: depth, key, colour, text, tag.
void Dump(const std::shared_ptr<comctl::Node>& parent, int depth, std::string& out) {
  for (auto n = parent->Child(); n; n = n->Next()) {
    out += std::to_string(depth) + " " + com::ToUtf8(n->Key()) + " " + std::to_string(n->ForeColor()) + " " +
           com::ToUtf8(n->Text());
    if (n->Tag().IsString()) out += " [" + com::ToUtf8(n->Tag().String()) + "]";
    out += n->Expanded() ? " (open)\n" : "\n";
    Dump(n, depth + 1, out);
  }
}

class CodeTreeLoaderTest : public ToolWindowTest {
 protected:
  std::string Tree(const std::shared_ptr<comctl::Node>& component) {
    std::string out;
    Dump(component, 1, out);
    return out;
  }
  // Top-level filler nodes, so the tree holds `count` nodes in all.
  void FillTo(int count) {
    // Counting on from the present size gives each filler its own key and adds nothing when the
    // tree already holds that many.
    for (int i = nodes().Count(); i < count; ++i) nodes().Add({}, comctl::tvwNext, u"F" + com::FromUtf8(std::to_string(i)), u"f");
  }
};

TEST_F(CodeTreeLoaderTest, LinesBecomeNodesWithKeysColoursTextsAndTags) {
  // 7 + 60 + 1 = 68 characters: past 50, so shown as 47 and three dots, but under 150, so the tag
  // holds all of it.
  std::string long_text = "Zed = \"" + std::string(60, 'a') + "\"";
  auto component = AddComponent(u"Module1", Code({"Option Explicit", "Sub Main()", "    If a Then",
                                                   "        x = 1: y = 2", "    Else", "End Sub",
                                                   long_text.c_str()}));
  Load(component);
  std::string tag = long_text;
  // Sub Main and Else are open because error lines lie below them; If a Then has none and stays
  // closed. Colours are BGR values: 255 is red, 16711680 (0xFF0000) blue. Both statements of the
  // split line keep its number at the end of their keys, @3 and @@~3.
  EXPECT_EQ(Tree(component),
            "1 SModule1~P~@0 0 Option Explicit\n"
            "1 SModule1~P~@ERROR~~1 255 ERROR - NO end sub\n"
            "1 SModule1~P~@1 16711680 Sub Main() (open)\n"
            "2 SModule1~P~@2 16711680 If a Then\n"
            "3 SModule1~P~@3 0 x = 1: y = 2\n"
            "3 SModule1~P~@@~3 0  y = 2\n"
            "2 SModule1~P~@4 16711680 Else (open)\n"
            "3 SModule1~P~@I5 255 NO START sub\n"
            "3 SModule1~P~@6 0 " + long_text.substr(0, 47) + "... [" + tag + "]\n"
            "2 SModule1~P~@ERROR~1~4 255 ERROR - NO end if\n");
}

TEST_F(CodeTreeLoaderTest, TextsPast50AreShortenedAndTaggedWithTheFirst150) {
  // 50 is the last length shown whole. At 51 the text is cut to 47 plus the dots, 50 in all, and
  // the tag keeps all 51; at 200 the tag is cut too, to 150.
  struct Case {
    size_t length;
    size_t shown;  // without the "..."
    size_t tag;    // 0: no Tag
  } cases[] = {{50, 50, 0}, {51, 47, 51}, {200, 47, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string statement = "x = \"" + std::string(c.length - 6, 'b') + "\"";
    auto component = AddComponent(u"M" + com::FromUtf8(std::to_string(c.length)), Code({statement.c_str()}));
    Load(component);
    auto node = component->Child();
    ASSERT_TRUE(node);
    EXPECT_EQ(Utf8(node->Text()), statement.substr(0, c.shown) + (c.tag ? "..." : ""));
    if (c.tag) {
      EXPECT_EQ(Utf8(node->Tag().String()), statement.substr(0, c.tag));
    } else {
      EXPECT_FALSE(node->Tag().IsString());
    }
  }
}

TEST_F(CodeTreeLoaderTest, EmptyComponentGetsNoNodes) {
  auto component = AddComponent(u"Empty", u"");
  Load(component);
  EXPECT_EQ(component->Children(), 0);
}

TEST_F(CodeTreeLoaderTest, DeepErrorIsExpandedIntoViewAfterLoading) {
  std::vector<const char*> lines(80, "x = 1");
  // Next j does not match For i, and nothing closes the For, the If or the Sub. The 80 statements
  // push the last error line far below the first, so it shows only if the tree is scrolled.
  lines.insert(lines.begin(), {"Sub A()", "If a Then", "For i = 1 To 2", "Next j"});
  std::u16string code;
  for (const char* l : lines) code += com::FromUtf8(l) + u"\r\n";
  auto component = AddComponent(u"Deep", code);
  ConnectHandlers();
  component->Expanded(true);
  EXPECT_EQ(loads, 1);
  std::string rows = doc.treMain->RowsText();
  // The misplaced Next is shown inside the For, and the last error line is
  // scrolled into view.
  EXPECT_NE(rows.find("\n~              ERROR NEXT STATEMENT NESTING\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n          ERROR - NO end if\n"), std::string::npos) << rows;
  EXPECT_TRUE(doc.treMain->Visible());
}

// The component node is not yet marked expanded (a reload, or a control
// that raises Expand first): the first error line's EnsureVisible expands
// it, and the expand handler must not refill it underneath the loader.
TEST_F(CodeTreeLoaderTest, ErrorLinesDoNotReenterTheExpandOfTheNodeBeingLoaded) {
  auto component = AddComponent(u"Module1", Code({"Sub A()", "If a Then", "End Sub", "x = 1"}));
  ConnectHandlers();
  Load(component);
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(component->Expanded());
  EXPECT_EQ(component->Children(), 2);  // the error line and the Sub
  // StartLoad puts the previous key back when it ends; a key left here would make handlers go on
  // leaving that node alone.
  EXPECT_TRUE(doc.loading_key.empty());
}

// The ceiling counts nodes: every statement of a colon-split line and every
// synthetic error line is a node.
TEST_F(CodeTreeLoaderTest, LineLimitCountsNodesAndCollapsesOtherComponentsFirst) {
  constexpr int kLines = 20;
  // With 20 new nodes, 32280 present make exactly 32300 and the other component stays open; 32281
  // make one too many, so it is collapsed. With nothing to collapse, 32675 still pass at the
  // ceiling of 32695, and 32676 are refused.
  struct Case {
    const char* name;
    int filler;        // nodes in the tree once the placeholder is gone
    bool other_open;   // another component is expanded
    bool collapsed;    // it was collapsed to make room
    bool refused;
  } cases[] = {
      {"exactly the limit", kLineLimit - kLines, true, false, false},
      {"one past the limit", kLineLimit - kLines + 1, true, true, false},
      {"the ceiling, nothing to collapse", kLineLimit + kLineTolerance - kLines, false, false, false},
      {"one past the ceiling", kLineLimit + kLineTolerance - kLines + 1, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nodes().Clear();
    nodes().Add({}, comctl::tvwNext, u"Project~P", u"P");
    nodes().Add(u"Project~P", comctl::tvwChild, u"Type~Modules~P", u"Modules");
    auto other = AddComponent(u"Other", Statements(3));
    auto component = AddComponent(u"Big", Statements(kLines / 2, "a = 1: b = 2"));
    ConnectHandlers();
    // Expanding loads the other component's statements, so it must come before FillTo counts the
    // nodes.
    if (c.other_open) other->Expanded(true);
    FillTo(c.filler + 1);  // the placeholder goes first
    size_t shown = user().shown().size();

    Load(component);
    EXPECT_EQ(nodes().Find(u"Other~P~")->Expanded(), c.other_open && !c.collapsed);
    if (c.refused) {
      ASSERT_EQ(user().shown().size(), shown + 1);
      EXPECT_EQ(user().shown().back().text, kTooManyLinesText);
      EXPECT_EQ(user().shown().back().title, kTooManyLinesTitle);
      EXPECT_EQ(user().shown().back().flags, win32::vbInformation);
      ASSERT_EQ(component->Children(), 1);
      EXPECT_EQ(Utf8(component->Child()->Key()), "Code - Big~P~");
      EXPECT_EQ(Utf8(component->Child()->Text()), "Code List");
      EXPECT_FALSE(component->Child()->Expanded());
      EXPECT_EQ(doc.nodeRoot, component->Child());
    } else {
      EXPECT_EQ(user().shown().size(), shown);
      EXPECT_EQ(component->Children(), kLines);
    }
    doc.treMain = std::make_unique<comctl::TreeView>(doc.hWnd, 0, 33, 300, 300);
    // StartLoad fetches the collection only when doc.nodes is empty, so a new control alone would
    // leave the loader working on the old one's nodes.
    doc.nodes = doc.treMain->Nodes();
  }
}

TEST_F(CodeTreeLoaderTest, TheComponentBeingExpandedIsNeverCollapsed) {
  auto component = AddComponent(u"Big", Statements(10));
  ConnectHandlers();
  component->Expanded(true);
  // One node past the ceiling, the component's own ten lines included; a reload swaps those for
  // ten new ones and stays at 32696. MakeRoom passes over the component by its key, which leaves
  // only the refusal.
  FillTo(kLineLimit + kLineTolerance + 1);
  Load(component);
  EXPECT_TRUE(nodes().Find(u"Big~P~")->Expanded());
  EXPECT_EQ(user().shown().size(), 1u);
}

// A collapse the tree refuses (here the handler opens the node again) must
// not make the loader pick the same node forever.
TEST_F(CodeTreeLoaderTest, ARefusedCollapseIsTriedOnce) {
  auto other = AddComponent(u"Other", Statements(3));
  auto component = AddComponent(u"Big", Statements(10));
  other->Expanded(true);
  int collapses = 0;
  doc.treMain->Collapse.Connect([&](const comctl::TreeView::NodeRef& node) {
    ++collapses;
    node->Expanded(true);
  });
  // Less the placeholder and plus ten lines this makes 32704, over the ceiling, so the other
  // component is tried. MakeRoom notes its key before collapsing it, finds no further candidate on
  // the next pass and gives up, hence the one box.
  FillTo(kLineLimit + kLineTolerance);
  Load(component);
  EXPECT_EQ(collapses, 1);
  EXPECT_EQ(user().shown().size(), 1u);
}

TEST_F(CodeTreeLoaderTest, AKeyInUseIsMadeDistinctBeforeItsLineNumber) {
  auto component = AddComponent(u"Module1", Code({"Sub A()", "x = 1", "End Sub"}));
  nodes().Add({}, comctl::tvwNext, u"SModule1~P~@0", u"in the way");
  Load(component);
  auto sub = nodes().Find(u"SModule1~P~@#0");
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->Parent(), component);
  EXPECT_EQ(sub->Children(), 1);
}

TEST_F(CodeTreeLoaderTest, SettingsThatCannotBeReadAreShownAndTheDefaultsUsed) {
  std::string path = ::testing::TempDir() + "/toolwindow-broken.reg";
  std::ofstream(path) << "not a registry file\n";
  doc.settings = std::make_shared<settings::mSettings>(
      std::make_shared<winreg::Registry>(std::make_unique<winreg::RegistryFile>(path)));
  auto component = AddComponent(u"Module1", Code({"Const A = 1", "x = 1"}));
  ConnectHandlers();
  component->Expanded(true);
  ASSERT_EQ(user().shown().size(), 1u);
  EXPECT_EQ(user().shown()[0].flags, win32::vbExclamation);
  EXPECT_FALSE(user().shown()[0].text.empty());
  // The load goes on after the message, and under the defaults the constant gets a node as well.
  EXPECT_EQ(component->Children(), 2);
  EXPECT_TRUE(doc.treMain->Visible());
}

}  // namespace
}  // namespace toolwindow::testing
