// Properties that reach the native entries, and the owner window.
#include "addin/popupmenu/captions.h"
#include "addin/popupmenu/drawing_interface.h"
#include "addin/popupmenu/popup_menu.h"
#include "platform/com/error.h"
#include "platform/win32/menus.h"

namespace popupmenu {

using namespace win32;

namespace {

constexpr UINT kStateUnknown = 0xFFFFFFFFu;

}  // namespace

void cPopupMenu::hWndOwner(HWND value) {
  Clear();
  owner_ = value;
  default_height_ = drawing_->OwnerChanged(value);
}

// A number is an image-list handle. An image-list control (an object) is
// not known at this layer; the failure to read it is ignored.
void cPopupMenu::ImageList(const com::Variant& value) {
  if (value.IsNumeric()) image_list_ = static_cast<int32_t>(value.AsDouble());
}

void cPopupMenu::HighlightCheckedItems(bool value) {
  highlight_checked_ = value;
  drawing_->CheckedPattern(value);
}

void cPopupMenu::ClearBackgroundPicture() { drawing_->ClearBackgroundPicture(); }

void cPopupMenu::BackgroundPicture(gdi::HBITMAP picture) { drawing_->SetBackgroundPicture(picture); }

void cPopupMenu::ItemData(int32_t lIndex, int32_t value) {
  tMenuItem& item = Record(lIndex);
  item.lItemData = value;
  StoreNativeData(item);
}

// The native state is read back where there is one; an item without a
// native entry keeps its recorded state.
bool cPopupMenu::Checked(int32_t lIndex) {
  tMenuItem& item = Record(lIndex);
  const UINT state = GetMenuState(item.hMenu, static_cast<UINT>(item.lID), MF_BYCOMMAND);
  if (state != kStateUnknown) item.bChecked = (state & MF_CHECKED) != 0;
  return item.bChecked;
}

void cPopupMenu::Checked(int32_t lIndex, bool value) {
  Record(lIndex).bChecked = value;
  ModifyNativeEntry(lIndex, value ? MF_CHECKED : 0, value ? 0 : MF_CHECKED);
}

void cPopupMenu::RadioCheck(int32_t lIndex, bool value) {
  Record(lIndex);
  if (value && Checked(lIndex)) Checked(lIndex, false);
  Record(lIndex).bRadioCheck = value;
  ModifyNativeEntry(lIndex, value ? MFT_RADIOCHECK : 0, value ? 0 : MFT_RADIOCHECK);
}

bool cPopupMenu::Enabled(int32_t lIndex) {
  tMenuItem& item = Record(lIndex);
  const UINT state = GetMenuState(item.hMenu, static_cast<UINT>(item.lID), MF_BYCOMMAND);
  if (state != kStateUnknown) item.bEnabled = (state & MF_DISABLED) == 0;
  return item.bEnabled;
}

void cPopupMenu::Enabled(int32_t lIndex, bool value) {
  Record(lIndex).bEnabled = value;
  ModifyNativeEntry(lIndex, value ? 0 : MF_DISABLED, MF_GRAYED);
}

void cPopupMenu::Caption(int32_t lIndex, std::u16string value) {
  tMenuItem& item = Record(lIndex);
  item.sCaption = std::move(value);
  item.sAccelerator = AcceleratorOf(item.sCaption);
  RecreateNativeEntry(lIndex);
}

}  // namespace popupmenu
