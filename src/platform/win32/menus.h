// Native menus: popup menus holding entries with flags, sub-menus and item
// data, and the structures of the owner-drawing messages.
//
// Menu handles are plain 32-bit numbers (the menu library compares them
// with command identifiers). A popup entry is found "by command" through
// the handle of the sub-menu it holds; a lookup by command searches the
// menu and then, depth first, its sub-menus.
#pragma once

#include <cstdint>

#include "platform/win32/packing.h"
#include "platform/win32/types.h"

namespace win32 {

using HMENU = int32_t;

// Entry flags (AppendMenuA, InsertMenuA, ModifyMenuA, GetMenuState).
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;

// MENUITEMINFOA.fMask and its type and state values.
inline constexpr UINT MIIM_STATE = 0x01;
inline constexpr UINT MIIM_ID = 0x02;
inline constexpr UINT MIIM_SUBMENU = 0x04;
inline constexpr UINT MIIM_TYPE = 0x10;
inline constexpr UINT MIIM_DATA = 0x20;
inline constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
inline constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
inline constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
inline constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = MF_CHECKED;
inline constexpr UINT MFS_HILITE = MF_HILITE;

// TrackPopupMenu(Ex).
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VERTICAL = 0x0040;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Owner drawing.
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODA_DRAWENTIRE = 1;
inline constexpr UINT ODA_SELECT = 2;
inline constexpr UINT ODS_SELECTED = 1;
inline constexpr UINT ODS_GRAYED = 2;
inline constexpr UINT ODS_DISABLED = 4;
inline constexpr UINT ODS_CHECKED = 8;

// WM_MENUCHAR answers (high word).
inline constexpr int32_t MNC_IGNORE = 0;
inline constexpr int32_t MNC_CLOSE = 1;
inline constexpr int32_t MNC_EXECUTE = 2;
inline constexpr int32_t MNC_SELECT = 3;

inline constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;
inline constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;

struct MENUITEMINFOA {
  UINT cbSize = 48;
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = 0;
  int32_t hbmpChecked = 0;
  int32_t hbmpUnchecked = 0;
  int32_t dwItemData = 0;
  int32_t dwTypeData = 0;
  UINT cch = 0;
  int32_t hbmpItem = 0;
};

struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  int32_t itemData = 0;
};

// hwndItem holds the menu handle for a menu entry; hDC is the device
// context of the menu's surface (0 while the loop paints nowhere).
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  int32_t hwndItem = 0;
  HDC hDC;
  RECT rcItem;
  int32_t itemData = 0;
};

struct TPMPARAMS {
  UINT cbSize = 20;
  RECT rcExclude;
};

// Win32. Entry data (lpNewItem) is the item data of an owner-drawn entry;
// the overloads with text make a string entry. With MF_POPUP, uIDNewItem is
// the sub-menu's handle.
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);  // and, as the real one, every sub-menu it holds
BOOL IsMenu(HMENU hMenu);
BOOL AppendMenuA(HMENU hMenu, UINT uFlags, int32_t uIDNewItem, int32_t lpNewItem);
BOOL AppendMenuA(HMENU hMenu, UINT uFlags, int32_t uIDNewItem, const char* lpNewItem);
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, int32_t uIDNewItem, int32_t lpNewItem);
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, int32_t uIDNewItem, const char* lpNewItem);
BOOL ModifyMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, int32_t uIDNewItem, int32_t lpNewItem);
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
int32_t GetMenuItemCount(HMENU hMenu);
int32_t GetMenuItemID(HMENU hMenu, int32_t nPos);  // -1 for an entry that holds a sub-menu
HMENU GetSubMenu(HMENU hMenu, int32_t nPos);
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);  // 0xFFFFFFFF when not found
BOOL GetMenuItemInfoA(HMENU hMenu, UINT uItem, BOOL fByPosition, MENUITEMINFOA* lpmii);
BOOL SetMenuItemInfoA(HMENU hMenu, UINT uItem, BOOL fByPosition, const MENUITEMINFOA* lpmii);

// The modal loop (menu_tracking.cc). Returns the chosen identifier with
// TPM_RETURNCMD (0 for none); otherwise posts WM_COMMAND for a choice and
// returns non-zero. 0 on failure.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int32_t x, int32_t y, int32_t nReserved, HWND hWnd,
                    const RECT* prcRect);
BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int32_t x, int32_t y, HWND hWnd, const TPMPARAMS* lptpm);

}  // namespace win32

namespace win32 {

// The menu messages' parameters, packed and unpacked here only (with the
// word packing of packing.h).
struct MenuSelect {
  int32_t item = 0;   // identifier, or the position of an entry holding a sub-menu
  UINT flags = 0;     // MF_*; 0xFFFF with menu 0 when the loop ends
  HMENU menu = 0;
};
struct MenuChar {
  int32_t ch = 0;
  UINT flags = 0;     // MF_POPUP, or MF_SYSMENU for the window menu
  HMENU menu = 0;
};

constexpr MenuSelect UnpackMenuSelect(WPARAM wParam, LPARAM lParam) {
  return {LOWORD(wParam), static_cast<UINT>(HIWORD(wParam)), lParam};
}
constexpr WPARAM PackMenuSelect(int32_t item, UINT flags) { return MAKEWPARAM(item, static_cast<int32_t>(flags)); }
constexpr MenuChar UnpackMenuChar(WPARAM wParam, LPARAM lParam) {
  return {LOWORD(wParam), static_cast<UINT>(HIWORD(wParam)), lParam};
}
// A WM_MENUCHAR answer: MNC_* in the high word, a position in the low one.
constexpr LRESULT MenuCharResult(int32_t code, int32_t position) { return MAKELONG(position, code); }

}  // namespace win32
