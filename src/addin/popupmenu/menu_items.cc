// Adding, inserting, replacing and removing items.
#include <algorithm>

#include "addin/popupmenu/captions.h"
#include "addin/popupmenu/drawing_interface.h"
#include "addin/popupmenu/native_entries.h"
#include "addin/popupmenu/popup_menu.h"
#include "platform/com/error.h"
#include "platform/win32/menus.h"

namespace popupmenu {

using namespace win32;

// The caption conventions only ever set the header, break and shortcut
// fields, so a replacing caption without their markers leaves them alone.
void cPopupMenu::ApplyCaption(tMenuItem& item, std::u16string_view sCaption, bool replacing) {
  // The raw caption is stored beside the displayed one, which has lost its markers and shortcut
  // part.
  ParsedCaption parsed = ParseCaption(sCaption);
  item.sInputCaption = std::u16string(sCaption);
  item.sCaption = parsed.displayed;
  if (parsed.header) item.bHeader = true;
  if (parsed.menu_bar_break) item.bMenuBarBreak = true;
  if (parsed.menu_break) item.bMenuBreak = true;
  // A new item takes its mnemonic from the raw caption, a replaced one from the displayed text.
  item.sAccelerator = AcceleratorOf(replacing ? std::u16string_view(item.sCaption) : sCaption);
  // The index comes from the record's address, so item must be an element of items_, never a local
  // copy.
  const int32_t index = static_cast<int32_t>(&item - items_.data()) + 1;
  if (parsed.has_shortcut) ParseShortcut(index, parsed.shortcut_text);
}

// A new last item with the next identifier, filled from the arguments that
// AddItem and InsertItem share; its native entry is the caller's to make.
tMenuItem& cPopupMenu::AppendNewItem(std::u16string_view sCaption, std::u16string_view sHelptext, int32_t lItemData,
                                     int32_t lIconIndex, bool bChecked, bool bEnabled, std::u16string_view sKey) {
  // Growing the vector may move every record, so references to records taken before this call must
  // not be used after it.
  items_.emplace_back();
  const int32_t id = NewCommandID();
  last_id_ = id;
  tMenuItem& item = items_.back();
  // Equal identifiers mean "no sub-menu" to HasSubMenu; lID differs once it holds a sub-menu
  // handle.
  item.lCommandID = item.lID = id;
  ApplyCaption(item, sCaption, false);
  item.sHelptext = std::u16string(sHelptext);
  item.lIconIndex = lIconIndex;
  item.lItemData = lItemData;
  item.bChecked = bChecked;
  item.bEnabled = bEnabled;
  item.sKey = std::u16string(sKey);
  return item;
}

int32_t cPopupMenu::AddItem(std::u16string_view sCaption, std::u16string_view sHelptext, int32_t lItemData,
                            int32_t lParentIndex, int32_t lIconIndex, bool bChecked, bool bEnabled,
                            std::u16string_view sKey) {
  // Record throws for a bad index. Checking before the append means a failed call leaves no
  // half-made item behind.
  if (lParentIndex != 0) Record(lParentIndex);  // a caller error otherwise
  tMenuItem& item = AppendNewItem(sCaption, sHelptext, lItemData, lIconIndex, bChecked, bEnabled, sKey);
  const int32_t index = Count();
  // For the first child of a plain item, the parent's lID is still its command identifier at this
  // point, as the native entry comes later.
  if (lParentIndex != 0) item.lParentID = Record(lParentIndex).lID;
  item.lParentIndex = lParentIndex;

  CreateNativeEntry(index);
  tMenuItem& added = Record(index);
  // With a default height of 22 a header gets 16, a separator 6 and other items 22.
  if (added.bHeader) added.lHeight = (3 * default_height_) / 4;
  else if (added.IsSeparator()) added.lHeight = 6;
  else added.lHeight = default_height_;
  StoreNativeData(added);
  return index;
}

// The new record always goes to the end and only the native entry is placed before the key, so the
// returned index says nothing about the position on screen. The parent fields stay 0; RemoveAt
// finds such items through hMenu. An unknown key returns 0 before anything is added.
int32_t cPopupMenu::InsertItem(std::u16string_view sCaption, const com::Variant& vKeyBefore,
                               std::u16string_view sHelptext, int32_t lItemData, int32_t lIconIndex, bool bChecked,
                               bool bEnabled, std::u16string_view sKey) {
  const int32_t before = FindKey(vKeyBefore);
  if (before < 0) return 0;
  tMenuItem& item = AppendNewItem(sCaption, sHelptext, lItemData, lIconIndex, bChecked, bEnabled, sKey);
  const int32_t index = Count();

  // The found record is looked up only after the append, which may have moved it; the index
  // remains valid.
  const tMenuItem& found = Record(before);
  const HMENU menu = found.hMenu;
  const int32_t position = PositionOfEntry(menu, found.lID);
  // The record gets its menu only when the native insert succeeds. Otherwise hMenu stays 0 and the
  // index is still returned.
  if (position >= 0 &&
      InsertMenuA(menu, static_cast<UINT>(position), EntryFlags(item) | MF_OWNERDRAW | MF_BYPOSITION,
                  item.lCommandID, item.lItemData))
    items_.back().hMenu = menu;
  return index;
}

// Arguments without a value leave their fields as they are. The result is 0 whether or not the key
// was found.
int32_t cPopupMenu::ReplaceItem(const com::Variant& vKey, std::optional<std::u16string> sCaption,
                                std::optional<std::u16string> sHelptext, std::optional<int32_t> lItemData,
                                std::optional<int32_t> lIconIndex, std::optional<bool> bChecked,
                                std::optional<bool> bEnabled) {
  const int32_t index = FindKey(vKey);
  if (index < 0) return 0;
  tMenuItem& item = Record(index);
  if (sCaption) ApplyCaption(item, *sCaption, true);
  if (sHelptext) item.sHelptext = std::move(*sHelptext);
  if (lItemData) item.lItemData = *lItemData;
  if (lIconIndex) item.lIconIndex = *lIconIndex;
  if (bChecked) item.bChecked = *bChecked;
  if (bEnabled) item.bEnabled = *bEnabled;
  // The native entry comes last, after the record has all its new values.
  RecreateNativeEntry(index);
  return 0;
}

void cPopupMenu::RemoveItem(const com::Variant& vKey) {
  // Turning the key into text makes a number and its text equal: 2 and "2" both mean the second
  // item.
  const int32_t index = FindKey(com::Variant(vKey.ToText()));
  if (index > 0) RemoveAt(index);
}

// Works in steps: mark the item, spread the marks to its descendants, destroy their sub-menus,
// then erase the marked records in one go. Erasing earlier would shift the records while the loops
// still compare them.
void cPopupMenu::RemoveAt(int32_t index) {
  tMenuItem& item = Record(index);
  const bool removed = RemoveMenu(item.hMenu, static_cast<UINT>(item.lID), MF_BYCOMMAND) != 0;
  item.bMarkedForRemoval = true;

  // Descendants, until none is added: every item whose parent is marked,
  // and every item held by the sub-menu of a marked item (inserted items
  // know no parent). Those sub-menus go, empty ones included.
  std::vector<HMENU> collected;
  // Take B with child B1, and an item inserted into B1's sub-menu. The first pass collects B's
  // sub-menu and marks B1; the second collects B1's sub-menu and marks the inserted item; the
  // third marks nothing and ends the loop.
  for (bool added = true; added;) {
    added = false;
    for (const tMenuItem& marked : items_)
      if (marked.bMarkedForRemoval && marked.HasSubMenu() && std::ranges::find(collected, marked.lID) == collected.end())
        collected.push_back(marked.lID);
    for (tMenuItem& candidate : items_) {
      if (candidate.bMarkedForRemoval) continue;
      // A parent of 0 means top level or inserted, so it must not count as a match.
      const bool parent_marked = candidate.lParentID != 0 && std::ranges::any_of(items_, [&](const tMenuItem& p) {
        return p.bMarkedForRemoval && p.lID == candidate.lParentID;
      });
      const bool menu_goes = candidate.hMenu != 0 && std::ranges::find(collected, candidate.hMenu) != collected.end();
      if (!parent_marked && !menu_goes) continue;
      candidate.bMarkedForRemoval = added = true;
    }
  }
  // RemoveMenu only detaches a popup, so its menu has to be destroyed separately. Dropping the
  // handle from sub_menus_ keeps Clear from destroying it again.
  for (HMENU menu : collected) {
    DestroyMenu(menu);
    std::erase(sub_menus_, menu);
  }
  // No native entry and no sub-menu went away, so the marks are taken back and the records stay.
  if (collected.empty() && !removed) {
    for (tMenuItem& i : items_) i.bMarkedForRemoval = false;
    return;
  }
  std::erase_if(items_, [](const tMenuItem& i) { return i.bMarkedForRemoval; });
  // Identifiers continue after the highest one still in use, so those freed at the end are given
  // out again.
  last_id_ = std::max(Count(), HighestPlainID());
}

int32_t cPopupMenu::ClearSubMenusOfItem(const com::Variant& vKey) {
  const int32_t index = FindKey(vKey);
  if (index < 0) return 0;
  const int32_t handle = Record(index).lID;
  // Going backwards keeps the lower indexes valid while RemoveAt compacts the records. One call
  // may take several items, so i can end up above Count and is checked again.
  for (int32_t i = Count(); i >= 1; --i)
    if (i <= Count() && Record(i).hMenu == handle) RemoveAt(i);
  // Removing records may have moved the item itself, so its index is looked up anew by handle.
  return ItemForID(handle);
}

void cPopupMenu::Clear() {
  // One below the first identifier, so the next item gets 2049 again.
  last_id_ = kFirstCommandID - 1;
  for (HMENU menu : sub_menus_) DestroyMenu(menu);
  sub_menus_.clear();
  if (top_menu_ != 0) DestroyMenu(top_menu_);
  top_menu_ = 0;
  items_.clear();
}

// A group is the run of entries of one native menu between separators
// (headers are separators natively).
void cPopupMenu::GroupToggle(int32_t lIndex, bool) {
  // A bad index is ignored here, unlike in Record, which throws.
  if (lIndex < 1 || lIndex > Count()) return;
  RadioCheck(lIndex, true);
  const HMENU menu = Record(lIndex).hMenu;
  const int32_t position = PositionOfEntry(menu, Record(lIndex).lID);
  if (position < 0) return;
  const int32_t n = GetMenuItemCount(menu);
  // Walks outwards from the chosen entry, first up and then down, until a separator or the end of
  // the menu. The chosen entry is never visited, so it keeps its radio mark.
  for (int32_t direction : {-1, +1}) {
    for (int32_t p = position + direction; p >= 0 && p < n; p += direction) {
      if ((GetMenuState(menu, static_cast<UINT>(p), MF_BYPOSITION) & MF_SEPARATOR) != 0) break;
      // Entries that match no record give no positive index and are passed over.
      if (int32_t other = ItemForID(EntryIDAt(menu, p)); other > 0) RadioCheck(other, false);
    }
  }
}

}  // namespace popupmenu
