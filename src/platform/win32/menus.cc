/*
 * Creates, changes and queries the menus held by the current context. A call turns its handle, and
 * a position or command, into an entry through LookupMenu and LookupEntry, which set last_error
 * when they find nothing. Adding goes through Insert and removing through Remove; these and the
 * modifying calls clear the measured mark of the menu that really holds the entry, which may be a
 * sub-menu of the one named. Entry pointers lead into a menu's vector, so they must not be used
 * after an insertion or removal there.
 */
#include "platform/win32/menus.h"

#include <string>

#include "platform/win32/constants.h"
#include "platform/win32/context.h"

namespace win32 {

namespace {

// The bits an entry keeps; MF_BYPOSITION and MF_HILITE only steer a call.
constexpr UINT kEntryBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                            MF_MENUBREAK | MF_OWNERDRAW | MFT_RADIOCHECK | MF_SEPARATOR;

Menu* LookupMenu(HMENU hMenu) {
  WindowState& ctx = Current();
  Menu* menu = ctx.menus().Find(hMenu);
  if (menu == nullptr) ctx.last_error = ERROR_INVALID_MENU_HANDLE;
  return menu;
}

// The entry a call names, by position or by command; *owner is the menu
// that holds it (a sub-menu of hMenu for a command found deeper).
MenuEntry* LookupEntry(HMENU hMenu, UINT uItem, bool by_position, Menu** owner, int32_t* position) {
  // A bad handle and a missing entry leave different error codes. By position just the named menu
  // is looked at, and since uItem is unsigned, a -1 passed by a caller is a huge number that fails
  // the range check.
  WindowState& ctx = Current();
  Menu* menu = LookupMenu(hMenu);
  if (menu == nullptr) return nullptr;
  MenuEntry* entry = nullptr;
  if (by_position) {
    if (uItem < menu->entries.size()) {
      *owner = menu;
      *position = static_cast<int32_t>(uItem);
      entry = &menu->entries[uItem];
    }
  } else {
    entry = ctx.menus().FindByCommand(hMenu, static_cast<int32_t>(uItem), owner, position);
  }
  if (entry == nullptr) ctx.last_error = ERROR_MENU_ITEM_NOT_FOUND;
  return entry;
}

// A new entry from the call's flags; false when MF_POPUP names no menu.
bool MakeEntry(UINT uFlags, int32_t uIDNewItem, MenuEntry* entry) {
  // Drops the bits that describe the call: MF_BYPOSITION with MF_CHECKED, 0x0408, is stored as
  // 0x0008.
  entry->flags = uFlags & kEntryBits;
  // For a popup entry the identifier and the sub-menu are the same number, the handle, which is
  // how a lookup by command can find it.
  entry->id = uIDNewItem;
  entry->submenu = 0;
  if ((uFlags & MF_POPUP) != 0) {
    if (LookupMenu(uIDNewItem) == nullptr) return false;
    entry->submenu = uIDNewItem;
  }
  return true;
}

BOOL Insert(HMENU hMenu, UINT uPosition, UINT uFlags, int32_t id, int32_t data, const char* text, bool append) {
  Menu* menu = LookupMenu(hMenu);
  if (menu == nullptr) return 0;
  // The entry is completed before the menu is touched, so a bad sub-menu handle leaves the menu as
  // it was.
  MenuEntry entry;
  if (!MakeEntry(uFlags, id, &entry)) return 0;
  entry.item_data = (uFlags & MF_OWNERDRAW) != 0 ? data : 0;
  if (text != nullptr) entry.text = text;

  size_t at = menu->entries.size();
  if (!append) {
    if ((uFlags & MF_BYPOSITION) != 0) {
      if (uPosition < at) at = uPosition;  // beyond the end (or -1) appends
    } else {
      Menu* owner = nullptr;
      int32_t position = 0;
      // By command the entry must exist; unlike a position beyond the end, an unknown command is
      // an error and does not append.
      if (LookupEntry(hMenu, uPosition, false, &owner, &position) == nullptr) return 0;
      menu = owner;  // before the found entry, in the menu that holds it
      at = static_cast<size_t>(position);
    }
  }
  menu->entries.insert(menu->entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  // After a lookup by command this is the menu that received the entry, not necessarily hMenu.
  menu->measured = false;
  return 1;
}

BOOL Remove(HMENU hMenu, UINT uPosition, UINT uFlags, bool destroy_submenu) {
  Menu* owner = nullptr;
  int32_t position = 0;
  MenuEntry* entry = LookupEntry(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &owner, &position);
  if (entry == nullptr) return 0;
  // Copied now because the erase below leaves entry dangling.
  int32_t submenu = entry->submenu;
  owner->entries.erase(owner->entries.begin() + position);
  owner->measured = false;
  // Comes after the erase, so the menu no longer has an entry naming the destroyed sub-menu.
  // RemoveMenu skips this step and the sub-menu's handle stays valid for further use.
  if (destroy_submenu && submenu != 0) Current().menus().Destroy(submenu);
  return 1;
}

}  // namespace

HMENU CreatePopupMenu() { return Current().menus().Create(); }

BOOL DestroyMenu(HMENU hMenu) {
  if (LookupMenu(hMenu) == nullptr) return 0;
  return Current().menus().Destroy(hMenu) ? 1 : 0;
}

// Asks the registry directly, so testing a stale handle does not disturb last_error.
BOOL IsMenu(HMENU hMenu) { return Current().menus().Find(hMenu) != nullptr ? 1 : 0; }

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, int32_t uIDNewItem, int32_t lpNewItem) {
  return Insert(hMenu, 0, uFlags, uIDNewItem, lpNewItem, nullptr, true);
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, int32_t uIDNewItem, const char* lpNewItem) {
  // A text entry is never owner-drawn, whatever the flags say, and carries no item data. Null text
  // is stored as an empty string.
  return Insert(hMenu, 0, uFlags & ~MF_OWNERDRAW, uIDNewItem, 0, lpNewItem ? lpNewItem : "", true);
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, int32_t uIDNewItem, int32_t lpNewItem) {
  return Insert(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem, nullptr, false);
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, int32_t uIDNewItem, const char* lpNewItem) {
  return Insert(hMenu, uPosition, uFlags & ~MF_OWNERDRAW, uIDNewItem, 0, lpNewItem ? lpNewItem : "", false);
}

BOOL ModifyMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, int32_t uIDNewItem, int32_t lpNewItem) {
  Menu* owner = nullptr;
  int32_t position = 0;
  MenuEntry* entry = LookupEntry(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &owner, &position);
  if (entry == nullptr) return 0;
  MenuEntry changed;
  // Built aside so that a failure changes nothing. The flags are replaced as a whole: a checked
  // entry modified without MF_CHECKED loses its mark. The text is kept, and so is the item data
  // unless the new flags ask for owner drawing.
  if (!MakeEntry(uFlags, uIDNewItem, &changed)) return 0;
  changed.item_data = (uFlags & MF_OWNERDRAW) != 0 ? lpNewItem : entry->item_data;
  changed.text = entry->text;
  // Must be read before the assignment overwrites it, to tell below whether the entry has let go
  // of its sub-menu.
  const int32_t old_submenu = entry->submenu;
  *entry = std::move(changed);
  owner->measured = false;
  // As the real function: a sub-menu that the entry no longer holds goes.
  if (old_submenu != 0 && old_submenu != entry->submenu) Current().menus().Destroy(old_submenu);
  return 1;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return Remove(hMenu, uPosition, uFlags, false); }
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return Remove(hMenu, uPosition, uFlags, true); }

int32_t GetMenuItemCount(HMENU hMenu) {
  Menu* menu = LookupMenu(hMenu);
  // An empty menu gives 0, so -1 is left to mean a bad handle.
  return menu == nullptr ? -1 : static_cast<int32_t>(menu->entries.size());
}

int32_t GetMenuItemID(HMENU hMenu, int32_t nPos) {
  Menu* menu = LookupMenu(hMenu);
  // The sign is tested before the cast, which would turn a negative position into a huge one. A
  // position out of range returns -1 without setting last_error.
  if (menu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= menu->entries.size()) return -1;
  const MenuEntry& e = menu->entries[static_cast<size_t>(nPos)];
  return e.submenu != 0 ? -1 : e.id;
}

HMENU GetSubMenu(HMENU hMenu, int32_t nPos) {
  Menu* menu = LookupMenu(hMenu);
  if (menu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= menu->entries.size()) return 0;
  return menu->entries[static_cast<size_t>(nPos)].submenu;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  Menu* owner = nullptr;
  int32_t position = 0;
  MenuEntry* entry = LookupEntry(hMenu, uId, (uFlags & MF_BYPOSITION) != 0, &owner, &position);
  if (entry == nullptr) return 0xFFFFFFFFu;
  UINT state = entry->flags & 0xFFFFu;
  if ((state & MF_GRAYED) != 0) state |= MF_DISABLED;  // a grayed entry is disabled too
  if (entry->submenu != 0) {
    // The sub-menu may have been destroyed on its own while the entry still names it; it then
    // counts as having no entries.
    Menu* sub = Current().menus().Find(entry->submenu);
    UINT count = sub != nullptr ? static_cast<UINT>(sub->entries.size()) : 0;
    // The second byte carries the number of entries, so flags from 0x0100 up, such as
    // MF_OWNERDRAW, are dropped for a popup entry. A plain one with three entries gives 0x0310.
    state = (state & 0xFFu) | MF_POPUP | (count << 8);
  }
  return state;
}

BOOL GetMenuItemInfoA(HMENU hMenu, UINT uItem, BOOL fByPosition, MENUITEMINFOA* lpmii) {
  if (lpmii == nullptr) {
    Current().last_error = ERROR_INVALID_PARAMETER;
    return 0;
  }
  Menu* owner = nullptr;
  int32_t position = 0;
  MenuEntry* entry = LookupEntry(hMenu, uItem, fByPosition != 0, &owner, &position);
  if (entry == nullptr) return 0;
  // Fields not asked for in fMask stay as the caller left them. Either of MF_GRAYED and
  // MF_DISABLED is reported as MFS_GRAYED, which has both bits.
  if ((lpmii->fMask & MIIM_STATE) != 0)
    lpmii->fState = ((entry->flags & (MF_GRAYED | MF_DISABLED)) != 0 ? MFS_GRAYED : 0) | (entry->flags & MF_CHECKED);
  if ((lpmii->fMask & MIIM_TYPE) != 0)
    lpmii->fType = entry->flags & (MF_OWNERDRAW | MFT_RADIOCHECK | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK);
  if ((lpmii->fMask & MIIM_ID) != 0) lpmii->wID = static_cast<UINT>(entry->id);
  if ((lpmii->fMask & MIIM_SUBMENU) != 0) lpmii->hSubMenu = entry->submenu;
  if ((lpmii->fMask & MIIM_DATA) != 0) lpmii->dwItemData = entry->item_data;
  return 1;
}

BOOL SetMenuItemInfoA(HMENU hMenu, UINT uItem, BOOL fByPosition, const MENUITEMINFOA* lpmii) {
  if (lpmii == nullptr) {
    Current().last_error = ERROR_INVALID_PARAMETER;
    return 0;
  }
  Menu* owner = nullptr;
  int32_t position = 0;
  MenuEntry* entry = LookupEntry(hMenu, uItem, fByPosition != 0, &owner, &position);
  if (entry == nullptr) return 0;
  // Checked ahead of the changes below, so a call with a bad sub-menu handle changes nothing at
  // all.
  if ((lpmii->fMask & MIIM_SUBMENU) != 0 && lpmii->hSubMenu != 0 && LookupMenu(lpmii->hSubMenu) == nullptr)
    return 0;
  if ((lpmii->fMask & MIIM_DATA) != 0) entry->item_data = lpmii->dwItemData;
  // An entry with a sub-menu keeps its identifier, which has to stay equal to the handle for
  // lookups by command.
  if ((lpmii->fMask & MIIM_ID) != 0 && entry->submenu == 0) entry->id = static_cast<int32_t>(lpmii->wID);
  if ((lpmii->fMask & MIIM_STATE) != 0) {
    // State bits are replaced, not added to. A state of 0x000B, MFS_GRAYED with MFS_CHECKED, is
    // stored as 0x0009, because either disabling bit becomes MF_GRAYED.
    entry->flags &= ~(MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if ((lpmii->fState & MFS_GRAYED) != 0) entry->flags |= MF_GRAYED;
    entry->flags |= lpmii->fState & MF_CHECKED;
  }
  if ((lpmii->fMask & MIIM_TYPE) != 0) {
    constexpr UINT kTypes = MF_OWNERDRAW | MFT_RADIOCHECK | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK;
    // Only the type bits change; the state bits and MF_POPUP survive.
    entry->flags = (entry->flags & ~kTypes) | (lpmii->fType & kTypes);
  }
  if ((lpmii->fMask & MIIM_SUBMENU) != 0) {
    // The sub-menu held before is not destroyed here, in contrast to ModifyMenuA.
    entry->submenu = lpmii->hSubMenu;
    if (entry->submenu != 0) {
      entry->flags |= MF_POPUP;
      entry->id = entry->submenu;
    } else {
      entry->flags &= ~MF_POPUP;
    }
  }
  // Even a change of state alone has the whole menu measured again.
  owner->measured = false;
  return 1;
}

}  // namespace win32
