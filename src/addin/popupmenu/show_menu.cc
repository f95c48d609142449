// Showing menus, and the messages of the owner window while subclassed.
#include "addin/popupmenu/drawing_interface.h"
#include "addin/popupmenu/popup_menu.h"
#include "addin/subclass/msubclass.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/packing.h"
#include "platform/win32/screen.h"
#include "platform/win32/window_api.h"

namespace popupmenu {

using namespace win32;
namespace MSubclass = subclass::MSubclass;

namespace {

// In the order they are attached.
constexpr int32_t kMessages[] = {WM_MENUSELECT, WM_MEASUREITEM, WM_DRAWITEM,     WM_COMMAND,
                                 WM_MENUCHAR,   WM_INITMENUPOPUP, WM_WININICHANGE};

// Twips are cut to whole pixels before the move to screen coordinates. At 15 twips a pixel 150
// becomes 10, and with the client area starting at 100 the result is 110.
POINT ClientTwipsToScreen(HWND owner, int32_t x, int32_t y) {
  POINT p{TwipsToPixelsX(x, TwipsRounding::kTruncate), TwipsToPixelsY(y, TwipsRounding::kTruncate)};
  ClientToScreen(owner, &p);
  return p;
}

}  // namespace

int32_t cPopupMenu::ShowPopupMenu(int32_t lLeft, int32_t lTop, int32_t lExcludeLeft, int32_t lExcludeTop,
                                  int32_t lExcludeRight, int32_t lExcludeBottom, bool bTryToKeepLeft) {
  if (Count() == 0) return 0;
  return ShowInClient(top_menu_, lLeft, lTop, lExcludeLeft, lExcludeTop, lExcludeRight, lExcludeBottom, bTryToKeepLeft);
}

int32_t cPopupMenu::ShowPopupMenuAtIndex(int32_t lLeft, int32_t lTop, int32_t lExcludeLeft, int32_t lExcludeTop,
                                         int32_t lExcludeRight, int32_t lExcludeBottom, bool bTryToKeepLeft,
                                         int32_t lIndex) {
  // An index above Count() shows nothing, while zero and negative ones are raised to 1. The menu
  // shown is the one the item stands in, not a sub-menu it may hold.
  if (Count() == 0 || lIndex > Count()) return 0;
  const HMENU menu = Record(std::max(lIndex, 1)).hMenu;
  return ShowInClient(menu, lLeft, lTop, lExcludeLeft, lExcludeTop, lExcludeRight, lExcludeBottom, bTryToKeepLeft);
}

int32_t cPopupMenu::ShowInClient(HMENU menu, int32_t lLeft, int32_t lTop, int32_t lExcludeLeft, int32_t lExcludeTop,
                                 int32_t lExcludeRight, int32_t lExcludeBottom, bool bTryToKeepLeft) {
  const POINT at = ClientTwipsToScreen(owner_, lLeft, lTop);
  // The rectangle counts as absent only when both its sides are 0: 30, 45, 30, 45 is absent, but
  // 0, 0, 150, 0 is still passed on.
  if (lExcludeRight - lExcludeLeft == 0 && lExcludeBottom - lExcludeTop == 0)
    return Show(menu, at, nullptr, bTryToKeepLeft);
  TPMPARAMS params;
  const POINT top_left = ClientTwipsToScreen(owner_, lExcludeLeft, lExcludeTop);
  const POINT bottom_right = ClientTwipsToScreen(owner_, lExcludeRight, lExcludeBottom);
  params.rcExclude = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  return Show(menu, at, &params, bTryToKeepLeft);
}

int32_t cPopupMenu::ShowPopupAbsolute(int32_t lLeftPixel, int32_t lTopPixel, int32_t lIndex, bool bTryToKeepLeft) {
  if (Count() == 0 || lIndex > Count()) return 0;
  const HMENU menu = Record(std::max(lIndex, 1)).hMenu;
  return Show(menu, {lLeftPixel, lTopPixel}, nullptr, bTryToKeepLeft);
}

int32_t cPopupMenu::Show(HMENU menu, POINT at, const TPMPARAMS* exclude, bool keep_left) {
  // Handlers run inside the loop may drop the caller's reference.
  std::shared_ptr<cPopupMenu> self = shared_from_this();
  // Read once, so that both loop messages go to the same window even if a handler sets another
  // owner meanwhile.
  const HWND owner = owner_;
  // TPM_RETURNCMD makes the call return the chosen identifier instead of sending WM_COMMAND, so
  // the choice does not come in through WindowProc as well.
  const UINT flags = TPM_RETURNCMD | (keep_left ? 0 : TPM_VERTICAL);
  SendMessageA(owner, WM_ENTERMENULOOP, 1, 0);
  // Has to be read before CreateSubClass, which sets subclassed_. It decides whether this call
  // raises Click and ends the subclassing, or only returns the index to a caller who had
  // subclassed the window already.
  const bool was_subclassed = subclassed_ != HWND{};
  CreateSubClass(owner);
  const int32_t id = exclude != nullptr ? TrackPopupMenuEx(menu, flags, at.x, at.y, owner, exclude)
                                        : TrackPopupMenu(menu, flags, at.x, at.y, 0, owner, nullptr);
  const int32_t index = id > 0 ? ItemForID(id) : 0;
  if (!was_subclassed) {
    // The subclassing ends even when a Click handler raises.
    struct Detach {
      // Runs at the end of the enclosing block, thus after Click and before WM_EXITMENULOOP is
      // sent.
      cPopupMenu& menu;
      ~Detach() { menu.DestroySubClass(); }
    } detach{*this};
    if (index > 0) Click.Raise(index);
  }
  SendMessageA(owner, WM_EXITMENULOOP, 1, 0);
  return index;
}

void cPopupMenu::CreateSubClass(HWND hWndA) {
  // Asking for the same window again changes nothing, so no message is attached twice. For another
  // window the old one is given up first, as subclassed_ holds just one.
  if (hWndA == subclassed_) return;
  if (subclassed_ != HWND{}) DestroySubClass();
  std::shared_ptr<subclass::ISubclass> client = shared_from_this();
  // Counts the successes for the roll-back: if the fourth AddMessageClient raises, it is 3 and
  // only the first three are removed.
  size_t attached = 0;
  try {
    for (int32_t msg : kMessages) {
      MSubclass::AddMessageClient(client, hWndA, msg);
      ++attached;
    }
  } catch (...) {
    // Nothing stays attached when one of the seven fails.
    for (size_t i = 0; i < attached; ++i) MSubclass::RemoveMessageClient(this, hWndA, kMessages[i]);
    throw;
  }
  subclassed_ = hWndA;
}

void cPopupMenu::DestroySubClass() {
  if (subclassed_ == HWND{}) return;
  for (int32_t msg : kMessages) MSubclass::RemoveMessageClient(this, subclassed_, msg);
  subclassed_ = HWND{};
}

void cPopupMenu::EmulateMenuClick(int32_t wID) { HandleCommand(wID); }

bool cPopupMenu::HandleCommand(int32_t wID) {
  const int32_t index = ItemForID(wID);
  if (index == 0) return false;
  Click.Raise(index);
  return true;
}

// Consumed messages reach the window's own procedure only where WindowProc calls CallPreviousProc.
// The others the window has already had, which is why WM_MENUSELECT, WM_INITMENUPOPUP and
// WM_WININICHANGE are answered without passing them on.
subclass::EMsgResponse cPopupMenu::MsgResponse() {
  switch (MSubclass::CurrentMessage()) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMMAND: return subclass::emrConsume;
    default: return subclass::emrPreprocess;
  }
}

int32_t cPopupMenu::WindowProc(HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) {
  std::shared_ptr<cPopupMenu> self = shared_from_this();
  switch (iMsg) {
    case WM_COMMAND:
      // A command from a control carries the control's handle in lParam and goes straight to the
      // window. From a menu lParam is 0, and the low word of wParam is the identifier.
      if (lParam == 0 || lParam == HandleValue(subclassed_)) {
        if (!HandleCommand(LOWORD(wParam))) return 1;
      }
      return MSubclass::CallPreviousProc(hWnd, iMsg, wParam, lParam);
    case WM_MEASUREITEM:
      if (MEASUREITEMSTRUCT* mis = StructFromLParam<MEASUREITEMSTRUCT>(lParam); mis && mis->CtlType == ODT_MENU) {
        // A MeasureItem handler runs inside OnMeasureItem, so the sizes are gathered in a copy and
        // the structure is looked up again before they are written back.
        MEASUREITEMSTRUCT copy = *mis;
        if (OnMeasureItem(copy)) {
          if ((mis = StructFromLParam<MEASUREITEMSTRUCT>(lParam)) != nullptr) *mis = copy;
          return 1;
        }
      }
      return MSubclass::CallPreviousProc(hWnd, iMsg, wParam, lParam);
    case WM_DRAWITEM:
      if (const DRAWITEMSTRUCT* dis = StructFromLParam<DRAWITEMSTRUCT>(lParam); dis && OnDrawItem(*dis)) return 1;
      return MSubclass::CallPreviousProc(hWnd, iMsg, wParam, lParam);
    case WM_INITMENUPOPUP:
      // The high word is set for the window's system menu, which is not one of this object's.
      if (HIWORD(lParam) <= 0) RaiseInitPopupMenu(wParam);
      return 0;
    case WM_MENUSELECT:
      OnMenuSelect(wParam, lParam);
      return 0;
    case WM_MENUCHAR: {
      const MenuChar mc = UnpackMenuChar(wParam, lParam);
      // FindMnemonicItem gives a finished reply, the action in the high word and the position in
      // the low one; 0 means no match and leaves the answer to the window.
      if ((mc.flags & MF_SYSMENU) == 0)
        if (int32_t answer = FindMnemonicItem(mc.menu, mc.ch); answer != 0) return answer;
      return MSubclass::CallPreviousProc(hWnd, iMsg, wParam, lParam);
    }
    case WM_WININICHANGE:
      OnSettingsChange();
      return 0;
    default:
      return MSubclass::CallPreviousProc(hWnd, iMsg, wParam, lParam);
  }
}

// The parent of an opening menu is the item whose sub-menu it is; items
// inserted into a sub-menu carry no parent fields, so those cannot tell.
// The top-level menu has no parent.
void cPopupMenu::RaiseInitPopupMenu(HMENU menu) {
  for (int32_t i = 1; i <= Count(); ++i) {
    const tMenuItem& item = Record(i);
    // An item with a sub-menu has that menu's handle as its lID. The search stops after the event,
    // because a handler may have added or removed records.
    if (item.HasSubMenu() && item.lID == menu) {
      InitPopupMenu.Raise(i);
      return;
    }
  }
}

// An entry holding a sub-menu is named by its position, which matches no
// identifier of the menu: that highlight reads as MenuExit.
void cPopupMenu::OnMenuSelect(int32_t wParam, int32_t lParam) {
  const MenuSelect select = UnpackMenuSelect(wParam, lParam);
  const int32_t id = select.item;
  if (id == 0) return;
  // Without a menu nothing is searched and MenuExit follows. An identifier that is in the menu but
  // belongs to no item raises neither event.
  const int32_t n = select.menu != 0 ? GetMenuItemCount(select.menu) : 0;
  for (int32_t p = 0; p < n; ++p) {
    if (GetMenuItemID(select.menu, p) != id) continue;
    if (int32_t index = ItemForID(id); index > 0) {
      const tMenuItem& item = Record(index);
      ItemHighlight.Raise(index, item.bEnabled, item.IsSeparator());
    }
    return;
  }
  MenuExit.Raise();
}

// The drawing object's sizes are the starting values, which the handler for an owner-drawn item
// may change through the references. False sends the message on to the window.
bool cPopupMenu::OnMeasureItem(MEASUREITEMSTRUCT& mis) {
  const int32_t index = ItemForID(static_cast<int32_t>(mis.itemID));
  if (index == 0) return false;
  int32_t width = 0, height = 0;
  drawing_->Measure(*this, index, &width, &height);
  if (index <= Count() && Record(index).bOwnerDraw) MeasureItem.Raise(index, width, height);
  // The handler may have removed items, so the index is checked again and the record fetched only
  // now; a reference taken before the event could dangle.
  if (index > Count()) return true;
  tMenuItem& item = Record(index);
  item.lWidth = width;
  item.lHeight = height;
  // A negative size from a handler would turn into a huge unsigned number, so it becomes 0.
  mis.itemWidth = static_cast<UINT>(std::max(width, 0));
  mis.itemHeight = static_cast<UINT>(std::max(height, 0));
  return true;
}

bool cPopupMenu::OnDrawItem(const DRAWITEMSTRUCT& dis) {
  if (dis.CtlType != ODT_MENU) return false;
  const int32_t index = ItemForID(static_cast<int32_t>(dis.itemID));
  if (index == 0) return false;
  RECT rect = dis.rcItem;
  const tMenuItem& item = Record(index);
  if (dis.hDC) gdi::SetBkMode(dis.hDC, gdi::TRANSPARENT);
  // The handler gets the sides of rect by reference, so its changes carry over to the default
  // drawing. Since do_default starts as false, a handler that leaves it alone is taken to have
  // drawn the item itself.
  if (item.bOwnerDraw) {
    bool do_default = false;
    DrawItem.Raise(HandleValue(dis.hDC), index, rect.left, rect.top, rect.right, rect.bottom, (dis.itemState & ODS_SELECTED) != 0,
                   item.bChecked || item.bRadioCheck, (dis.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0, do_default);
    if (!do_default || index > Count()) return true;
  }
  drawing_->Draw(*this, index, dis, rect);
  return true;
}

// The entries are replaced because the system keeps the sizes it has measured; new ones are
// measured again at the next show.
void cPopupMenu::OnSettingsChange() {
  default_height_ = drawing_->SettingsChanged();
  for (int32_t i = 1; i <= Count(); ++i) ReplaceItem(com::Variant(i));
}

}  // namespace popupmenu
