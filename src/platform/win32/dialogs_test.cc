/*
 * Tests the dialog services against a scripted driver that hands out prepared answers and records
 * what was shown, and checks that sent keys arrive as window messages. The last test runs the
 * SendKeys parser alone, over a table of good strings and a list of bad ones.
 */
#include "platform/win32/dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/send_keys.h"
#include "platform/win32/test_fixture.h"

namespace win32 {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Shown = ScriptedDriver::Shown;

TEST_F(Win32Test, MessageBoxesAreAnsweredFromTheScriptAndRecorded) {
  ScriptedDriver& driver = context.scripted_driver();
  context.set_app_title(u"App");
  driver.AnswerMessageBox(IDNO);
  EXPECT_EQ(MsgBox(u"Save?", MB_YESNO | MB_ICONQUESTION, u"Title"), IDNO);
  EXPECT_EQ(MsgBox(u"Done", vbInformation), IDOK);           // no answer left: the first button
  EXPECT_EQ(MsgBox(u"Retry?", MB_RETRYCANCEL), IDRETRY);
  ASSERT_EQ(driver.shown().size(), 3u);
  EXPECT_EQ(driver.shown()[0].text, u"Save?");
  EXPECT_EQ(driver.shown()[0].title, u"Title");
  EXPECT_EQ(driver.shown()[0].flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(driver.shown()[1].title, u"App");  // the application title by default
  EXPECT_EQ(driver.shown()[1].flags, 64);
}

TEST_F(Win32Test, InputBoxesGiveTheTextOrEmptyForCancel) {
  ScriptedDriver& driver = context.scripted_driver();
  driver.AnswerInputBox(u"Folder A");
  driver.CancelInputBox();
  EXPECT_EQ(InputBox(u"Name:", u"Enter", u"New Folder"), u"Folder A");
  EXPECT_EQ(InputBox(u"Name:", u"Enter", u"Folder A"), u"");
  EXPECT_EQ(InputBox(u"Name:"), u"");  // unscripted: Cancel
  ASSERT_EQ(driver.shown().size(), 3u);
  EXPECT_EQ(driver.shown()[0].kind, Shown::kInputBox);
  EXPECT_EQ(driver.shown()[0].text, u"Name:");
  EXPECT_EQ(driver.shown()[0].default_text, u"New Folder");
  EXPECT_EQ(driver.shown()[1].default_text, u"Folder A");

  MessageBeep(0);
  Beep();
  // The three input boxes took places 0 to 2 in the same record, so the beeps are 3 and 4.
  EXPECT_EQ(driver.shown()[3].kind, Shown::kBeep);
  // Beep passes 0xFFFFFFFF, which reads as -1 in the recorded flags.
  EXPECT_EQ(driver.shown()[4].flags, -1);
}

TEST_F(Win32Test, SendKeysTypesIntoTheFocusWindow) {
  HWND h = MakeWindow();
  SetFocus(h);
  received.clear();
  SendKeys(u"{F1}");  // without waiting: the keys are queued
  EXPECT_THAT(received, IsEmpty());
  PumpMessages();
  // The low bit is a repeat count of 1; the release adds bit 30 (was down) and bit 31 (released),
  // which gives 0xC0000001.
  EXPECT_THAT(received, ElementsAre(Received{h, WM_KEYDOWN, VK_F1, 1}, Received{h, WM_KEYUP, VK_F1, static_cast<LPARAM>(0xC0000001u)}));

  received.clear();
  SendKeys(u"^c", true);  // waiting: processed before the call returns
  std::vector<Received> chars = Only(WM_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  // Ctrl with a letter gives its place in the alphabet: 'C' - 'A' + 1 is 3.
  EXPECT_EQ(chars[0].wParam, 3);
  EXPECT_EQ(GetKeyState(VK_CONTROL), 0);  // modifiers released again
  EXPECT_EQ(context.scripted_driver().shown().back().text, u"^c");

  // A hook sees the modifier of a key sent with wait as held.
  std::vector<bool> ctrl_held;
  SetWindowsHookExA(
      WH_KEYBOARD,
      [&](int32_t code, WPARAM wParam, LPARAM lParam) {
        // Ctrl's own messages pass through this hook too, so only V is noted.
        if (wParam == 'V') ctrl_held.push_back(GetAsyncKeyState(VK_CONTROL) != 0);
        return CallNextHookEx(HHOOK{}, code, wParam, lParam);
      },
      0, GetCurrentThreadId());
  SendKeys(u"^v", true);
  // One entry for V going down and one for its release; both are pumped before Ctrl is let go.
  EXPECT_THAT(ctrl_held, ElementsAre(true, true));

  received.clear();
  try {
    SendKeys(u"ab{NOPE}", true);
    ADD_FAILURE() << "no error raised";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 5);
  }
  // The good "ab" before the bad part is not typed either, because the string is parsed whole
  // first.
  EXPECT_THAT(received, IsEmpty());  // nothing sent
}

TEST(SendKeysTest, Notation) {
  using K = KeyStroke;
  // After the key code a KeyStroke lists shift, ctrl and alt in that order, so K{'C', false, true}
  // is Ctrl+C.
  struct Case {
    std::u16string_view text;
    std::vector<KeyStroke> strokes;
  } cases[] = {
      {u"{F1}", {K{VK_F1}}},
      {u"{f12}", {K{VK_F12}}},
      {u"Ab1", {K{'A', true}, K{'B'}, K{'1'}}},
      {u"^c", {K{'C', false, true}}},
      {u"%{F4}", {K{0x73, false, false, true}}},
      {u"+(ab)c", {K{'A', true}, K{'B', true}, K{'C'}}},
      {u"{LEFT 3}", {K{VK_LEFT}, K{VK_LEFT}, K{VK_LEFT}}},
      {u"~{ENTER}", {K{VK_RETURN}, K{VK_RETURN}}},
      {u"{+}{}}{(}", {K{0xBB, true}, K{0xDD, true}, K{'9', true}}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    auto strokes = ParseSendKeys(c.text);
    ASSERT_TRUE(strokes.has_value());
    EXPECT_THAT(*strokes, ElementsAreArray(c.strokes));
  }
  // Each of these must fail as a whole: "ab)" gives no strokes, not the two for a and b.
  for (std::u16string_view bad : {u"{NOPE}", u"{F1", u"+", u"(ab", u"ab)", u"{F17}", u"{LEFT x}", u"\u00e9"}) {
    SCOPED_TRACE(std::string(bad.begin(), bad.end()));
    EXPECT_FALSE(ParseSendKeys(bad).has_value());
  }
}

}  // namespace
}  // namespace win32
