// The events a person's input raises, in order, and handlers that change
// the tree while an event runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/comctl/test_fixture.h"

namespace comctl {
namespace {

using Log = std::vector<std::string>;

class EventsTest : public TreeTest {
 protected:
  // P1 > C1 > Code, C2; P2.
  void SetUp() override {
    p1 = Add(nullptr, u"P1");
    c1 = Add(p1, u"C1");
    Add(c1, u"Code");
    c2 = Add(p1, u"C2");
    p2 = Add(nullptr, u"P2");
    p1->Expanded(true);
    Record();
  }
  std::shared_ptr<Node> p1, c1, c2, p2;
};

TEST_F(EventsTest, MouseInputRaisesEventsInOrder) {
  struct Case {
    const char* what;
    std::function<void()> input;
    Log expected;
    const char16_t* selected_after;
  } cases[] = {
      {"left click on a label", [&] { driver.Click(driver.At(*c2)); },
       {"MouseDown 1 0 690,675", "MouseUp 1 0 690,675", "NodeClick C2", "Click"}, u"C2"},
      {"left click right of the label", [&] { driver.Click({150, 45}); },
       {"MouseDown 1 0 2250,675", "MouseUp 1 0 2250,675", "Click"}, nullptr},
      {"right click on a label", [&] { driver.RightClick(driver.At(*c2)); },
       {"MouseDown 2 0 690,675", "MouseUp 2 0 690,675"}, nullptr},
      {"click on a button", [&] { driver.Click({28, 27}); },
       {"MouseDown 1 0 420,405", "Expand C1", "MouseUp 1 0 420,405"}, nullptr},
      {"double click on a node with children", [&] { driver.DoubleClick(driver.At(*c1)); },
       {"MouseDown 1 0 690,405", "MouseUp 1 0 690,405", "NodeClick C1", "Click", "DblClick", "Expand C1",
        "MouseUp 1 0 690,405"},
       u"C1"},
      {"shift held", [&] { driver.Hold(true, false); driver.RightClick({0, 0}); driver.Hold(false, false); },
       {"MouseDown 2 1 0,0", "MouseUp 2 1 0,0"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    tree->SelectedItem(nullptr);
    c1->Expanded(false);
    log.clear();
    c.input();
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(tree->SelectedItem(), c.selected_after ? nodes().Item(std::u16string(c.selected_after)) : nullptr);
  }
}

TEST_F(EventsTest, KeysMoveTheSelectionAndToggle) {
  tree->SelectedItem(p1);
  driver.Press(win32::VK_DOWN);
  driver.Press(win32::VK_RIGHT);  // C1 collapsed: expand
  driver.Press(win32::VK_RIGHT);  // expanded: to its child
  driver.Press(win32::VK_LEFT);   // a leaf: to the parent
  driver.Press(win32::VK_LEFT);   // expanded: collapse
  driver.Press(VK_ADD);
  driver.Press(VK_SUBTRACT);
  driver.Press(win32::VK_END);
  driver.Press(win32::VK_DOWN);  // already last: nothing
  driver.Press(win32::VK_HOME);
  EXPECT_EQ(log, (Log{"NodeClick C1", "Expand C1", "NodeClick Code", "NodeClick C1", "Collapse C1", "Expand C1",
                      "Collapse C1", "NodeClick P2", "NodeClick P1"}));
}

// Rows that do not fit show the scroll bar at the right; its arrows, track
// and thumb scroll the rows, and the nodes hear nothing of presses on it.
TEST_F(EventsTest, TheScrollBarScrollsTheRowsAndKeepsItsPressesToItself) {
  for (int i = 0; i < 30; ++i) {
    std::u16string name = u"N";
    for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
    Add(nullptr, name);
  }
  const std::string rows_text = tree->RowsText();
  const int32_t rows = static_cast<int32_t>(std::count(rows_text.begin(), rows_text.end(), '\n'));
  win32::RECT client{};
  win32::GetClientRect(tree->ClientWindow(), &client);
  const int32_t x = client.right - 8, bottom = client.bottom;
  log.clear();
  driver.Click({x, bottom - 8});  // the down arrow
  EXPECT_EQ(tree->TopRow(), 1);
  driver.Click({x, 8});  // the up arrow
  EXPECT_EQ(tree->TopRow(), 0);
  driver.Click({x, bottom - 20});  // the track below the thumb: a page on
  const int32_t page = tree->TopRow();
  EXPECT_GT(page, 1);
  driver.Click({x, 18});  // the track above the thumb: back to the top
  EXPECT_EQ(tree->TopRow(), 0);
  // The thumb, at the top of the track, dragged past the bottom.
  driver.LeftDown({x, 18});
  driver.MoveTo({x, bottom + 100}, true);
  driver.LeftUp({x, bottom + 100});
  EXPECT_EQ(tree->TopRow(), rows - page);
  EXPECT_EQ(log, Log{});
}

TEST_F(EventsTest, SettingExpandedRaisesTheEventOnChangesOnly) {
  tree->SelectedItem(nodes().Item(u"Code"));
  c1->Expanded(true);
  c1->Expanded(true);
  p1->Expanded(false);  // the selection inside moves up to P1
  EXPECT_EQ(log, (Log{"Expand C1", "Collapse P1"}));
  EXPECT_EQ(tree->SelectedItem(), p1);
  EXPECT_TRUE(c1->Expanded());  // inner state is kept
}

// As the explorer does: collapsing a component replaces its node, with its
// whole code tree, by a fresh one holding a placeholder.
TEST_F(EventsTest, CollapseHandlerMayReplaceTheNode) {
  tree->Collapse.Connect([&](const TreeView::NodeRef& node) {
    if (node->Parent() != p1) return;
    std::u16string key = node->Key();
    auto before = node->Previous();
    auto after = node->Next();
    nodes().Remove(key);
    auto fresh = before  ? nodes().Add(before, tvwNext, key, key)
                 : after ? nodes().Add(after, tvwPrevious, key, key)
                         : nodes().Add(p1, tvwChild, key, key);
    nodes().Add(fresh, tvwChild, u"Code - " + key, u"Code List");
  });
  // Expanding loads a code tree in place of the placeholder.
  tree->Expand.Connect([&](const TreeView::NodeRef& node) {
    if (node->Parent() != p1) return;
    while (node->Child()) nodes().Remove(node->Child());
    for (int i = 0; i < 3; ++i) nodes().Add(node, tvwChild, {}, u"line");
  });
  driver.Click({28, 27});  // C1's button: expand
  EXPECT_EQ(tree->RowsText(), "- P1\n  - C1\n      line\n      line\n      line\n    C2\n~  P2\n");
  tree->SelectedItem(c1->Child());
  driver.Click({28, 27});  // collapse: the handler replaces C1
  // The selection moved up to C1 and, as C1 went, on to its next sibling.
  EXPECT_EQ(tree->RowsText(), "- P1\n  + C1\n    C2 [selected]\n  P2\n");
  EXPECT_FALSE(c1->IsLive());
  EXPECT_EQ(nodes().Item(u"C1")->Next(), c2);
  EXPECT_EQ(nodes().Count(), 5);
}

TEST_F(EventsTest, HandlersRemovingNodesDuringMouseEvents) {
  // The node pressed goes in MouseDown: no NodeClick for it, Click still comes.
  auto id = tree->MouseDown.Connect([&](int16_t, int16_t, float, float) { nodes().Remove(u"C2"); });
  driver.Click(driver.At(*c2));
  tree->MouseDown.Disconnect(id);
  EXPECT_EQ(log, (Log{"MouseDown 1 0 690,675", "MouseUp 1 0 690,675", "Click"}));
  EXPECT_EQ(tree->SelectedItem(), nullptr);

  // The clicked node's project goes in NodeClick; the selection moves on.
  log.clear();
  tree->NodeClick.Connect([&](const TreeView::NodeRef& n) {
    if (n->IsLive() && n->Root() == p1) nodes().Remove(p1);
  });
  driver.Click(driver.At(*c1));
  EXPECT_EQ(log.back(), "Click");
  EXPECT_EQ(tree->SelectedItem(), p2);
  EXPECT_EQ(tree->RowsText(), "  P2 [selected]\n");
}

TEST_F(EventsTest, MouseMoveReportsButtonsAndTwips) {
  std::vector<std::pair<int16_t, float>> moves;
  tree->MouseMove.Connect([&](int16_t button, int16_t, float x, float) {
    moves.push_back({button, x});
    tree->ToolTipText(tree->HitTest(x, 0) ? u"over P1" : u"");
  });
  driver.MoveTo({25, 3});
  EXPECT_EQ(tree->ToolTipText(), u"over P1");
  driver.MoveTo({150, 3}, true);
  EXPECT_EQ(tree->ToolTipText(), u"");
  EXPECT_EQ(moves, (std::vector<std::pair<int16_t, float>>{{0, 375.0f}, {1, 2250.0f}}));
}

TEST_F(EventsTest, APressTakesTheKeyboard) {
  EXPECT_NE(win32::GetFocus(), tree->ClientWindow());
  driver.RightClick({150, 100});
  EXPECT_EQ(win32::GetFocus(), tree->ClientWindow());
}

TEST_F(EventsTest, HiddenControlTakesNoInput) {
  tree->Visible(false);
  driver.Click(driver.At(*p1));
  driver.Press(win32::VK_DOWN);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace comctl
