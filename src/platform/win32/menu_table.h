// The native menus of the session, by handle. Handles come from a counter
// of their own that a test can steer (to make a new menu's handle equal a
// command identifier); a value that names a live menu is skipped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace win32 {

struct MenuEntry {
  uint32_t flags = 0;    // MF_* type and state bits, MF_POPUP among them
  int32_t id = 0;        // command identifier; the sub-menu's handle for a popup entry
  int32_t submenu = 0;   // 0 when the entry holds no sub-menu
  int32_t item_data = 0;
  std::string text;      // a string entry's caption (Windows-1252)
  uint32_t width = 0;    // from measuring, for the layout of the open menu
  uint32_t height = 0;
};

struct Menu {
  int32_t handle = 0;
  std::vector<MenuEntry> entries;
  // Cleared by every change, so the loop measures again before it shows
  // the menu (as the system does when a menu was changed).
  bool measured = false;
};

class MenuTracker;

class MenuTable {
 public:
  int32_t Create();
  bool Destroy(int32_t handle);  // with every sub-menu it holds
  Menu* Find(int32_t handle);

  // The first entry with the command identifier: in the menu, then depth
  // first in its sub-menus. Sets *owner to the menu that holds it.
  MenuEntry* FindByCommand(int32_t handle, int32_t id, Menu** owner, int32_t* position);

  // The next handle CreatePopupMenu hands out (if no live menu has it).
  void SetNextHandle(int32_t value) { next_handle_ = value; }
  size_t live_count() const { return menus_.size(); }

  // The loop running right now, or null; the desktop shell and scripted
  // drivers read the open menus from it.
  MenuTracker* tracker = nullptr;

 private:
  std::map<int32_t, Menu> menus_;
  int32_t next_handle_ = 0x000A0012;
};

}  // namespace win32
