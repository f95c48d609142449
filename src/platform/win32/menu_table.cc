/*
 * Keeps the session's menus in a map by handle; entries refer to sub-menus by handle too, so a
 * destroyed menu is simply not found. Pointers to a Menu survive changes to other menus, but a
 * MenuEntry pointer lasts only until its menu's entries change.
 */
#include "platform/win32/menu_table.h"

#include <algorithm>
#include <vector>

namespace win32 {

int32_t MenuTable::Create() {
  while (next_handle_ == 0 || menus_.contains(next_handle_)) ++next_handle_;
  int32_t handle = next_handle_++;
  menus_[handle].handle = handle;
  return handle;
}

bool MenuTable::Destroy(int32_t handle) {
  auto it = menus_.find(handle);
  if (it == menus_.end()) return false;
  std::vector<int32_t> children;
  for (const MenuEntry& e : it->second.entries)
    if (e.submenu != 0) children.push_back(e.submenu);
  // Erased before its children, so a menu that is reached again through a cycle is no longer found
  // and the recursion ends.
  menus_.erase(it);
  for (int32_t child : children) Destroy(child);
  return true;
}

Menu* MenuTable::Find(int32_t handle) {
  auto it = menus_.find(handle);
  return it == menus_.end() ? nullptr : &it->second;
}

MenuEntry* MenuTable::FindByCommand(int32_t handle, int32_t id, Menu** owner, int32_t* position) {
  // Depth bounded by the number of menus, so a menu that holds itself
  // (through a caller's mistake) cannot recurse for ever.
  std::vector<int32_t> path;
  struct Search {
    MenuTable& table;
    int32_t id;
    Menu** owner;
    int32_t* position;
    std::vector<int32_t>& path;
    MenuEntry* Run(int32_t h) {
      Menu* menu = table.Find(h);
      if (menu == nullptr || std::find(path.begin(), path.end(), h) != path.end()) return nullptr;
      path.push_back(h);
      for (size_t i = 0; i < menu->entries.size(); ++i) {
        MenuEntry& e = menu->entries[i];
        // An entry with a sub-menu is compared as well, by the handle in its id, before its
        // sub-menu is searched.
        if (e.id == id) {
          *owner = menu;
          *position = static_cast<int32_t>(i);
          return &e;
        }
        if (e.submenu != 0)
          if (MenuEntry* found = Run(e.submenu)) return found;
      }
      // Only menus on the current path are refused; one shared by two parents may be searched
      // under each.
      path.pop_back();
      return nullptr;
    }
  };
  return Search{*this, id, owner, position, path}.Run(handle);
}

}  // namespace win32
