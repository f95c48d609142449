// The forms runtime driven as a person would: modal showing, the close
// box, the keyboard, timers on the test clock, containers and twips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/error.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/test_support.h"
#include "platform/win32/constants.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/window_api.h"
#include "platform/win32/visibility.h"

namespace forms {
namespace {

using testing::FormsTest;

// A small form: two check boxes, a hidden and a disabled one, OK (default)
// and Cancel, a picture box with a label, and a timer; every event is
// written to `log`.
class TestForm : public Form {
 public:
  // The controls are built in the order they are declared, and `pic` has to come before `lblIn`,
  // which takes it as its container. Positions are in twips, 15 to the pixel, so the client area
  // is 200 by 160 pixels.
  TestForm()
      : chkA(*this, u"chkA"),
        chkHidden(*this, u"chkHidden"),
        chkOff(*this, u"chkOff"),
        chkB(*this, u"chkB"),
        pic(*this, u"pic"),
        lblIn(*this, u"lblIn", &pic),
        cmdOK(*this, u"cmdOK"),
        cmdCancel(*this, u"cmdCancel"),
        tim(*this, u"tim") {
    Caption(u"Test");
    ClientSize(3000, 2400);
    chkA.Caption(u"&Apples");
    chkA.Move(120, 120, 1500, 240);
    chkA.TabIndex(0);
    chkB.Caption(u"&Bananas");
    chkB.Move(120, 480, 1500, 240);
    chkB.TabIndex(3);  // after the two that Tab skips
    chkHidden.Move(120, 840, 1500, 240);
    chkHidden.Visible(false);
    chkHidden.TabIndex(1);
    chkOff.Caption(u"&Off");
    chkOff.Move(120, 1200, 1500, 240);
    chkOff.Enabled(false);
    chkOff.TabIndex(2);
    pic.Move(1800, 120, 1000, 1000);
    lblIn.Move(150, 150, 600, 300);
    lblIn.Caption(u"in");
    cmdOK.Caption(u"OK");
    cmdOK.Move(120, 1800, 1000, 375);
    cmdOK.TabIndex(4);
    cmdOK.Default(true);
    cmdCancel.Caption(u"&Cancel");
    cmdCancel.Move(1500, 1800, 1000, 375);
    cmdCancel.TabIndex(5);
    cmdCancel.Cancel(true);
    LoadEvent.Connect([this] { log.push_back("Load"); });
    UnloadEvent.Connect([this](int16_t& cancel) {
      log.push_back("Unload");
      // Written on each call, so a test can refuse one attempt and let the next one through by
      // changing the flag between them.
      cancel = refuse_unload ? 1 : 0;
    });
    Terminate.Connect([this] { log.push_back("Terminate"); });
    chkA.Click.Connect([this] { log.push_back("chkA " + std::to_string(chkA.Value())); });
    chkB.Click.Connect([this] { log.push_back("chkB " + std::to_string(chkB.Value())); });
    lblIn.Click.Connect([this] { log.push_back("lblIn"); });
    pic.Click.Connect([this] { log.push_back("pic"); });
    cmdOK.Click.Connect([this] {
      log.push_back("OK");
      // The click is logged before the form unloads, which is why "OK" stands ahead of "Unload" in
      // the expected logs.
      Unload();
    });
    cmdCancel.Click.Connect([this] {
      log.push_back("Cancel");
      Unload();
    });
    tim.TimerEvent.Connect([this] { log.push_back("tick"); });
  }
  // Unloads while the controls, the handlers and `log` still exist. Form's own destructor runs
  // after they are gone and raises no events.
  ~TestForm() override { Unload(); }

  CheckBox chkA, chkHidden, chkOff, chkB;
  PictureBox pic;
  Label lblIn;
  CommandButton cmdOK, cmdCancel;
  Timer tim;
  std::vector<std::string> log;
  bool refuse_unload = false;
};

// Holds one form that starts unloaded. Since a modal Show does not return until the form closes,
// the tests queue the person's steps first and then call Show, whose loop plays them.
class FormTest : public FormsTest {
 protected:
  win32::HWND MakeOwner() {
    win32::WindowSpec spec;
    spec.width = 400;
    spec.height = 300;
    spec.style = win32::WS_VISIBLE;
    return win32::NewWindow(spec);
  }
  std::string Focused() const {
    Control* c = form_.ActiveControl();
    // Names are cut from UTF-16 to single bytes, which is enough for the plain ASCII names used
    // here. Empty when no control of the form has the focus.
    return c ? std::string(c->Name().begin(), c->Name().end()) : "";
  }
  TestForm form_;
};

TEST_F(FormTest, ModalShowDisablesTheOwnerUntilUnloadAndEndsWhenInputRunsOut) {
  const win32::HWND owner = MakeOwner();
  // Both flags start at the value the test does not expect, so a step that never ran would show as
  // a failure.
  bool owner_enabled_while_shown = true;
  bool visible_while_shown = false;
  person_.Then([&] {
    owner_enabled_while_shown = win32::IsWindowEnabled(owner) != 0;
    visible_while_shown = form_.Visible();
  });
  form_.Show(vbModal, owner);
  EXPECT_FALSE(owner_enabled_while_shown);
  EXPECT_TRUE(visible_while_shown);
  EXPECT_TRUE(win32::IsWindowEnabled(owner));
  EXPECT_EQ(win32::GetActiveWindow(), owner);
  EXPECT_FALSE(form_.Loaded());
  // No button appears in the log: after the one step there is no more input, and the loop closes
  // the form itself.
  EXPECT_EQ(form_.log, (std::vector<std::string>{"Load", "Unload", "Terminate"}));

  // Shown already, it cannot be shown modally from its own loop.
  form_.log.clear();
  int32_t error = 0;
  // The error is caught inside the step, within the outer Show's loop, so that loop carries on and
  // later ends because the input runs out.
  person_.Then([&] {
    try {
      form_.Show(vbModal);
    } catch (const com::Error& e) {
      error = e.number();
    }
  });
  form_.Show(vbModal, owner);
  EXPECT_EQ(error, 400);

  // Loaded again, the same object works as before.
  form_.log.clear();
  // The control is named rather than a point, since it has no window again until Show loads the
  // form.
  person_.Click(form_.cmdOK);
  form_.Show(vbModal, owner);
  EXPECT_EQ(form_.log, (std::vector<std::string>{"Load", "OK", "Unload", "Terminate"}));
}

// A dialog that hides itself returns from Show with its state kept, for
// the caller to read before it unloads the form.
TEST_F(FormTest, HidingAModalFormEndsItsShowAndKeepsItLoaded) {
  const win32::HWND owner = MakeOwner();
  person_.Then([&] { form_.Hide(); });
  form_.Show(vbModal, owner);
  EXPECT_TRUE(form_.Loaded());
  EXPECT_FALSE(form_.Visible());
  EXPECT_TRUE(win32::IsWindowEnabled(owner));
  EXPECT_EQ(win32::GetActiveWindow(), owner);
  // Neither Unload nor Terminate is raised by hiding.
  EXPECT_EQ(form_.log, (std::vector<std::string>{"Load"}));
  person_.Click(form_.cmdOK);  // shown again, it takes input again
  form_.Show(vbModal, owner);
  // "Load" is there only once: the second Show finds the form loaded and does not raise it again.
  EXPECT_EQ(form_.log, (std::vector<std::string>{"Load", "OK", "Unload", "Terminate"}));
}

TEST_F(FormTest, AModelessFormTakesInputFromWhateverLoopPumps) {
  form_.Show();
  EXPECT_TRUE(form_.Visible());
  EXPECT_EQ(form_.log, (std::vector<std::string>{"Load"}));
  // Show has put the focus on chkA, the lowest TabIndex, so the space toggles it. Nothing is
  // handled until PumpMessages runs, as a modeless Show has no loop of its own.
  win32::PressKey(win32::VK_SPACE);
  win32::PumpMessages();
  win32::PressKey(win32::VK_ESCAPE);
  win32::PumpMessages();
  EXPECT_FALSE(form_.Loaded());
  EXPECT_EQ(form_.log, (std::vector<std::string>{"Load", "chkA 1", "Cancel", "Unload", "Terminate"}));
}

TEST_F(FormTest, TheCloseBoxUnloadsUnlessUnloadIsCancelled) {
  // Worked out when a step runs, because the frame has no window before Show. The frame is 206
  // pixels wide, so the box spans 185 to 201 and 5 to 19, and the click lands at 193, 12 from its
  // corner.
  auto close_box = [&] {
    gdi::RECT frame{};
    win32::GetWindowRect(form_.hWnd(), &frame);
    const gdi::RECT box = CloseBoxRect(frame.right - frame.left);
    return gdi::POINT{frame.left + (box.left + box.right) / 2, frame.top + (box.top + box.bottom) / 2};
  };
  form_.refuse_unload = true;
  bool loaded_after_refusal = false;
  // The second step looks at the form after the first click has been handled, and only then allows
  // the unload.
  person_.Then([&] { win32::ClickAt(close_box()); }).Then([&] {
    loaded_after_refusal = form_.Loaded();
    form_.refuse_unload = false;
    win32::ClickAt(close_box());
  });
  form_.Show(vbModal);
  EXPECT_TRUE(loaded_after_refusal);
  EXPECT_FALSE(form_.Loaded());
  // Unload is raised for each attempt, Terminate just for the one that succeeds.
  EXPECT_EQ(form_.log, (std::vector<std::string>{"Load", "Unload", "Unload", "Terminate"}));
}

TEST_F(FormTest, TabFollowsTheTabOrderPastHiddenAndDisabledControls) {
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(Focused()); };
  person_.Then(look).Press(win32::VK_TAB).Then(look).Press(win32::VK_TAB).Then(look).Press(win32::VK_TAB)
      .Then(look).Press(win32::VK_TAB).Then(look).ShiftPress(win32::VK_TAB).Then(look)
      .ShiftPress(win32::VK_TAB).Then(look).Press(win32::VK_ESCAPE);
  form_.Show(vbModal);
  // The order is 0, 3, 4, 5, with the hidden 1 and the disabled 2 left out. The fourth Tab wraps
  // from cmdCancel to chkA, and the first Shift+Tab wraps back again.
  EXPECT_EQ(seen, (std::vector<std::string>{"chkA", "chkB", "cmdOK", "cmdCancel", "chkA", "cmdCancel", "cmdOK"}));
  EXPECT_EQ(form_.log.back(), "Terminate");
  EXPECT_NE(std::find(form_.log.begin(), form_.log.end(), "Cancel"), form_.log.end());
}

TEST_F(FormTest, KeysReachTheControlsAsInADialog) {
  // Each case lists the keys to queue and the whole log they should leave. In the last one Alt+O
  // matches only the disabled chkOff, as the caption "OK" has no mnemonic, so nothing is logged
  // for it.
  struct Case {
    const char* name;
    std::function<void(testing::Person&)> keys;
    std::vector<std::string> log;
  } cases[] = {
      {"Space toggles the focused box; Enter presses the default button",
       [](testing::Person& p) { p.Press(win32::VK_SPACE).Press(win32::VK_SPACE).Press(win32::VK_RETURN); },
       {"Load", "chkA 1", "chkA 0", "OK", "Unload", "Terminate"}},
      {"Enter on a focused button presses that one",
       [](testing::Person& p) {
         // The focus starts on chkA, so Shift+Tab wraps to cmdCancel. Enter then presses that
         // button and not the default cmdOK.
         p.ShiftPress(win32::VK_TAB).Press(win32::VK_RETURN);
       },
       {"Load", "Cancel", "Unload", "Terminate"}},
      {"Esc presses the cancel button",
       [](testing::Person& p) { p.Press(win32::VK_ESCAPE); },
       {"Load", "Cancel", "Unload", "Terminate"}},
      {"Alt+mnemonic toggles a box and presses a button; a disabled one's does nothing",
       [](testing::Person& p) { p.AltPress('B').AltPress('O').AltPress('C'); },
       {"Load", "chkB 1", "Cancel", "Unload", "Terminate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form for each case, so check boxes start from 0 and the log starts empty.
    TestForm form;
    c.keys(person_);
    form.Show(vbModal);
    EXPECT_EQ(form.log, c.log);
  }
}

TEST_F(FormTest, ClicksReachTheControlUnderThePointer) {
  // The click on the disabled chkOff must leave no entry. The second click on chkA shows that
  // input still gets through after it.
  person_.Click(form_.chkA).Click(form_.lblIn).Click(form_.chkOff).Click(form_.chkA).Then([&] {
    // Over the picture box but beside its label.
    gdi::RECT r{};
    win32::GetWindowRect(form_.pic.hWnd(), &r);
    // Three pixels in from the corner is clear of the label, which ends about 50 pixels into a box
    // some 66 wide.
    win32::ClickAt({r.right - 3, r.bottom - 3});
  });
  form_.Show(vbModal);
  EXPECT_EQ(form_.log, (std::vector<std::string>{"Load", "chkA 1", "lblIn", "chkA 0", "pic", "Unload", "Terminate"}));
}

TEST_F(FormTest, TimersTickOnTheClockWhileEnabled) {
  form_.tim.Interval(30);
  // Ticks fall at 30, 60 and 90 ms. None come while the timer is disabled, from 95 to 195;
  // enabling starts a full interval, so the next is at 225. An interval of 0 then stops it for the
  // last 100 ms.
  person_.Wait(95).Then([&] { form_.tim.Enabled(false); }).Wait(100).Then([&] { form_.tim.Enabled(true); })
      .Wait(30).Then([&] { form_.tim.Interval(0); }).Wait(100);
  form_.Show(vbModal);
  const auto ticks = std::count(form_.log.begin(), form_.log.end(), "tick");
  EXPECT_EQ(ticks, 4);  // three in the first 95 ms, one after re-enabling
}

TEST_F(FormTest, PositionsStayInExactTwipsAndChildrenMoveWithTheirContainer) {
  // Loading is enough: the windows exist and have positions although the form is never shown.
  form_.Load();
  gdi::RECT label_before{};
  win32::GetWindowRect(form_.lblIn.hWnd(), &label_before);
  // Thirty steps of 10 twips (less than a pixel each) move 300 twips: 20 pixels.
  for (int i = 0; i < 30; ++i) form_.pic.Top(form_.pic.Top() - 10);
  EXPECT_EQ(form_.pic.Top(), 120 - 300);
  gdi::RECT label_after{};
  win32::GetWindowRect(form_.lblIn.hWnd(), &label_after);
  // The label was never moved itself; it follows because its window lies inside the picture box.
  EXPECT_EQ(label_after.top, label_before.top - 20);
  EXPECT_EQ(label_after.left, label_before.left);
  // The 60 twips taken off are 4 pixels, the border at the top and bottom together.
  EXPECT_FLOAT_EQ(form_.pic.ScaleHeight(), 1000 - 60);  // inside the sunken border
}

TEST_F(FormTest, ACheckBoxRefusesValuesOutsideZeroToTwo) {
  form_.chkA.Value(vbGrayed);
  EXPECT_EQ(form_.chkA.Value(), vbGrayed);
  // The refused value must leave the old one in place. The form is not loaded here, so the check
  // does not depend on a window.
  EXPECT_THROW(form_.chkA.Value(3), com::Error);
  EXPECT_EQ(form_.chkA.Value(), vbGrayed);
}

}  // namespace
}  // namespace forms
