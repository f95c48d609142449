/*
 * Turns VB-style dialog, beep and keystroke calls into requests to the current session's driver,
 * putting in the application title where none is given. SendKeys parses the whole string before it
 * acts, tells the driver what was sent, then plays the strokes one by one as key presses that post
 * messages to the queue.
 */
#include "platform/win32/dialogs.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/send_keys.h"

namespace win32 {

namespace {

std::u16string TitleOr(std::u16string_view title) {
  return title.empty() ? Current().app_title() : std::u16string(title);
}

// With wait, the key is processed while its modifiers are still held, so
// that hooks asking GetAsyncKeyState see them.
void Type(const KeyStroke& stroke, bool wait) {
  if (stroke.shift) KeyDown(VK_SHIFT);
  if (stroke.ctrl) KeyDown(VK_CONTROL);
  if (stroke.alt) KeyDown(VK_MENU);
  PressKey(stroke.vk);
  if (wait) PumpMessages();
  if (stroke.alt) KeyUp(VK_MENU);
  if (stroke.ctrl) KeyUp(VK_CONTROL);
  if (stroke.shift) KeyUp(VK_SHIFT);
}

}  // namespace

int32_t MsgBox(std::u16string_view prompt, int32_t buttons, std::u16string_view title) {
  WindowState& ctx = Current();
  return ctx.driver().MessageBox({std::u16string(prompt), TitleOr(title), buttons});
}

std::u16string InputBox(std::u16string_view prompt, std::u16string_view title, std::u16string_view default_text) {
  WindowState& ctx = Current();
  std::optional<std::u16string> answer =
      ctx.driver().InputBox({std::u16string(prompt), TitleOr(title), std::u16string(default_text)});
  // Cancel comes back as an empty optional, so the caller cannot tell it from an empty text that
  // was accepted.
  return answer.value_or(std::u16string());
}

BOOL MessageBeep(uint32_t uType) {
  Current().driver().Beep(uType);
  return 1;
}

void Beep() { MessageBeep(0xFFFFFFFFu); }

void SendKeys(std::u16string_view keys, bool wait) {
  std::optional<std::vector<KeyStroke>> strokes = ParseSendKeys(keys);
  if (!strokes) throw com::Error(com::kErrInvalidCall, u"", u"Invalid procedure call or argument");
  Current().driver().KeysSent(keys);
  for (const KeyStroke& stroke : *strokes) Type(stroke, wait);
  // Type pumps before it lets go of the modifiers, so their release messages are still queued
  // here, as Ctrl's is after "^c".
  if (wait) PumpMessages();
}

}  // namespace win32
