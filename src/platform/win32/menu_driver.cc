/*
 * Turns a comma-separated script into a queue of closures that the menu loop plays one at a time.
 * Script parses the text and appends steps through AddKey and AddClick; Then appends a caller's
 * closure to the same queue, so the order of the calls is the order of play. WaitForMenuInput runs
 * one step per call, and MenuLoopEnded runs what still belongs to an unfinished key press or
 * click. Mouse steps post messages to the session's queue, where the loop finds them on its next
 * pass.
 */
#include "platform/win32/menu_driver.h"

#include <stdexcept>
#include <string>

#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/menu_tracking.h"
#include "platform/win32/packing.h"

namespace win32 {

namespace {

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Letters and digits have virtual-key codes equal to their upper-case ASCII codes, so 'a' and 'A'
// both give 0x41. 0 means there is no key, which Script reports as an exception.
int32_t KeyForChar(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  if (c == ' ') return VK_SPACE;
  return 0;
}

// The centre of entry n of the innermost open menu; false when there is none.
bool EntryCentre(const MenuTracker& tracker, int32_t n, POINT* p) {
  if (tracker.open().empty()) return false;
  const OpenPopup& popup = tracker.open().back();
  if (n < 0 || static_cast<size_t>(n) >= popup.entries.size()) return false;
  const RECT& r = popup.entries[static_cast<size_t>(n)];
  *p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return true;
}

// A point beside every open menu: right of and below the lowest-right one,
// or the screen's top-left corner when that is free.
POINT Outside(const MenuTracker& tracker) {
  POINT p{0, 0};
  bool free = true;
  for (const OpenPopup& popup : tracker.open()) {
    // A menu at (10, 10) leaves the corner free and the answer is (0, 0); one covering (0, 0) to
    // (80, 50) gives (81, 51).
    if (popup.rect.left <= 0 && popup.rect.top <= 0) free = false;
    p.x = std::max(p.x, popup.rect.right + 1);
    p.y = std::max(p.y, popup.rect.bottom + 1);
  }
  return free ? POINT{0, 0} : p;
}

}  // namespace

void PostMouse(LONG msg, POINT screen) {
  WindowState& ctx = Current();
  // The null window marks the message as menu input: the loop then reads the point as screen
  // coordinates, and TrackPopupMenuEx removes leftovers by the same mark.
  ctx.queue().posted.push_back({HWND{}, msg, 0, MAKELPARAM(screen.x, screen.y), ctx.clock().Now()});
}

void ScriptedMenuDriver::Then(std::function<void()> step) {
  steps_.push_back({[step = std::move(step)](const MenuTracker*) { step(); }});
}

void ScriptedMenuDriver::AddKey(int32_t vk, int32_t modifier) {
  // The order is modifier down, key down, key up, modifier up. Only the first is a fresh step, so
  // a loop that ends on the key press still gets both releases.
  if (modifier != 0) steps_.push_back({[modifier](const MenuTracker*) { KeyDown(modifier); }});
  steps_.push_back({[vk](const MenuTracker*) { KeyDown(vk); }, modifier != 0});
  steps_.push_back({[vk](const MenuTracker*) { KeyUp(vk); }, true});
  if (modifier != 0) steps_.push_back({[modifier](const MenuTracker*) { KeyUp(modifier); }, true});
}

void ScriptedMenuDriver::AddClick(int32_t entry, bool press) {
  // Shared by the steps below: the move works the point out when it runs, since the menu need not
  // be open while the script is parsed, and the press and release reuse it.
  auto point = std::make_shared<POINT>();
  steps_.push_back({[entry, point](const MenuTracker* t) {
    if (t == nullptr) return;
    // An entry number the innermost menu does not have also lands outside the menus.
    if (entry < 0 || !EntryCentre(*t, entry, point.get())) *point = Outside(*t);
    PostMouse(WM_MOUSEMOVE, *point);
  }});
  if (!press) return;
  steps_.push_back({[point](const MenuTracker*) { PostMouse(WM_LBUTTONDOWN, *point); }, true});
  steps_.push_back({[point](const MenuTracker*) { PostMouse(WM_LBUTTONUP, *point); }, true});
}

void ScriptedMenuDriver::Script(std::string_view script) {
  while (!script.empty()) {
    size_t comma = script.find(',');
    std::string_view step = TrimSpaces(script.substr(0, comma));
    script = comma == std::string_view::npos ? std::string_view{} : script.substr(comma + 1);
    if (step.empty()) continue;
    auto entry_number = [&](std::string_view prefix) {
      std::string rest(TrimSpaces(step.substr(prefix.size())));
      size_t used = 0;
      int32_t n = -1;
      try {
        n = std::stoi(rest, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // stoi stops at the first character it cannot use, so "2x" gives used = 1 against a size of
      // 2 and is refused.
      if (used == 0 || used != rest.size()) throw std::invalid_argument("menu script step \"" + std::string(step) + "\"");
      return n;
    };
    if (step == "down") AddKey(VK_DOWN);
    else if (step == "up") AddKey(VK_UP);
    else if (step == "left") AddKey(VK_LEFT);
    else if (step == "right") AddKey(VK_RIGHT);
    else if (step == "enter") AddKey(VK_RETURN);
    else if (step == "esc") AddKey(VK_ESCAPE);
    else if (step == "click outside") AddClick(-1, true);
    else if (step.starts_with("click entry ")) AddClick(entry_number("click entry "), true);
    else if (step.starts_with("hover entry ")) AddClick(entry_number("hover entry "), false);
    else if (step.starts_with("type ")) {
      // The script was split at commas and trimmed first, so neither a comma nor a trailing space
      // can be typed this way.
      for (char c : step.substr(5)) {
        int32_t vk = KeyForChar(c);
        if (vk == 0) throw std::invalid_argument("menu script step \"" + std::string(step) + "\"");
        AddKey(vk);
      }
    } else if ((step.starts_with("ctrl+") || step.starts_with("alt+")) && step.size() == step.find('+') + 2) {
      int32_t vk = KeyForChar(step.back());
      if (vk == 0) throw std::invalid_argument("menu script step \"" + std::string(step) + "\"");
      AddKey(vk, step.starts_with("ctrl+") ? VK_CONTROL : VK_MENU);
    } else {
      throw std::invalid_argument("menu script step \"" + std::string(step) + "\"");
    }
  }
}

bool ScriptedMenuDriver::WaitForMenuInput(const MenuTracker& tracker) {
  if (steps_.empty()) return false;
  // Taken off the queue before it runs, so a step may add steps or clear the queue without
  // destroying the closure being run.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  step.run(&tracker);
  return true;
}

void ScriptedMenuDriver::MenuLoopEnded() {
  // Stops at the first step that begins a new input and leaves it for the next loop.
  while (!steps_.empty() && steps_.front().continues) {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step.run(nullptr);
  }
}

}  // namespace win32
