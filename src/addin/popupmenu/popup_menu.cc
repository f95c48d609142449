/*
 * Creates and tears down a menu object and holds the lookups its other operations can build on:
 * index to record, key to index, and index to command ID and back. The searches run over the one
 * vector items_ from the front, so the lowest index wins where values repeat. Creation registers
 * the object for shortcut keys, and destruction undoes that.
 */
#include "addin/popupmenu/popup_menu.h"

#include <cmath>

#include "addin/popupmenu/drawing_handlers.h"
#include "addin/popupmenu/shortcuts.h"
#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/win32/context.h"

namespace popupmenu {

std::shared_ptr<cPopupMenu> cPopupMenu::Create(std::unique_ptr<MenuDrawing> drawing) {
  return std::make_shared<cPopupMenu>(Token{}, std::move(drawing));
}

cPopupMenu::cPopupMenu(Token, std::unique_ptr<MenuDrawing> drawing)
    : drawing_(drawing ? std::move(drawing) : MakeOwnerDrawing()) {
  RegisterMenuForKeys(this);
}

cPopupMenu::~cPopupMenu() {
  // Unregistering comes first, so the keyboard hook cannot find an object whose items are already
  // gone.
  session_.Run([&] {
    UnregisterMenuForKeys(this);
    DestroySubClass();
    Clear();
    ClearBackgroundPicture();
    drawing_->Release();
  });
}

tMenuItem& cPopupMenu::Record(int32_t lIndex) {
  if (lIndex < 1 || lIndex > Count())
    throw com::Error(com::kErrSubscriptOutOfRange, com::ErrorSource(u"cPopupMenu"), u"Subscript out of range");
  return items_[static_cast<size_t>(lIndex - 1)];
}

const tMenuItem& cPopupMenu::Record(int32_t lIndex) const { return const_cast<cPopupMenu*>(this)->Record(lIndex); }

// A value that reads as a number is an index; anything else is compared
// with the keys, the lowest index first.
int32_t cPopupMenu::FindKey(const com::Variant& vKey) const {
  std::optional<double> number;
  if (vKey.IsNumeric()) number = vKey.AsDouble();
  else if (vKey.IsString()) number = com::ParseNumber(vKey.String());
  if (number) {
    const double index = std::nearbyint(*number);  // CLng rounds halves to even
    // 2.5 gives index 2 and 3.5 gives 4. The range is tested on the double, before the cast,
    // because a huge number would not fit int32_t. A number out of range ends the search with -1;
    // it is not tried as a key.
    return index >= 1 && index <= Count() ? static_cast<int32_t>(index) : -1;
  }
  const std::u16string key = vKey.ToText();
  for (int32_t i = 1; i <= Count(); ++i)
    if (Record(i).sKey == key) return i;
  return -1;
}

int32_t cPopupMenu::IndexForKey(const com::Variant& sKey) const {
  int32_t index = FindKey(sKey);
  return index < 0 ? 0 : index;
}

int32_t cPopupMenu::IDForItem(int32_t lIndex) const {
  return lIndex >= 1 && lIndex <= Count() ? Record(lIndex).lID : 0;
}

int32_t cPopupMenu::ItemForID(int32_t wID) const {
  for (int32_t i = 1; i <= Count(); ++i)
    if (Record(i).lID == wID) return i;
  return 0;
}

bool cPopupMenu::UsedAsID(int32_t value) const {
  for (const tMenuItem& item : items_)
    if (item.lID == value || item.lCommandID == value) return true;
  return false;
}

// Called with the new item already counted.
int32_t cPopupMenu::NewCommandID() const {
  // With last_id_ at 10 and 3 items the search starts at 11, then steps past values in use as
  // either kind of ID.
  int32_t candidate = last_id_ >= Count() ? last_id_ + 1 : Count();
  while (UsedAsID(candidate)) ++candidate;
  return candidate;
}

int32_t cPopupMenu::HighestPlainID() const {
  int32_t highest = 0;
  for (const tMenuItem& item : items_)
    if (!item.HasSubMenu()) highest = std::max(highest, item.lID);
  return highest;
}

}  // namespace popupmenu
