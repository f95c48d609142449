// Plays a script as the person at the machine: the runner is the session's
// user driver and menu driver, so a command that opens a menu, a message
// box or a modal dialog is followed, inside that loop, by the commands
// after it. Input a command gives (a click, a key) is played one step per
// wait, so a nested loop that starts takes the rest of it.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/dumps.h"
#include "app/desktop/script.h"
#include "platform/win32/menu_driver.h"
#include "platform/win32/user_driver.h"

namespace forms {
class TextBox;
}

namespace desktop {

class Shell;

class ScriptRunner : public win32::UserDriver,
                     public win32::MenuDriver,
                     public std::enable_shared_from_this<ScriptRunner> {
 public:
  ScriptRunner(Shell& shell, std::vector<ScriptCommand> commands);

  // Installs the runner as the session's drivers and plays every command;
  // the first command that cannot be done ends it.
  std::optional<ScriptError> Run();

  // win32::UserDriver
  int32_t MessageBox(const win32::MessageBoxRequest& request) override;
  std::optional<std::u16string> InputBox(const win32::InputBoxRequest& request) override;
  void Beep(uint32_t) override {}
  void KeysSent(std::u16string_view) override {}
  bool WaitForInput() override;
  // win32::MenuDriver
  bool WaitForMenuInput(const win32::MenuTracker& tracker) override;

 private:
  using Step = std::function<void(const win32::MenuTracker*)>;
  // Gives one step of input, running commands until one gives some; false
  // when the script is over or has failed.
  bool NextInput(const win32::MenuTracker* tracker);
  // Runs the next command; true when it gave input at once.
  bool RunCommand(const ScriptCommand& command, const win32::MenuTracker* tracker);
  void Fail(const ScriptCommand& command, std::string message);
  void Pump();
  // The command after the current one, when it has this name: taken.
  const ScriptCommand* TakeNext(std::string_view name);

  void Mouse(const ScriptCommand& command, const win32::MenuTracker* tracker, bool right, bool twice);
  // A point of the main window from the command's arguments at `first`,
  // on the screen; none (and the script failed) when they are no numbers.
  std::optional<win32::POINT> ScreenPoint(const ScriptCommand& command, size_t first);
  void Wheel(const ScriptCommand& command);
  void DragAt(const ScriptCommand& command);
  void Menu(const ScriptCommand& command, const win32::MenuTracker* tracker);
  void Key(const ScriptCommand& command);
  // A key pressed with the modifiers held, one step each.
  void PushKey(int32_t vk, const std::vector<int32_t>& modifiers);
  // `answer` in a dialog with a text box: the text typed into it, then
  // Enter; an empty text presses Esc.
  void AnswerDialog(forms::TextBox& box, const std::u16string& text);
  void DialogControl(const ScriptCommand& command, bool check);
  void Write(const ScriptCommand& command, const std::string& what, const std::string& text);
  bool Screenshot(const ScriptCommand& command, const win32::MenuTracker* tracker);

  Shell& shell_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  const ScriptCommand* current_ = nullptr;
  std::optional<ScriptError> error_;
  std::deque<Step> steps_;
  std::deque<int32_t> message_answers_;
  std::deque<std::optional<std::u16string>> input_answers_;
  std::vector<ShownBox> shown_;
  int depth_ = 0;  // nested loops waiting on the runner
};

// Runs a script file on the shell; an error names the script line.
std::optional<ScriptError> RunScriptFile(Shell& shell, const std::filesystem::path& script);

}  // namespace desktop
