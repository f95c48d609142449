// The input of a menu's modal loop. While a menu is tracked and the queue
// is empty, the loop asks the session's menu driver for input: it presses
// keys (KeyDown / KeyUp) or moves and clicks the mouse (PostMouse) and
// returns true, or returns false when no input will come, which ends the
// loop with nothing chosen. The desktop shell's driver asks a person; tests
// use ScriptedMenuDriver.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

namespace win32 {

class MenuTracker;

class MenuDriver {
 public:
  virtual ~MenuDriver() = default;
  virtual bool WaitForMenuInput(const MenuTracker& tracker) = 0;
  // After the loop: a key or button pressed to end it is released here.
  virtual void MenuLoopEnded() {}
};

// Posts a mouse message for the menu loop, at a point on the screen.
void PostMouse(LONG msg, POINT screen);

// Plays a script, one input step per wait, so that a key is still down
// while the loop handles it. Steps, separated by commas:
//   down, up, left, right, enter, esc   a key press
//   type <text>                         each character's key pressed in turn
//   ctrl+<letter>, alt+<letter>         a letter pressed with the modifier held
//   hover entry <n>                     the mouse onto entry n of the innermost open menu
//   click entry <n>                     moved there, pressed and released
//   click outside                       pressed and released beside every open menu
// Entries count from 0, as menu positions do. Scripts accumulate; what one
// loop leaves is played by the next. A step it cannot read throws
// std::invalid_argument naming it.
class ScriptedMenuDriver : public MenuDriver {
 public:
  void Script(std::string_view steps);
  // A step of the caller's own, run when its turn comes.
  void Then(std::function<void()> step);
  bool idle() const { return steps_.empty(); }
  void Clear() { steps_.clear(); }

  bool WaitForMenuInput(const MenuTracker& tracker) override;
  void MenuLoopEnded() override;

 private:
  // One input; `continues` marks the later inputs of a key press or click
  // (the release), which are still given when the loop ends before them.
  struct Step {
    std::function<void(const MenuTracker*)> run;
    bool continues = false;
  };
  void AddKey(int32_t vk, int32_t modifier = 0);
  void AddClick(int32_t entry, bool press);
  std::deque<Step> steps_;
};

}  // namespace win32
