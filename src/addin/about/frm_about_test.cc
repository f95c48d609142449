// The About box with the test clock: where the panel starts, pausing and
// resuming, and the wrap-around once it has passed behind the header.
#include "addin/about/frm_about.h"

#include <gtest/gtest.h>

#include "platform/forms/app_object.h"
#include "platform/forms/test_support.h"
#include "platform/win32/constants.h"

namespace about {
namespace {

class frmAboutTest : public forms::testing::FormsTest {};

// Design values: the panel starts at lblDesc's bottom + 240 and wraps to
// 20 twips below the inside of the white box (4905 less its border).
constexpr float kStart = 615 + 420 + 240;
constexpr float kRestart = 4905 - 60 + 20;

TEST_F(frmAboutTest, ShowsTheApplicationsTitleVersionAndDescription) {
  frmAbout box;
  box.Load();
  const forms::AppObject& app = forms::App();
  EXPECT_EQ(app.Title, u"Quillbeck");
  EXPECT_EQ(box.lblMain.Caption(), u"Quillbeck 1.4");
  EXPECT_EQ(box.lblDesc.Caption(), u"VB 6.0 Add-In");
  EXPECT_EQ(box.Caption(), u"About Quillbeck");
  EXPECT_EQ(box.timMain.Interval(), 30);
  EXPECT_EQ(box.picUp.BackColor(), 0xFFFFFFu);
  EXPECT_NE(box.Image1.Picture(), nullptr);
}

TEST_F(frmAboutTest, ThePanelStartsAtTheSamePlaceOnEveryOpening) {
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    frmAbout box;
    float at_start = 0, after_wait = 0;
    person_.Then([&] { at_start = box.picIn.Top(); }).Wait(300).Then([&] { after_wait = box.picIn.Top(); })
        .Click(box.cmdOK);
    box.Show(forms::vbModal);
    EXPECT_FLOAT_EQ(at_start, kStart);
    EXPECT_FLOAT_EQ(after_wait, kStart - 100);  // ten steps of 10 twips
    EXPECT_FALSE(box.Loaded());
  }
}

TEST_F(frmAboutTest, AClickPausesAndResumesWithoutAJump) {
  frmAbout box;
  std::vector<float> tops;
  auto look = [&] { tops.push_back(box.picIn.Top()); };
  // Paused by a click on the panel's text, resumed by one on the title,
  // paused by one on the heading and resumed by one on the panel itself.
  person_.Wait(90).Click(box.Label1).Then(look).Wait(300).Then(look).Click(box.lblMain).Wait(60).Then(look)
      .Click(box.lblCap).Wait(300).Then(look).Click(box.picIn).Wait(30).Then(look).AltPress('O');
  box.Show(forms::vbModal);
  EXPECT_EQ(tops, (std::vector<float>{kStart - 30, kStart - 30, kStart - 50, kStart - 50, kStart - 60}));
  EXPECT_FALSE(box.Loaded());
}

TEST_F(frmAboutTest, AfterPassingBehindTheHeaderThePanelReappearsBelowTheBox) {
  frmAbout box;
  // The header's bottom is at 1005; the panel (4050 high) is level with it
  // at Top -3045, after 432 steps; the strict comparison moves it once more
  // and then it restarts.
  std::vector<float> tops;
  auto look = [&] { tops.push_back(box.picIn.Top()); };
  person_.Wait(432 * 30, 30).Then(look).Wait(30, 30).Then(look).Wait(30, 30).Then(look).Press(win32::VK_ESCAPE);
  box.Show(forms::vbModal);
  EXPECT_EQ(tops, (std::vector<float>{-3045, kRestart, kRestart - 10}));
}

}  // namespace
}  // namespace about
