// The record kept per menu item, fields in their documented order.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/menus.h"

namespace popupmenu {

// The first command identifier handed out; Clear goes back to one below.
inline constexpr int32_t kFirstCommandID = 2049;

struct tMenuItem {
  std::u16string sHelptext;
  std::u16string sInputCaption;  // as the caller gave it, markers included
  std::u16string sCaption;       // displayed
  std::u16string sAccelerator;   // the mnemonic, upper-cased; empty for none
  std::u16string sShortcut;      // trimmed text after the first tab
  int16_t iShortcutShift = 0;    // 1 Shift, 2 Ctrl, 4 Alt
  int16_t iShortcutKey = 0;      // virtual key; 0 for none
  int32_t lCommandID = 0;        // given at creation, never changes
  int32_t lID = 0;               // lCommandID, or the handle of the item's sub-menu
  int32_t lItemData = 0;
  int32_t lParentID = 0;         // lID of the parent (its sub-menu's handle); 0 at top level
  int32_t lIconIndex = -1;
  bool bChecked = false;
  bool bRadioCheck = false;
  bool bEnabled = true;
  win32::HMENU hMenu = 0;        // the native menu holding the item
  int32_t lHeight = 0;
  int32_t lWidth = 0;
  int32_t lShortcutLeft = 0;
  bool bMarkedForRemoval = false;
  std::u16string sKey;
  int32_t lParentIndex = 0;
  bool bHeader = false;
  bool bDefault = false;
  bool bOwnerDraw = false;
  bool bMenuBarBreak = false;
  bool bMenuBreak = false;

  bool HasSubMenu() const { return lID != lCommandID; }
  bool IsSeparator() const { return sCaption == u"-"; }
};

}  // namespace popupmenu
