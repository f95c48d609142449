// The text box as a person uses it: typing, the editing keys, a click that
// places the caret, and a text longer than the box, which scrolls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/text.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/look.h"
#include "platform/forms/picture.h"
#include "platform/forms/test_support.h"
#include "platform/win32/constants.h"
#include "platform/win32/painting.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"

namespace forms {
namespace {

using ::testing::ElementsAre;
using testing::FormsTest;

class BoxForm : public Form {
 public:
  BoxForm() : txt(*this, u"txt"), cmdOK(*this, u"cmdOK") {
    Caption(u"Box");
    ClientSize(3000, 900);
    txt.Move(120, 120, 1500, 330);  // 100 pixels wide
    cmdOK.Move(1800, 120, 1000, 330);
    cmdOK.Caption(u"OK");
    cmdOK.Default(true);
    cmdOK.Click.Connect([this] { Unload(); });
    txt.Change.Connect([this] { ++changes; });
  }
  TextBox txt;
  CommandButton cmdOK;
  int changes = 0;
};

// The text with "|" at the caret, or the selection in brackets.
std::string Marked(const TextBox& box) {
  std::string text = com::ToUtf8(box.Text());
  const size_t start = static_cast<size_t>(box.SelStart()), length = static_cast<size_t>(box.SelLength());
  if (length == 0) return text.insert(start, "|");
  return text.insert(start + length, "]").insert(start, "[");
}

// The pixel width of the first `n` characters of the box's text.
int32_t WidthOf(const TextBox& box, size_t n) {
  gdi::HDC dc = win32::GetDC(box.hWnd());
  int32_t width = 0;
  {
    SelectedFont font(dc, Font{});
    width = TextSize(dc, box.Text().substr(0, n), false).cx;
  }
  win32::ReleaseDC(box.hWnd(), dc);
  return width;
}

// The columns of the box (from its left edge) that are black from just
// below the top border to just above the bottom one: the caret.
std::vector<int32_t> CaretColumns(BoxForm& form) {
  const auto picture = PaintForm(form);
  gdi::RECT frame{}, box{};
  win32::GetWindowRect(form.hWnd(), &frame);
  win32::GetWindowRect(form.txt.hWnd(), &box);
  std::vector<int32_t> columns;
  for (int32_t x = box.left; x < box.right; ++x) {
    bool black = true;
    for (int32_t y = box.top + 3; y < box.bottom - 3 && black; ++y)
      black = picture->GetColor(x - frame.left, y - frame.top) == gdi::RGB(0, 0, 0);
    if (black) columns.push_back(x - box.left);
  }
  return columns;
}

class TextBoxTest : public FormsTest {};

TEST_F(TextBoxTest, TypingAndTheEditingKeys) {
  BoxForm form;
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(Marked(form.txt)); };
  person_.Type(u"Shop.vbp").Then(look)
      .Press(win32::VK_HOME).Then(look)
      .Press(win32::VK_RIGHT).Press(win32::VK_RIGHT).Press(win32::VK_DELETE).Then(look)
      .Type(u"o").Then(look)
      .Press(win32::VK_END).Press(win32::VK_BACK).Then(look)
      .ShiftPress(win32::VK_LEFT).ShiftPress(win32::VK_LEFT).Then(look)
      .Type(u"x").Then(look)                              // the selection replaced
      .ShiftPress(win32::VK_HOME).Then(look)
      .Press(win32::VK_LEFT).Then(look)                   // to the selection's start
      .Press(win32::VK_BACK).Press(win32::VK_LEFT).Then(look)  // nothing before the start
      .Press(win32::VK_END).Press(win32::VK_DELETE).Press(win32::VK_RIGHT).Then(look)  // nor after the end
      .Press(win32::VK_RETURN);  // the default button's
  form.Show(vbModal);
  EXPECT_THAT(seen, ElementsAre("Shop.vbp|", "|Shop.vbp", "Sh|p.vbp", "Sho|p.vbp", "Shop.vb|", "Shop.[vb]", "Shop.x|",
                                "[Shop.x]", "|Shop.x", "|Shop.x", "Shop.x|"));
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(form.changes, 8 + 1 + 1 + 1 + 1);  // eight letters, Delete, "o", Backspace, "x" over "vb"
}

// A character outside the BMP arrives as two WM_CHARs, as on Windows, and
// is one character to the keys that move over or delete it.
TEST_F(TextBoxTest, TheKeysTreatACharacterOutsideTheBmpAsOne) {
  BoxForm form;
  const std::u16string clef = u"\U0001D11E";
  std::vector<std::pair<std::u16string, int32_t>> seen;
  auto look = [&] { seen.emplace_back(form.txt.Text(), form.txt.SelStart()); };
  person_.Type(u"a" + clef + u"b").Press(win32::VK_LEFT).Press(win32::VK_LEFT).Then(look)
      .Press(win32::VK_RIGHT).Then(look)
      .Press(win32::VK_BACK).Then(look)
      .Type(clef).Press(win32::VK_HOME).Press(win32::VK_RIGHT).Press(win32::VK_DELETE).Then(look)
      .Press(win32::VK_RETURN);
  form.Show(vbModal);
  EXPECT_THAT(seen, ElementsAre(std::pair{u"a" + clef + u"b", 1}, std::pair{u"a" + clef + u"b", 3},
                                std::pair{std::u16string(u"ab"), 1}, std::pair{std::u16string(u"ab"), 1}));
}

TEST_F(TextBoxTest, TheVbPropertiesClampAndSettingTextRaisesChange) {
  BoxForm form;
  form.txt.Text(u"Inventory");
  EXPECT_EQ(Marked(form.txt), "|Inventory");
  form.txt.SelStart(3);
  form.txt.SelLength(100);
  EXPECT_EQ(Marked(form.txt), "Inv[entory]");
  EXPECT_EQ(form.txt.SelText(), u"entory");
  form.txt.SelLength(INT32_MAX);  // no further than the end, without overflowing
  EXPECT_EQ(Marked(form.txt), "Inv[entory]");
  form.txt.SelLength(-2);
  EXPECT_EQ(Marked(form.txt), "Inv|entory");
  form.txt.SelStart(-5);
  EXPECT_EQ(Marked(form.txt), "|Inventory");
  form.txt.Text(u"Inventory");  // the same text: no change
  EXPECT_EQ(form.changes, 1);
}

TEST_F(TextBoxTest, AClickPlacesTheCaretAtTheNearestCharacter) {
  BoxForm form;
  form.txt.Text(u"Billing.vbp");
  std::vector<std::string> seen;
  auto click = [&](int32_t x) {
    gdi::RECT r{};
    win32::GetWindowRect(form.txt.hWnd(), &r);
    win32::ClickAt({r.left + x, (r.top + r.bottom) / 2});
  };
  const int32_t text_left = 3;  // inside the sunken edge and the margin
  person_.Then([&] { click(text_left + WidthOf(form.txt, 3) + 1); }).Then([&] { seen.push_back(Marked(form.txt)); })
      .Then([&] { click(text_left + WidthOf(form.txt, 3) - 1); }).Then([&] { seen.push_back(Marked(form.txt)); })
      .Then([&] { click(98); }).Then([&] { seen.push_back(Marked(form.txt)); })  // past the end
      .Then([&] { click(1); }).Then([&] { seen.push_back(Marked(form.txt)); });  // on the border
  form.Show(vbModal);
  EXPECT_THAT(seen, ElementsAre("Bil|ling.vbp", "Bil|ling.vbp", "Billing.vbp|", "|Billing.vbp"));
}

TEST_F(TextBoxTest, SelectAllTheClipboardAndDraggingSelect) {
  BoxForm form;
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(Marked(form.txt)); };
  auto mouse = [&](win32::LONG msg, win32::WPARAM buttons, size_t chars) {
    const int32_t x = 3 + WidthOf(form.txt, chars);  // inside the sunken edge and the margin
    win32::PostMessageA(form.txt.hWnd(), msg, buttons, win32::MAKELPARAM(x, 10));
  };
  person_.Type(u"Billing").CtrlPress('A').Then(look)
      .CtrlPress('C').Press(win32::VK_END).CtrlPress('V').Then(look)
      .ShiftPress(win32::VK_HOME).CtrlPress('X').Then(look)
      .CtrlPress('V').CtrlPress('V').Then(look)
      .Press(win32::VK_HOME)  // the start in view again
      .Then([&] { mouse(win32::WM_LBUTTONDOWN, win32::MK_LBUTTON, 3); })
      .Then([&] { mouse(win32::WM_MOUSEMOVE, win32::MK_LBUTTON, 9); }).Then(look)
      .Then([&] { mouse(win32::WM_LBUTTONUP, 0, 9); })
      .Then([&] { mouse(win32::WM_MOUSEMOVE, 0, 12); }).Then(look)  // the button is up: nothing more
      .Press(win32::VK_RETURN);
  form.Show(vbModal);
  EXPECT_THAT(seen, ElementsAre("[Billing]", "BillingBilling|", "|", "BillingBillingBillingBilling|",
                                "Bil[lingBi]llingBillingBilling", "Bil[lingBi]llingBillingBilling"));
  EXPECT_EQ(form.changes, 7 + 1 + 1 + 2);  // seven letters, a paste, the cut, two pastes
}

TEST_F(TextBoxTest, ADoubleClickSelectsTheWordUnderThePointer) {
  BoxForm form;
  form.txt.Text(u"Sub Main");
  std::vector<std::string> seen;
  auto double_click = [&](size_t chars) {
    // On the right half of the character after the first `chars`.
    const int32_t x = 3 + (WidthOf(form.txt, chars) + 3 * WidthOf(form.txt, chars + 1)) / 4;
    win32::PostMessageA(form.txt.hWnd(), win32::WM_LBUTTONDOWN, win32::MK_LBUTTON, win32::MAKELPARAM(x, 10));
    win32::PostMessageA(form.txt.hWnd(), win32::WM_LBUTTONUP, 0, win32::MAKELPARAM(x, 10));
    win32::PostMessageA(form.txt.hWnd(), win32::WM_LBUTTONDBLCLK, win32::MK_LBUTTON, win32::MAKELPARAM(x, 10));
    win32::PostMessageA(form.txt.hWnd(), win32::WM_LBUTTONUP, 0, win32::MAKELPARAM(x, 10));
  };
  person_.Then([&] { double_click(7); }).Then([&] { seen.push_back(Marked(form.txt)); })
      .Then([&] { double_click(2); }).Then([&] { seen.push_back(Marked(form.txt)); })
      .Press(win32::VK_RETURN);
  form.Show(vbModal);
  EXPECT_THAT(seen, ElementsAre("Sub [Main]", "[Sub] Main"));
}

TEST_F(TextBoxTest, ALongTextScrollsToKeepTheCaretInView) {
  BoxForm form;
  const std::u16string path = u"/home/pat/projects/billing/Billing.vbp";  // far wider than the box
  struct Look {
    int32_t first;
    std::vector<int32_t> caret;
  };
  std::vector<Look> seen;
  auto look = [&] { seen.push_back({form.txt.FirstShown(), CaretColumns(form)}); };
  person_.Type(path).Then(look)
      .Press(win32::VK_HOME).Then(look)
      .Press(win32::VK_END).Then(look)
      .ShiftPress(win32::VK_HOME).Press(win32::VK_DELETE).Type(u"A.vbp").Then(look);  // short again
  form.Show(vbModal);
  ASSERT_EQ(seen.size(), 4u);
  // Typed to the end: the start scrolled away, the caret at the right edge.
  EXPECT_GT(seen[0].first, 0);
  ASSERT_EQ(seen[0].caret.size(), 1u);
  EXPECT_GE(seen[0].caret[0], 100 - 3 - 8);
  EXPECT_LE(seen[0].caret[0], 100 - 3);
  // Home shows the start, the caret inside the left margin.
  EXPECT_EQ(seen[1].first, 0);
  EXPECT_THAT(seen[1].caret, ElementsAre(3));
  // End scrolls back to where typing left it.
  EXPECT_EQ(seen[2].first, seen[0].first);
  EXPECT_EQ(seen[2].caret, seen[0].caret);
  // A short text shows whole.
  EXPECT_EQ(seen[3].first, 0);
  EXPECT_EQ(com::ToUtf8(form.txt.Text()), "A.vbp");
}

}  // namespace
}  // namespace forms
