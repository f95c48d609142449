/*
 * Plays the user's part from queued answers, noting each box, beep and key text in one list in the
 * order they came. Message boxes and input boxes draw on separate queues, so answers need to be in
 * order only within their kind. Each box is recorded before its answer is taken, so a box without
 * one is recorded too.
 */
#include "platform/win32/user_driver.h"

#include "platform/win32/dialogs.h"

namespace win32 {

namespace {

// The first button of each button set, the answer when the script has none.
int32_t FirstButton(int32_t flags) {
  // The mask drops the icon bits: 0x24 is a question icon with MB_YESNO, and its low nibble 4
  // gives IDYES.
  switch (flags & 0xF) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

}  // namespace

int32_t ScriptedDriver::MessageBox(const MessageBoxRequest& request) {
  shown_.push_back({Shown::kMessageBox, request.text, request.title, request.flags, {}});
  if (message_answers_.empty()) return FirstButton(request.flags);
  int32_t answer = message_answers_.front();
  message_answers_.pop_front();
  return answer;
}

std::optional<std::u16string> ScriptedDriver::InputBox(const InputBoxRequest& request) {
  shown_.push_back({Shown::kInputBox, request.prompt, request.title, 0, request.default_text});
  // Nothing means Cancel, whether scripted by CancelInputBox or because the queue is empty.
  if (input_answers_.empty()) return std::nullopt;
  std::optional<std::u16string> answer = std::move(input_answers_.front());
  input_answers_.pop_front();
  return answer;
}

void ScriptedDriver::Beep(uint32_t type) {
  shown_.push_back({Shown::kBeep, {}, {}, static_cast<int32_t>(type), {}});
}

void ScriptedDriver::KeysSent(std::u16string_view keys) {
  shown_.push_back({Shown::kKeys, std::u16string(keys), {}, 0, {}});
}

}  // namespace win32
