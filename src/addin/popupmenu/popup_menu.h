// cPopupMenu: an owner-drawn popup menu object. The caller describes the
// menu item by item, shows it at a point and learns which item was chosen
// from the show call's result or from the Click event.
//
// The item list (indexes 1..Count, sub-menu items in the same list) is
// mirrored at every moment in native popup menus: one top-level menu (the
// native menu of item 1) and one sub-menu per item that has children.
// While a menu is shown the owner window is subclassed, so the object gets
// the measuring, drawing, highlighting and sub-menu messages of its menus.
//
// The object belongs to the session it was made in: it registers itself
// there for shortcut keys, and is released there from wherever the last
// reference goes (or lets go quietly once that session has ended).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "addin/popupmenu/drawing_interface.h"
#include "addin/popupmenu/menu_item.h"
#include "addin/subclass/isubclass.h"
#include "platform/com/event.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/session/session.h"
#include "platform/win32/menus.h"
#include "platform/win32/types.h"

namespace popupmenu {

enum ECNMHeaderStyle : int32_t {
  ecnmHeaderCaptionBar = 0,
  ecnmHeaderSeparator = 1,
};

class MenuDrawing;

class cPopupMenu : public com::Object,
                   public subclass::ISubclass,
                   public std::enable_shared_from_this<cPopupMenu> {
  struct Token {};

 public:
  // Without a drawing the owner drawing (drawing_handlers.h) measures and paints.
  static std::shared_ptr<cPopupMenu> Create(std::unique_ptr<MenuDrawing> drawing = nullptr);
  cPopupMenu(Token, std::unique_ptr<MenuDrawing> drawing);
  ~cPopupMenu() override;
  cPopupMenu(const cPopupMenu&) = delete;
  cPopupMenu& operator=(const cPopupMenu&) = delete;
  std::u16string_view TypeName() const override { return u"cPopupMenu"; }

  // Methods.
  int32_t AddItem(std::u16string_view sCaption, std::u16string_view sHelptext = u"", int32_t lItemData = 0,
                  int32_t lParentIndex = 0, int32_t lIconIndex = -1, bool bChecked = false, bool bEnabled = true,
                  std::u16string_view sKey = u"");
  int32_t InsertItem(std::u16string_view sCaption, const com::Variant& vKeyBefore, std::u16string_view sHelptext = u"",
                     int32_t lItemData = 0, int32_t lIconIndex = -1, bool bChecked = false, bool bEnabled = true,
                     std::u16string_view sKey = u"");
  int32_t ReplaceItem(const com::Variant& vKey, std::optional<std::u16string> sCaption = std::nullopt,
                      std::optional<std::u16string> sHelptext = std::nullopt,
                      std::optional<int32_t> lItemData = std::nullopt, std::optional<int32_t> lIconIndex = std::nullopt,
                      std::optional<bool> bChecked = std::nullopt, std::optional<bool> bEnabled = std::nullopt);
  void RemoveItem(const com::Variant& vKey);
  int32_t ClearSubMenusOfItem(const com::Variant& vKey);
  void Clear();
  int32_t IndexForKey(const com::Variant& sKey) const;
  int32_t IDForItem(int32_t lIndex) const;
  int32_t ItemForID(int32_t wID) const;
  void GroupToggle(int32_t lIndex, bool bRadio = true);
  void EmulateMenuClick(int32_t wID);
  int32_t ShowPopupMenu(int32_t lLeft, int32_t lTop, int32_t lExcludeLeft = 0, int32_t lExcludeTop = 0,
                        int32_t lExcludeRight = 0, int32_t lExcludeBottom = 0, bool bTryToKeepLeft = true);
  int32_t ShowPopupMenuAtIndex(int32_t lLeft, int32_t lTop, int32_t lExcludeLeft = 0, int32_t lExcludeTop = 0,
                               int32_t lExcludeRight = 0, int32_t lExcludeBottom = 0, bool bTryToKeepLeft = true,
                               int32_t lIndex = 1);
  int32_t ShowPopupAbsolute(int32_t lLeftPixel, int32_t lTopPixel, int32_t lIndex = 0, bool bTryToKeepLeft = true);
  void CreateSubClass(win32::HWND hWndA);
  void DestroySubClass();
  void ClearBackgroundPicture();

  // Properties. Per-item ones raise error 9 for an index outside 1..Count.
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const std::u16string& Tag() const { return tag_; }
  void Tag(std::u16string value) { tag_ = std::move(value); }
  win32::HWND hWndOwner() const { return owner_; }
  void hWndOwner(win32::HWND value);
  void ImageList(const com::Variant& value);
  int32_t ImageList() const { return image_list_; }
  ECNMHeaderStyle HeaderStyle() const { return header_separator_ ? ecnmHeaderSeparator : ecnmHeaderCaptionBar; }
  void HeaderStyle(int32_t value) { header_separator_ = value != 0; }
  bool GradientHighlight() const { return gradient_highlight_; }
  void GradientHighlight(bool value) { gradient_highlight_ = value; }
  bool HighlightCheckedItems() const { return highlight_checked_; }
  void HighlightCheckedItems(bool value);
  int32_t TickIconIndex() const { return tick_icon_; }
  void TickIconIndex(int32_t value) { tick_icon_ = value; }
  int32_t OptionIconIndex() const { return option_icon_; }
  void OptionIconIndex(int32_t value) { option_icon_ = value; }
  // A picture tiled behind unselected items; the object keeps a copy.
  void BackgroundPicture(gdi::HBITMAP picture);
  const std::u16string& ItemKey(int32_t lIndex) const { return Record(lIndex).sKey; }
  void ItemKey(int32_t lIndex, std::u16string value) { Record(lIndex).sKey = std::move(value); }
  int32_t ItemData(int32_t lIndex) const { return Record(lIndex).lItemData; }
  void ItemData(int32_t lIndex, int32_t value);
  int32_t ItemParentIndex(int32_t lIndex) const { return Record(lIndex).lParentIndex; }
  int32_t ItemIcon(int32_t lIndex) const { return Record(lIndex).lIconIndex; }
  void ItemIcon(int32_t lIndex, int32_t value) { Record(lIndex).lIconIndex = value; }
  bool Checked(int32_t lIndex);
  void Checked(int32_t lIndex, bool value);
  bool RadioCheck(int32_t lIndex) const { return Record(lIndex).bRadioCheck; }
  void RadioCheck(int32_t lIndex, bool value);
  bool Enabled(int32_t lIndex);
  void Enabled(int32_t lIndex, bool value);
  const std::u16string& Caption(int32_t lIndex) const { return Record(lIndex).sCaption; }
  void Caption(int32_t lIndex, std::u16string value);
  bool Header(int32_t lIndex) const { return Record(lIndex).bHeader; }
  void Header(int32_t lIndex, bool value) { Record(lIndex).bHeader = value; }
  bool OwnerDraw(int32_t lIndex) const { return Record(lIndex).bOwnerDraw; }
  void OwnerDraw(int32_t lIndex, bool value) { Record(lIndex).bOwnerDraw = value; }
  bool Default(int32_t lIndex) const { return Record(lIndex).bDefault; }
  void Default(int32_t lIndex, bool value) { Record(lIndex).bDefault = value; }
  win32::HMENU hMenu(int32_t lIndex) const { return Record(lIndex).hMenu; }
  int32_t MenuItemHeight(int32_t lIndex) const { return Record(lIndex).lHeight; }
  int32_t MenuItemWidth(int32_t lIndex) const { return Record(lIndex).lWidth; }

  // Events.
  com::Event<int32_t> Click;                       // ItemNumber
  com::Event<int32_t, bool, bool> ItemHighlight;   // ItemNumber, bEnabled, bSeparator
  com::Event<> MenuExit;
  com::Event<int32_t> InitPopupMenu;               // ParentItemNumber
  // hdc, lMenuIndex, lLeft, lTop, lRight, lBottom, bSelected, bChecked, bDisabled, bDoDefault
  com::Event<int32_t, int32_t, int32_t&, int32_t&, int32_t&, int32_t&, bool, bool, bool, bool&> DrawItem;
  com::Event<int32_t, int32_t&, int32_t&> MeasureItem;  // lMenuIndex, lWidth, lHeight

  // ISubclass.
  subclass::EMsgResponse MsgResponse() override;
  void MsgResponse(subclass::EMsgResponse) override {}
  int32_t WindowProc(win32::HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) override;

  // Shortcut keys and mnemonics (shortcuts.cc).
  void ParseShortcut(int32_t lIndex, std::u16string_view sShortcut);
  bool HandleShortcutKey(int32_t vKey, int32_t iShift);
  int32_t FindMnemonicItem(win32::HMENU hMenu, int32_t iChar) const;

  // The record of item lIndex (1..Count; error 9 otherwise), all records
  // (for the measure and draw handlers), and the height of a normal item.
  tMenuItem& Record(int32_t lIndex);
  const tMenuItem& Record(int32_t lIndex) const;
  std::span<tMenuItem> ItemRecords() { return items_; }
  int32_t DefaultItemHeight() const { return default_height_; }

 private:
  // The index the key rules find, -1 for none.
  int32_t FindKey(const com::Variant& vKey) const;
  int32_t NewCommandID() const;
  int32_t HighestPlainID() const;
  bool UsedAsID(int32_t value) const;
  void ApplyCaption(tMenuItem& item, std::u16string_view sCaption, bool replacing);
  tMenuItem& AppendNewItem(std::u16string_view sCaption, std::u16string_view sHelptext, int32_t lItemData,
                           int32_t lIconIndex, bool bChecked, bool bEnabled, std::u16string_view sKey);
  // Removes the item and its descendants (RemoveItem steps 2 to 5).
  void RemoveAt(int32_t index);

  // Native entries (native_entries.cc).
  win32::UINT EntryFlags(const tMenuItem& item) const;
  void CreateNativeEntry(int32_t index);
  win32::HMENU NewSubMenu();
  void RecreateNativeEntry(int32_t index);
  void ModifyNativeEntry(int32_t index, win32::UINT add, win32::UINT remove);
  void StoreNativeData(const tMenuItem& item);

  // Showing and messages (show_menu.cc).
  int32_t ShowInClient(win32::HMENU menu, int32_t lLeft, int32_t lTop, int32_t lExcludeLeft, int32_t lExcludeTop,
                       int32_t lExcludeRight, int32_t lExcludeBottom, bool bTryToKeepLeft);
  int32_t Show(win32::HMENU menu, win32::POINT at, const win32::TPMPARAMS* exclude, bool keep_left);
  bool HandleCommand(int32_t wID);
  void RaiseInitPopupMenu(win32::HMENU menu);
  void OnMenuSelect(int32_t wParam, int32_t lParam);
  bool OnMeasureItem(win32::MEASUREITEMSTRUCT& mis);
  bool OnDrawItem(const win32::DRAWITEMSTRUCT& dis);
  void OnSettingsChange();

  session::Ref session_;
  std::vector<tMenuItem> items_;
  // Kept as its own handle, so that removing every item one by one loses
  // no menu: the next first item goes back into it.
  win32::HMENU top_menu_ = 0;
  std::vector<win32::HMENU> sub_menus_;
  int32_t last_id_ = kFirstCommandID - 1;
  win32::HWND owner_{};
  win32::HWND subclassed_{};
  std::u16string tag_;
  bool header_separator_ = false;
  bool gradient_highlight_ = false;
  bool highlight_checked_ = true;
  int32_t tick_icon_ = -1;
  int32_t option_icon_ = -1;
  int32_t image_list_ = 0;
  int32_t default_height_ = 0;
  std::unique_ptr<MenuDrawing> drawing_;
};

}  // namespace popupmenu
