// Pixels of the classic look (the focus rectangle, disabled text), and
// painting on WM_PAINT: what changes is painted again, and nothing else
// needs to be.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/look.h"
#include "platform/forms/picture.h"
#include "platform/forms/test_support.h"
#include "platform/gdi/png.h"
#include "platform/gdi/test_support.h"
#include "platform/win32/constants.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/painting.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"

namespace forms {
namespace {

using testing::FormsTest;

// Gives each system shade a letter, so that an expected picture can be written as rows of text.
const std::vector<std::pair<gdi::COLORREF, char>> kLegend = {
    {gdi::RGB(255, 255, 255), 'w'}, {gdi::RGB(212, 208, 200), '.'}, {gdi::RGB(128, 128, 128), 's'},
    {gdi::RGB(64, 64, 64), 'd'},    {gdi::RGB(0, 0, 0), 'X'},
};

class LookTest : public FormsTest {};

// A border pixel of the focus rectangle is black where x + y is even: (7, 1) sums to 8 and (0, 2)
// to 2, so both are drawn, while (7, 2) is not. The inside keeps its background.
TEST_F(LookTest, TheFocusRectangleIsDottedAndDisabledTextIsEmbossed) {
  gdi::testing::Canvas canvas(8, 4, gdi::RGB(212, 208, 200));
  DrawFocusRect(canvas.dc(), {0, 0, 8, 4});
  EXPECT_EQ(canvas.Picture({0, 0, 8, 4}, kLegend),
            "X.X.X.X.\n"
            ".......X\n"
            "X.......\n"
            ".X.X.X.X\n");
  gdi::testing::Canvas text(20, 16, gdi::RGB(212, 208, 200));
  // The last argument asks for the disabled look, so the black passed as text colour must not
  // appear.
  DrawCaption(text.dc(), u"I", {0, 0, 20, 16}, gdi::DT_LEFT, gdi::RGB(0, 0, 0), false);
  // The grey stroke with its white copy one pixel down and right, no black.
  bool white = false, grey = false, black = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 20; ++x) {
      white |= text.At(x, y) == gdi::RGB(255, 255, 255);
      grey |= text.At(x, y) == gdi::RGB(128, 128, 128);
      black |= text.At(x, y) == gdi::RGB(0, 0, 0);
      // Down and right of a grey pixel lies either the white copy or more of the stroke, so that
      // pixel must differ from the background. Without this check a copy shifted another way would
      // still pass.
      if (text.At(x, y) == gdi::RGB(128, 128, 128)) {
        EXPECT_NE(text.At(x + 1, y + 1), gdi::RGB(212, 208, 200)) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(white && grey && !black);
}

// A form whose controls overlap: a label over a picture box over a check
// box, and a button.
class OverlapForm : public Form {
 public:
  // In twips, the picture box spans 600 to 2100 across and 240 to 1140 down, so it meets the check
  // box (down to 360), the label (300 to 1500 across) and the red box (from 1800 across). The
  // button touches none of them.
  OverlapForm()
      : chk(*this, u"chk"), pic(*this, u"pic"), lbl(*this, u"lbl"), cmd(*this, u"cmd"), top(*this, u"top") {
    ClientSize(3000, 2000);
    chk.Caption(u"&Check");
    chk.Move(120, 120, 1800, 240);
    pic.Move(600, 240, 1500, 900);
    pic.BackColor(0xFFFFFF);
    lbl.Move(300, 300, 1200, 400);
    lbl.BackStyle(0);
    lbl.Caption(u"Over both");
    cmd.Caption(u"OK");
    cmd.Move(120, 1400, 1000, 375);
    cmd.Default(true);
    top.Move(1800, 600, 900, 900);  // over the picture box's right part
    top.BackColor(0x0000FF);
  }
  // Unloads while the controls still exist: the members are destroyed after this body and before
  // the Form base.
  ~OverlapForm() override { Unload(); }
  CheckBox chk;
  PictureBox pic;
  Label lbl;
  CommandButton cmd;
  PictureBox top;
};

TEST_F(LookTest, WhatChangesIsPaintedAgainAsAFullPaintWouldPaintIt) {
  OverlapForm form;
  struct Step {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"a click checks the box", [&] {
         gdi::RECT r{};
         win32::GetWindowRect(form.chk.hWnd(), &r);
         win32::ClickAt({r.left + 5, r.top + 5});  // on the square, beside the picture box
       }},
      {"Tab moves the focus to the button", [&] { win32::PressKey(win32::VK_TAB); }},
      {"a transparent label's caption", [&] { form.lbl.Caption(u"Shorter"); }},
      {"the picture box moves under the red one", [&] { form.pic.Left(form.pic.Left() + 400); }},
      {"the check box is disabled", [&] { form.chk.Enabled(false); }},
      {"the label is hidden", [&] { form.lbl.Visible(false); }},
      {"the title", [&] { form.Caption(u"A longer title than before"); }},
  };
  size_t at = 0;
  std::vector<std::string> differences;
  // Runs one step per call and compares the form after its own repainting with the form after the
  // whole of it was invalidated. Differences are collected rather than asserted here, so later
  // steps still run.
  std::function<void()> next = [&] {
    if (at == std::size(steps)) return;
    const Step& step = steps[at++];
    step.change();
    win32::PumpMessages();
    const std::unique_ptr<gdi::Surface> painted = PaintForm(form);
    win32::InvalidateRect(form.hWnd(), nullptr, 1);
    const std::unique_ptr<gdi::Surface> full = PaintForm(form);
    int differing = 0;
    for (int y = 0; y < full->height(); ++y)
      for (int x = 0; x < full->width(); ++x) differing += painted->GetColor(x, y) != full->GetColor(x, y);
    if (differing != 0) {
      differences.push_back(std::string(step.name) + ": " + std::to_string(differing) + " pixels");
      const std::string out = std::string(FERNWICK_BINARY_DIR) + "/test-output/forms-step-" + std::to_string(at) + ".png";
      gdi::WritePng(*painted, out);
      differences.back() += " (picture: " + out + ")";
    }
  };
  // Show blocks while the form is modal, so the steps are queued beforehand.
  for (size_t i = 0; i < std::size(steps); ++i) person_.Then(next);
  form.Show(vbModal);
  // An empty list of differences proves nothing if the steps did not run, so their count is
  // checked too.
  EXPECT_EQ(at, std::size(steps));
  EXPECT_EQ(differences, std::vector<std::string>{});
  EXPECT_EQ(form.chk.Value(), vbChecked);
}

}  // namespace
}  // namespace forms
