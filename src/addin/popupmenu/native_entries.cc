// Keeping the native menus in step with the item list.
#include "addin/popupmenu/native_entries.h"

#include "addin/popupmenu/popup_menu.h"
#include "platform/win32/menus.h"

namespace popupmenu {

using namespace win32;

namespace {

// Counts the further handles NewSubMenu tries after its first one collides; once they are used up
// it gives up and returns 0.
constexpr int32_t kSubMenuRetries = 100;

}  // namespace

// Reads by position. The sub-menu handle takes precedence over the command identifier, so an entry
// with command 5 that holds sub-menu 900 is known as 900.
int32_t EntryIDAt(HMENU menu, int32_t position) {
  MENUITEMINFOA info;
  info.fMask = MIIM_ID | MIIM_SUBMENU;
  if (position < 0 || !GetMenuItemInfoA(menu, static_cast<UINT>(position), 1, &info)) return 0;
  return info.hSubMenu != 0 ? info.hSubMenu : static_cast<int32_t>(info.wID);
}

// The first match wins, and a count of zero or below skips the loop and gives -1.
int32_t PositionOfEntry(HMENU menu, int32_t id) {
  const int32_t n = GetMenuItemCount(menu);
  for (int32_t p = 0; p < n; ++p)
    if (EntryIDAt(menu, p) == id) return p;
  return -1;
}

// Leading spaces are skipped before the dash test, so "  -Tools" is a separator just as "-Tools"
// is. Headers get the separator flag too, which keeps the system from letting the user choose
// them.
UINT cPopupMenu::EntryFlags(const tMenuItem& item) const {
  UINT flags = MF_OWNERDRAW;
  if (item.bChecked) flags |= MF_CHECKED;
  if (!item.bEnabled) flags |= MF_GRAYED;
  std::u16string_view input = item.sInputCaption;
  while (!input.empty() && input.front() == u' ') input.remove_prefix(1);
  if (input.starts_with(u'-') || item.bHeader) flags |= MF_SEPARATOR;
  if (item.bMenuBarBreak) flags |= MF_MENUBARBREAK;
  if (item.bMenuBreak) flags |= MF_MENUBREAK;
  return flags;
}

// Finds the entry by lID, so the record must already carry the identifier the native entry has
// now.
void cPopupMenu::StoreNativeData(const tMenuItem& item) {
  MENUITEMINFOA info;
  info.fMask = MIIM_DATA;
  info.dwItemData = item.lItemData;
  SetMenuItemInfoA(item.hMenu, static_cast<UINT>(item.lID), 0, &info);
}

// A sub-menu handle must not equal any item's identifier, since the object
// tells items apart by identifier; colliding handles are destroyed.
HMENU cPopupMenu::NewSubMenu() {
  // The first handle stays alive during the retries, so the system cannot hand the same value out
  // again; it is destroyed on both ways out.
  const HMENU first = CreatePopupMenu();
  if (first == 0 || !UsedAsID(first)) return first;
  for (int32_t attempt = 0; attempt < kSubMenuRetries; ++attempt) {
    HMENU next = CreatePopupMenu();
    if (next != 0 && !UsedAsID(next)) {
      DestroyMenu(first);
      return next;
    }
    DestroyMenu(next);
  }
  DestroyMenu(first);
  return 0;
}

void cPopupMenu::CreateNativeEntry(int32_t index) {
  HMENU menu = 0;
  tMenuItem* item = &Record(index);
  if (item->lParentID != 0) {
    const int32_t parent_index = ItemForID(item->lParentID);
    if (parent_index == 0) return;
    tMenuItem& parent = Record(parent_index);
    MENUITEMINFOA info;
    info.fMask = MIIM_SUBMENU;
    if (GetMenuItemInfoA(parent.hMenu, static_cast<UINT>(parent.lID), 0, &info) && info.hSubMenu != 0) {
      menu = info.hSubMenu;
    } else {
      menu = NewSubMenu();
      if (menu == 0) return;  // the item stays without a native entry
      sub_menus_.push_back(menu);
      // Giving the parent a sub-menu changes its identifier from command to handle. With parent 5
      // and new handle 900, the parent's lID and this item's lParentID both become 900, and lID
      // must change before StoreNativeData looks the entry up.
      ModifyMenuA(parent.hMenu, static_cast<UINT>(parent.lID), EntryFlags(parent) | MF_POPUP | MF_OWNERDRAW, menu,
                  parent.lItemData);
      parent.lID = menu;
      StoreNativeData(parent);
      item->lParentID = menu;
    }
  } else {
    if (top_menu_ == 0) top_menu_ = CreatePopupMenu();
    menu = top_menu_;
  }
  if (AppendMenuA(menu, EntryFlags(*item) | MF_OWNERDRAW | MF_BYPOSITION, item->lCommandID, item->lItemData))
    item->hMenu = menu;
}

// Removed and inserted again at the same place, so that the system
// measures it again; a sub-menu it held goes back into it.
void cPopupMenu::RecreateNativeEntry(int32_t index) {
  const tMenuItem& item = Record(index);
  const HMENU menu = item.hMenu;
  const int32_t position = PositionOfEntry(menu, item.lID);
  if (position < 0) return;
  // Read before the removal, since RemoveMenu detaches a sub-menu without destroying it and the
  // handle could not be found afterwards.
  const HMENU sub = GetSubMenu(menu, position);
  RemoveMenu(menu, static_cast<UINT>(item.lID), MF_BYCOMMAND);
  const UINT flags = EntryFlags(item) | MF_OWNERDRAW | MF_BYPOSITION;
  InsertMenuA(menu, static_cast<UINT>(position), flags, item.lCommandID, item.lItemData);
  if (sub != 0) ModifyMenuA(menu, static_cast<UINT>(position), flags | MF_POPUP, sub, item.lItemData);
}

void cPopupMenu::ModifyNativeEntry(int32_t index, UINT add, UINT remove) {
  const tMenuItem& item = Record(index);
  UINT flags = EntryFlags(item) | MF_OWNERDRAW;
  if (item.HasSubMenu()) flags |= MF_POPUP;
  // ModifyMenuA replaces the whole state, so the flags are rebuilt from the record first. A flag
  // in both add and remove ends up cleared.
  flags = (flags | add) & ~remove;
  ModifyMenuA(item.hMenu, static_cast<UINT>(item.lID), flags, item.lID, item.lItemData);
}

}  // namespace popupmenu
