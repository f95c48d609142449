// Label editing on the selected node: BeforeLabelEdit may refuse it,
// AfterLabelEdit decides whether the new text stays.
#include <gtest/gtest.h>

#include "platform/comctl/test_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/painting.h"

namespace comctl {
namespace {

class LabelEditTest : public TreeTest {
 protected:
  // Both handlers write to log, so a test can check which events came and in what order. Form1 is
  // expanded so that its child, code, has a row that can be clicked.
  void SetUp() override {
    node = Add(nullptr, u"Form1");
    code = nodes().Add(node, tvwChild, u"SForm1@1", u"Dim x");
    node->Expanded(true);
    tree->SelectedItem(node);
    tree->BeforeLabelEdit.Connect([this](int16_t& cancel) {
      log.push_back("BeforeLabelEdit");
      // Refusal goes by the selected node's key: SForm1@1 holds an '@', so an edit of code is
      // cancelled, with -1 as COM's True.
      if (tree->SelectedItem()->Key().find(u"@") != std::u16string::npos) cancel = -1;
    });
    tree->AfterLabelEdit.Connect([this](int16_t& cancel, std::u16string& new_string) {
      log.push_back("AfterLabelEdit " + Utf8(new_string));
      if (new_string.find(u'~') != std::u16string::npos) cancel = -1;
    });
  }
  std::shared_ptr<Node> node, code;
};

TEST_F(LabelEditTest, AcceptedOrCancelled) {
  struct Case {
    const char* what;
    std::u16string typed;
    int32_t end_key;
    const char16_t* text_after;
    std::vector<std::string> events;
  } cases[] = {
      {"accepted", u"Main", win32::VK_RETURN, u"Main", {"BeforeLabelEdit", "AfterLabelEdit Main"}},
      {"refused by AfterLabelEdit", u"Ma~in", win32::VK_RETURN, u"Form1",
       {"BeforeLabelEdit", "AfterLabelEdit Ma~in"}},
      {"abandoned with Escape", u"Main", win32::VK_ESCAPE, u"Form1", {"BeforeLabelEdit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The accepted case leaves Main in the node, so each round restores the text and empties log
    // before the edit starts.
    node->Text(u"Form1");
    log.clear();
    driver.Press(VK_F2);
    ASSERT_TRUE(tree->IsEditing());
    EXPECT_EQ(tree->EditText(), u"Form1");
    driver.Type(c.typed);  // the whole label is selected: typing replaces it
    EXPECT_EQ(tree->EditText(), c.typed);
    driver.Press(c.end_key);
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(node->Text(), c.text_after);
    // The Escape case expects no AfterLabelEdit: the handler is not asked and the old text stays.
    EXPECT_EQ(log, c.events);
  }
}

TEST_F(LabelEditTest, BeforeLabelEditRefusesCodeLines) {
  tree->SelectedItem(code);
  driver.Press(VK_F2);
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeLabelEdit"}));
}

TEST_F(LabelEditTest, BackspaceAndClickingElsewhere) {
  driver.Press(VK_F2);
  driver.Press(win32::VK_DOWN);  // while editing, keys move nothing
  driver.Type(u"Ab");
  // Ab replaces the selected Form1, Backspace takes off the b, and c makes it Ac.
  driver.Press(win32::VK_BACK);
  driver.Type(u"c");
  EXPECT_EQ(tree->EditText(), u"Ac");
  driver.Click(driver.At(*code));  // a press elsewhere ends the edit, accepting it
  EXPECT_EQ(node->Text(), u"Ac");
  EXPECT_EQ(tree->SelectedItem(), code);
}

// The label edits as an edit box does: the caret keys, Delete, the
// clipboard, a press inside the label placing the caret and a drag
// selecting; the selection shows in the highlight colour.
TEST_F(LabelEditTest, TheLabelEditsAsAnEditBox) {
  auto chord = [&](int32_t modifier, int32_t vk) {
    win32::SetKeyDown(modifier, true);
    driver.Press(vk);
    win32::SetKeyDown(modifier, false);
  };
  auto highlighted = [&] {
    const std::shared_ptr<gdi::Surface> shown = win32::PictureOfWindow(tree->ClientWindow());
    const gdi::RECT label = tree->LabelRect(*node);
    int32_t count = 0;
    for (int32_t y = label.top; y < label.bottom; ++y)
      for (int32_t x = label.left; x < label.right + 40; ++x)
        count += shown->GetColor(x, y) == gdi::GetSysColor(gdi::COLOR_HIGHLIGHT);
    return count;
  };
  driver.Press(VK_F2);
  EXPECT_GT(highlighted(), 0);  // the whole label selected
  driver.Press(win32::VK_HOME);
  EXPECT_EQ(highlighted(), 0);
  driver.Press(win32::VK_RIGHT);
  driver.Press(win32::VK_RIGHT);
  driver.Press(win32::VK_RIGHT);
  driver.Type(u"X");
  EXPECT_EQ(tree->EditText(), u"ForXm1");
  driver.Press(win32::VK_END);
  chord(win32::VK_SHIFT, win32::VK_LEFT);
  chord(win32::VK_SHIFT, win32::VK_LEFT);
  driver.Press(win32::VK_DELETE);
  EXPECT_EQ(tree->EditText(), u"ForX");
  chord(win32::VK_CONTROL, 'A');
  chord(win32::VK_CONTROL, 'C');
  driver.Press(win32::VK_END);
  chord(win32::VK_CONTROL, 'V');
  EXPECT_EQ(tree->EditText(), u"ForXForX");
  const gdi::RECT label = tree->LabelRect(*node);
  const int32_t middle = (label.top + label.bottom) / 2;
  driver.Click({label.left + 1, middle});  // inside the box, before the first character
  ASSERT_TRUE(tree->IsEditing());
  driver.Type(u"_");
  EXPECT_EQ(tree->EditText(), u"_ForXForX");
  driver.LeftDown({label.left + 1, middle});
  driver.MoveTo({label.right + 200, middle}, true);  // past the end: to the end
  driver.LeftUp({label.right + 200, middle});
  EXPECT_GT(highlighted(), 0);
  driver.Type(u"Main");
  EXPECT_EQ(tree->EditText(), u"Main");
  driver.Press(win32::VK_RETURN);
  EXPECT_EQ(node->Text(), u"Main");
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeLabelEdit", "AfterLabelEdit Main"}));
}

// A double click inside the label being edited selects a word there; it
// neither expands the node nor ends the edit.
TEST_F(LabelEditTest, ADoubleClickInTheEditedLabelSelectsAWord) {
  node->Text(u"Main Form");
  int32_t double_clicks = 0;
  tree->DblClick.Connect([&] { ++double_clicks; });
  driver.Press(VK_F2);
  const gdi::RECT label = tree->LabelRect(*node);
  driver.DoubleClick({label.right - 3, (label.top + label.bottom) / 2});
  ASSERT_TRUE(tree->IsEditing());
  driver.Type(u"Window");
  EXPECT_EQ(tree->EditText(), u"Main Window");
  EXPECT_TRUE(node->Expanded());
  EXPECT_EQ(double_clicks, 0);
}

TEST_F(LabelEditTest, HandlerThatRebuildsTheTree) {
  tree->AfterLabelEdit.Connect([this](int16_t&, std::u16string& new_string) {
    // The edited node leaves the tree inside its own event, so the one row checked below has to
    // come from this handler's Add.
    nodes().Clear();
    Add(nullptr, new_string);
  });
  tree->StartLabelEdit();
  driver.Type(u"Renamed");
  driver.Press(win32::VK_RETURN);
  // The fixture's shared reference keeps the removed node's object alive, so it can still be
  // asked.
  EXPECT_FALSE(node->IsLive());
  EXPECT_EQ(tree->RowsText(), "  Renamed\n");
}

TEST_F(LabelEditTest, SecondClickOnTheSelectedLabelEditsIt) {
  auto wait = [&](win32::DWORD ms) {
    // The clock moves first, so that whatever falls due within ms is there to be pumped.
    win.clock().Advance(ms);
    win32::PumpMessages();
  };
  driver.Click(driver.At(*code));  // selects: no edit
  wait(600);
  EXPECT_FALSE(tree->IsEditing());
  driver.DoubleClick(driver.At(*code));  // a double click is no edit either
  wait(600);
  EXPECT_FALSE(tree->IsEditing());
  driver.Click(driver.At(*node));
  // The first click moves the selection from code to node, and this one lands on a label already
  // selected. No edit is open after 400 ms, but one is after 400 + 100 = 500.
  driver.Click(driver.At(*node));
  wait(400);
  EXPECT_FALSE(tree->IsEditing());
  wait(100);
  EXPECT_TRUE(tree->IsEditing());
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeLabelEdit"}));
}

TEST_F(LabelEditTest, ManualModeIgnoresF2) {
  tree->LabelEdit(tvwManual);
  driver.Press(VK_F2);
  EXPECT_FALSE(tree->IsEditing());
  // Manual mode stops the key, not a call from the program.
  tree->StartLabelEdit();
  EXPECT_TRUE(tree->IsEditing());
}

}  // namespace
}  // namespace comctl
