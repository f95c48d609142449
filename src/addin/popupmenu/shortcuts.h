// Shortcut keys of menu items. While at least one menu object exists, a
// keyboard hook of the user-interface thread watches key presses; a press
// that matches an item's shortcut raises Click for that item and is
// swallowed. The registered objects are kept by address (no counted
// references) in the session's module state, latest last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/types.h"

namespace popupmenu {

class cPopupMenu;

struct Shortcut {
  std::u16string text;  // trimmed
  int16_t shift = 0;    // 1 Shift, 2 Ctrl, 4 Alt
  int16_t key = 0;      // virtual key; 0 for none
};

// "Ctrl+K" gives mask 2 and key 'K'; "Shift+F5" mask 1 and key 116; "Del"
// key 46. Parts are split at "+" and named exactly; a part that is no name,
// no single character and no "F" with a number changes nothing.
Shortcut ParseShortcutText(std::u16string_view text);

struct MenuKeyRegistry {
  win32::HHOOK hook{};
  std::vector<cPopupMenu*> menus;  // in registration order
};

MenuKeyRegistry& MenuKeys();
void RegisterMenuForKeys(cPopupMenu* menu);
void UnregisterMenuForKeys(cPopupMenu* menu);
win32::LRESULT MenuKeyboardProc(int32_t nCode, win32::WPARAM wParam, win32::LPARAM lParam);

}  // namespace popupmenu
