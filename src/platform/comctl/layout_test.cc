// Rows, hit testing in twips, EnsureVisible and scrolling, and the text
// dump of the rows.
#include <gtest/gtest.h>

#include "platform/comctl/test_fixture.h"

namespace comctl {
namespace {

class LayoutTest : public TreeTest {
 protected:
  // P1 (expanded) > Forms > Form1, Form2; P2 > Module1 (collapsed).
  void SetUp() override {
    p1 = Add(nullptr, u"P1");
    forms = Add(p1, u"Forms");
    Add(forms, u"Form1");
    Add(forms, u"Form2");
    p2 = Add(nullptr, u"P2");
    Add(p2, u"Module1");
    p1->Expanded(true);
  }
  // Twips at the middle of pixel (x, y).
  static float Tx(int32_t px) { return static_cast<float>(px * 15 + 7); }

  std::shared_ptr<Node> p1, forms, p2;
};

TEST_F(LayoutTest, RowsTextShowsExpandedRows) {
  tree->SelectedItem(forms);
  p1->Bold(true);
  EXPECT_EQ(tree->RowsText(),
            "- P1 [bold]\n"
            "  + Forms [selected]\n"
            "+ P2\n");
  forms->Expanded(true);
  EXPECT_EQ(tree->RowsText(),
            "- P1 [bold]\n"
            "  - Forms [selected]\n"
            "      Form1\n"
            "      Form2\n"
            "+ P2\n");
}

TEST_F(LayoutTest, HitTestFindsLabelsOnly) {
  // Rows are 18 pixels (13-pixel font + 3, at least an icon + 2); each
  // level indents 19; a label is its text (6 pixels a character) + 4.
  struct Case {
    const char* what;
    int32_t x, y;
    const char16_t* key;  // null: nothing
  } cases[] = {
      {"P1's label", 25, 9, u"P1"},
      {"P1's label, last pixel", 19 + 12 + 3, 17, u"P1"},
      {"right of P1's short label", 19 + 12 + 4, 9, nullptr},
      {"far right on P1's row", 150, 9, nullptr},
      {"P1's button column", 9, 9, nullptr},
      {"Forms, one level in", 40, 18 + 9, u"Forms"},
      {"Forms' indentation", 5, 18 + 9, nullptr},
      {"P2", 25, 36 + 9, u"P2"},
      {"below the last row", 25, 54 + 9, nullptr},
      {"left of the control", -3, 9, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = tree->HitTest(Tx(c.x), Tx(c.y));
    if (!c.key)
      EXPECT_EQ(hit, nullptr) << std::string(hit ? "hit" : "");
    else
      EXPECT_EQ(hit, nodes().Item(std::u16string(c.key)));
  }
}

TEST_F(LayoutTest, ImagesWidenTheHitAreaAndMoveTheLabel) {
  tree->ImageList(MakeImageList1());
  EXPECT_EQ(tree->HitTest(Tx(20), Tx(9)), p1);  // on the icon
  EXPECT_EQ(tree->LabelRect(*p1), (gdi::RECT{19 + 18, 1, 19 + 18 + 16, 17}));
  // Bold text is wider (7 pixels a character).
  p1->Bold(true);
  EXPECT_EQ(tree->LabelRect(*p1).right, 19 + 18 + 14 + 4);
}

TEST_F(LayoutTest, EnsureVisibleExpandsAncestorsAndScrolls) {
  p1->Expanded(false);
  for (int i = 0; i < 20; ++i) Add(p2, u"M" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
  auto deep = nodes().Item(u"Form2");
  Record();
  p2->Expanded(true);
  log.clear();
  auto last = nodes().Item(u"Mt");
  last->EnsureVisible();
  // 2 + 21 children of P2 = 23 rows, 6 per page: the last row is at the bottom.
  EXPECT_EQ(tree->TopRow(), 23 - 6);
  deep->EnsureVisible();
  EXPECT_EQ(log, (std::vector<std::string>{"Expand P1", "Expand Forms"}));
  EXPECT_EQ(tree->TopRow(), 3);  // Form2 is row 3 and comes in at the top
  EXPECT_EQ(tree->HitTest(Tx(60), Tx(9)), deep);
}

TEST_F(LayoutTest, EnsureVisibleLeavesANodeAHandlerRemoved) {
  p1->Expanded(false);
  auto form1 = nodes().Item(u"Form1");
  tree->Expand.Connect([&](const TreeView::NodeRef& n) {
    if (n == forms) nodes().Remove(u"Form1");
  });
  form1->EnsureVisible();
  EXPECT_TRUE(p1->Expanded());
  EXPECT_FALSE(form1->IsLive());
  EXPECT_EQ(tree->TopRow(), 0);
}

TEST_F(LayoutTest, ScrollingMovesRowsAndHitTests) {
  for (int i = 0; i < 10; ++i) Add(nullptr, u"T" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  // 3 rows + 10 = 13 rows, 6 in view.
  driver.Scroll(SB_LINEDOWN);
  EXPECT_EQ(tree->TopRow(), 1);
  EXPECT_EQ(tree->HitTest(Tx(40), Tx(9)), forms);
  driver.Scroll(SB_PAGEDOWN);
  driver.Scroll(SB_PAGEDOWN);
  EXPECT_EQ(tree->TopRow(), 13 - 6);  // clamped so the last page is full
  driver.Wheel(2);
  EXPECT_EQ(tree->TopRow(), 13 - 6 - 6);
  driver.Wheel(-1);
  EXPECT_EQ(tree->TopRow(), 4);
  driver.Scroll(SB_THUMBPOSITION, 2);
  EXPECT_EQ(tree->TopRow(), 2);
  std::string text = tree->RowsText();
  EXPECT_EQ(text.substr(0, text.find("+ P2")), "~- P1\n~  + Forms\n");
}

TEST_F(LayoutTest, SizeInTwipsMovesTheWindows) {
  EXPECT_EQ(tree->Left(), 150.0f);
  EXPECT_EQ(tree->Width(), 3000.0f);
  tree->Height(18 * 2 * 15);
  win32::RECT r;
  win32::GetClientRect(tree->ClientWindow(), &r);
  EXPECT_EQ(r.bottom, 36);
  tree->Height(-200);  // shorter than nothing: empty, not inverted
  win32::GetClientRect(tree->hWnd(), &r);
  EXPECT_EQ(r.bottom, 0);
  tree->Left(-15);
  win32::GetWindowRect(tree->hWnd(), &r);
  win32::RECT parent_rect;
  win32::GetWindowRect(parent, &parent_rect);
  EXPECT_EQ(r.left - parent_rect.left, -1);
}

}  // namespace
}  // namespace comctl
