// The person at the machine: what they answer in message boxes and input
// boxes, the beeps they hear, and the input they give while a modal loop
// waits. Tests use ScriptedDriver; the desktop shell implements one that
// asks a person.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win32 {

struct MessageBoxRequest {
  std::u16string text;
  std::u16string title;
  int32_t flags = 0;  // buttons (low nibble) and icon (16, 32, 48, 64)
};

struct InputBoxRequest {
  std::u16string prompt;
  std::u16string title;
  std::u16string default_text;
};

class UserDriver {
 public:
  virtual ~UserDriver() = default;
  // The button chosen: IDOK, IDCANCEL, IDYES, ...
  virtual int32_t MessageBox(const MessageBoxRequest& request) = 0;
  // The text entered, or nothing for Cancel.
  virtual std::optional<std::u16string> InputBox(const InputBoxRequest& request) = 0;
  virtual void Beep(uint32_t type) = 0;
  virtual void KeysSent(std::u16string_view keys) = 0;
  // Called by GetMessageA when the queue is empty: give input (post
  // messages, advance the clock) and return true, or return false when no
  // input will come, which ends the waiting loop.
  virtual bool WaitForInput() = 0;
  // The clipboard's text. A driver keeps a clipboard of its own unless it
  // shares the desktop's.
  virtual std::optional<std::u16string> ClipboardText() { return clipboard_; }
  virtual void SetClipboardText(std::u16string text) { clipboard_ = std::move(text); }

 private:
  std::optional<std::u16string> clipboard_;
};

// Answers from a script, in order, and a record of everything shown. A box
// with no scripted answer left gets its first button (an input box: Cancel),
// so an unexpected box shows up in the record rather than hanging a test.
class ScriptedDriver : public UserDriver {
 public:
  struct Shown {
    enum Kind { kMessageBox, kInputBox, kBeep, kKeys } kind;
    std::u16string text;   // message, prompt, or the keys sent
    std::u16string title;
    int32_t flags = 0;     // message box flags or beep type
    std::u16string default_text;
  };

  void AnswerMessageBox(int32_t button) { message_answers_.push_back(button); }
  void AnswerInputBox(std::u16string text) { input_answers_.emplace_back(std::move(text)); }
  void CancelInputBox() { input_answers_.emplace_back(std::nullopt); }
  // Called while a loop waits for input; returns whether it gave any.
  void OnWait(std::function<bool()> input) { on_wait_ = std::move(input); }

  const std::vector<Shown>& shown() const { return shown_; }

  int32_t MessageBox(const MessageBoxRequest& request) override;
  std::optional<std::u16string> InputBox(const InputBoxRequest& request) override;
  void Beep(uint32_t type) override;
  void KeysSent(std::u16string_view keys) override;
  bool WaitForInput() override { return on_wait_ ? on_wait_() : false; }

 private:
  std::deque<int32_t> message_answers_;
  std::deque<std::optional<std::u16string>> input_answers_;
  std::function<bool()> on_wait_;
  std::vector<Shown> shown_;
};

}  // namespace win32
