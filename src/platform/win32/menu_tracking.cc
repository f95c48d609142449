/*
 * Runs a popup menu as a modal loop and yields the identifier of the chosen entry, or 0. open_ is
 * the stack of open menus, the root at level 0, and keys act on the last one. Run takes messages
 * from the queue; OnKey, OnChar and OnMouse turn them into highlights, sub-menus or a choice, and
 * End records the result and closes everything. Messages sent to the owner can run code that
 * changes or destroys menus, so these are looked up again by handle through EntryAt and
 * StillValid.
 */
#include "platform/win32/menu_tracking.h"

#include <algorithm>

#include "platform/com/text.h"
#include "platform/gdi/context.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/packing.h"
#include "platform/win32/window_api.h"

namespace win32 {

namespace {

constexpr int32_t kBorder = 3;      // the frame around the entries

// The system widens every owner-drawn entry by the width of a check mark
// less one, beyond what WM_MEASUREITEM answered; owner-drawn menus rely on
// that room at their right edge.
int32_t OwnerDrawExtraWidth() { return std::max(0, gdi::GetSystemMetrics(gdi::SM_CXMENUCHECK) - 1); }
constexpr int32_t kBarGap = 4;      // the dividing line of a MF_MENUBARBREAK column
constexpr UINT kUnselectable = MF_SEPARATOR;

// Right and bottom edges are excluded, so a point on the border of two adjoining entries belongs
// to one of them only.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Rectangles that merely touch do not overlap, so a menu placed flush against the excluded area
// counts as clear of it.
bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Offset(const RECT& r, int32_t dx, int32_t dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

UINT ItemState(const MenuEntry& e, bool selected) {
  UINT state = selected ? ODS_SELECTED : 0;
  if ((e.flags & MF_GRAYED) != 0) state |= ODS_GRAYED;
  if ((e.flags & MF_DISABLED) != 0) state |= ODS_DISABLED;
  if ((e.flags & MF_CHECKED) != 0) state |= ODS_CHECKED;
  return state;
}

// Grayed and disabled entries can still be highlighted; they just cannot end the loop with their
// identifier.
bool Chooseable(const MenuEntry& e) { return (e.flags & (MF_GRAYED | MF_DISABLED | kUnselectable)) == 0; }

// The mnemonic of a string entry: the character after the first single "&".
char16_t Mnemonic(const MenuEntry& e) {
  std::u16string text = com::FromAnsi(e.text);
  // "&&" is skipped as a pair, so "A&&B&C" gives C. The loop stops one short of the end, so a
  // trailing "&" is ignored.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return com::UpperChar(text[i + 1]);
    ++i;
  }
  return 0;
}

}  // namespace

MenuTracker::MenuTracker(HWND owner, UINT flags)
    : owner_(owner), flags_(flags), painter_(Current().menu_painter()) {
  Current().menus().tracker = this;
}

MenuTracker::~MenuTracker() {
  // End has normally closed everything by now; this releases the surfaces when an exception leaves
  // the loop.
  CloseFrom(0);
  Current().menus().tracker = nullptr;
}

// Gives null for a level that is not open, a negative position such as "nothing highlighted", a
// destroyed menu or one that has shrunk. The pointer must not be kept across a message to the
// owner.
MenuEntry* MenuTracker::EntryAt(size_t level, int32_t position) {
  if (level >= open_.size() || position < 0) return nullptr;
  Menu* menu = Current().menus().Find(open_[level].menu);
  if (menu == nullptr || static_cast<size_t>(position) >= menu->entries.size()) return nullptr;
  return &menu->entries[static_cast<size_t>(position)];
}

// Brings open_ back in line after the owner may have acted: closes the first destroyed menu with
// all levels above it, and drops highlights past the end of their menu. False means the owner
// window or the last open menu is gone.
bool MenuTracker::StillValid() {
  if (!IsWindow(owner_)) return false;
  MenuTable& menus = Current().menus();
  for (size_t level = 0; level < open_.size(); ++level) {
    Menu* menu = menus.Find(open_[level].menu);
    if (menu == nullptr) {
      CloseFrom(level);
      break;
    }
    if (open_[level].highlighted >= static_cast<int32_t>(menu->entries.size())) open_[level].highlighted = -1;
  }
  return !open_.empty();
}

int32_t MenuTracker::Run(HMENU menu, POINT at, const RECT* exclude) {
  if (exclude != nullptr) exclude_ = *exclude;
  if (!Open(menu, 0, at, exclude, nullptr)) {
    End(0);
    return 0;
  }
  WindowState& ctx = Current();
  while (!done_) {
    MSG msg;
    // The driver is asked only when the queue is empty, so one input is fully handled before the
    // next arrives.
    if (!PeekMessageA(&msg, HWND{}, 0, 0, PM_REMOVE)) {
      if (!ctx.menu_driver().WaitForMenuInput(*this)) End(0);  // no input will come
      continue;
    }
    switch (msg.message) {
      case WM_QUIT:
        PostQuitMessage(msg.wParam);  // for the loop that owns it
        End(0);
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        OnKey(msg.wParam);
        // Keys the menu handles itself are not translated, or Enter and Escape would come back as
        // characters. Other keys return as WM_CHAR, which OnChar matches against the mnemonics.
        if (!done_ && msg.wParam != VK_UP && msg.wParam != VK_DOWN && msg.wParam != VK_LEFT &&
            msg.wParam != VK_RIGHT && msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE)
          TranslateMessage(&msg);
        break;
      case WM_CHAR:
      case WM_SYSCHAR:
        OnChar(msg.wParam);
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        break;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
        // A null window marks menu input in screen coordinates; mouse messages for a real window
        // fall through and are dispatched to it.
        if (msg.hwnd == HWND{}) {
          OnMouse(msg.message, {SignedLoWord(msg.lParam), SignedHiWord(msg.lParam)});
          break;
        }
        [[fallthrough]];
      default:
        DispatchMessageA(&msg);
        break;
    }
    // OnKey and OnChar index the last open menu, so the loop must not go round again with none
    // open.
    if (!done_ && !StillValid()) End(0);
  }
  return chosen_;
}

bool MenuTracker::Open(HMENU menu, int32_t parent_position, POINT at, const RECT* exclude, const RECT* beside) {
  // The owner may fill, change or destroy the menu while it handles this, so measuring comes
  // afterwards. Measuring sends messages too, hence the second check.
  SendMessageA(owner_, WM_INITMENUPOPUP, menu, MAKELPARAM(parent_position, 0));
  if (!IsWindow(owner_) || !IsMenu(menu)) return false;
  Measure(menu);
  if (!IsWindow(owner_) || !IsMenu(menu)) return false;
  OpenPopup popup;
  popup.menu = menu;
  Layout(popup, at, exclude, beside);
  if (painter_) popup.hdc = painter_->OpenSurface(menu, popup.rect);
  // Pushed before painting, because PaintAll finds the menu by its level.
  open_.push_back(std::move(popup));
  PaintAll(open_.size() - 1);
  return StillValid();
}

void MenuTracker::CloseFrom(size_t level) {
  while (open_.size() > level) {
    if (painter_ && open_.back().hdc) painter_->CloseSurface(open_.back().menu, open_.back().hdc);
    open_.pop_back();
  }
}

void MenuTracker::Measure(HMENU handle) {
  MenuTable& menus = Current().menus();
  Menu* menu = menus.Find(handle);
  if (menu == nullptr || menu->measured) return;
  for (size_t i = 0;; ++i) {
    menu = menus.Find(handle);  // the owner may change or destroy it
    if (menu == nullptr || i >= menu->entries.size()) break;
    MenuEntry& e = menu->entries[i];
    if ((e.flags & MF_OWNERDRAW) == 0) {
      if (painter_) {
        painter_->MeasureEntry(e, &e.width, &e.height);
      } else {
        // Without a painter the size is an estimate: "Save" gets 8 * 4 + 24 = 56.
        e.width = static_cast<UINT>(8 * e.text.size() + 24);
        e.height = (e.flags & MF_SEPARATOR) != 0 ? 8 : 18;
      }
      continue;
    }
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, static_cast<UINT>(e.id), 0, 0, e.item_data};
    {
      // The inner scope keeps the struct pinned just for the send; the owner's answer is then read
      // from mis.
      PinnedStruct<MEASUREITEMSTRUCT> pinned(mis);
      SendMessageA(owner_, WM_MEASUREITEM, 0, pinned.lParam());
    }
    menu = menus.Find(handle);
    if (menu != nullptr && i < menu->entries.size()) {
      menu->entries[i].width = mis.itemWidth + OwnerDrawExtraWidth();
      menu->entries[i].height = mis.itemHeight;
    }
  }
  if ((menu = menus.Find(handle)) != nullptr) menu->measured = true;
}

// Places the entries relative to the menu, then picks the menu's position and shifts them to the
// screen. Entries 40 and 60 wide, then a MF_MENUBARBREAK one of 50, give columns from 3 to 63 and
// 67 to 117 and a menu 120 wide; at 18 high each, the first column ends at 39 and the menu is 42
// high.
void MenuTracker::Layout(OpenPopup& popup, POINT at, const RECT* exclude, const RECT* beside) {
  Menu* menu = Current().menus().Find(popup.menu);
  const size_t n = menu != nullptr ? menu->entries.size() : 0;
  popup.entries.assign(n, RECT{});
  // Columns: an entry with a break flag starts a new one; every entry of a
  // column is as wide as the column's widest.
  int32_t x = kBorder, y = kBorder, bottom = kBorder, column_start = 0, column_width = 0;
  auto close_column = [&](size_t end) {
    for (size_t j = static_cast<size_t>(column_start); j < end; ++j) popup.entries[j].right = x + column_width;
  };
  for (size_t i = 0; i < n; ++i) {
    const MenuEntry& e = menu->entries[i];
    if (i > 0 && (e.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0) {
      close_column(i);
      x += column_width + ((e.flags & MF_MENUBARBREAK) != 0 ? kBarGap : 0);
      y = kBorder;
      column_start = static_cast<int32_t>(i);
      column_width = 0;
    }
    // The right edge stays at x until close_column knows the widest entry.
    popup.entries[i] = {x, y, x, y + static_cast<int32_t>(e.height)};
    column_width = std::max(column_width, static_cast<int32_t>(e.width));
    y += static_cast<int32_t>(e.height);
    bottom = std::max(bottom, y);
  }
  close_column(n);
  const int32_t width = x + column_width + kBorder, height = bottom + kBorder;

  const session::Screen& screen = Current().screen();
  POINT p = at;
  if (beside != nullptr) {
    // Raised by the frame, so that the sub-menu's first entry lines up with the entry it opens
    // from. It goes to the left when the right side has no room.
    p = {beside->right, beside->top - kBorder};
    if (p.x + width > screen.width) p.x = beside->left - width;
  }
  RECT r{p.x, p.y, p.x + width, p.y + height};
  if (exclude != nullptr && Overlaps(r, *exclude)) {
    // TPM_VERTICAL moves the menu below or above the excluded area; otherwise it moves right or
    // left of it.
    if ((flags_ & TPM_VERTICAL) != 0) {
      p.y = exclude->bottom + height <= screen.height ? exclude->bottom : exclude->top - height;
    } else {
      p.x = exclude->right + width <= screen.width ? exclude->right : exclude->left - width;
    }
  }
  // Clamped last, with 0 as the final bound, so a menu larger than the screen still shows its
  // top-left corner.
  p.x = std::max(0, std::min(p.x, screen.width - width));
  p.y = std::max(0, std::min(p.y, screen.height - height));
  popup.rect = {p.x, p.y, p.x + width, p.y + height};
  for (RECT& e : popup.entries) e = Offset(e, p.x, p.y);
}

void MenuTracker::PaintAll(size_t level) {
  if (level >= open_.size()) return;
  const OpenPopup& popup = open_[level];
  Current().NoteDrawn();
  if (painter_ && popup.hdc)
    painter_->PaintFrame(popup.hdc, {0, 0, popup.rect.right - popup.rect.left, popup.rect.bottom - popup.rect.top});
  for (int32_t i = 0; i < static_cast<int32_t>(open_[level].entries.size()); ++i) {
    // Painting an owner-drawn entry runs the owner's code, which may have closed this level.
    if (level >= open_.size()) return;
    PaintEntry(level, i, ODA_DRAWENTIRE);
    PaintDivider(level, i);
  }
}

// The gap left before a MF_MENUBARBREAK column, the menu's full height.
void MenuTracker::PaintDivider(size_t level, int32_t position) {
  const MenuEntry* e = EntryAt(level, position);
  if (e == nullptr || position == 0 || (e->flags & MF_MENUBARBREAK) == 0) return;
  const OpenPopup& popup = open_[level];
  if (!painter_ || !popup.hdc || static_cast<size_t>(position) >= popup.entries.size()) return;
  const int32_t left = popup.entries[static_cast<size_t>(position)].left - popup.rect.left - kBarGap;
  painter_->PaintColumnDivider(popup.hdc,
                               {left, kBorder, left + kBarGap, popup.rect.bottom - popup.rect.top - kBorder});
}

void MenuTracker::PaintEntry(size_t level, int32_t position, UINT action) {
  MenuEntry* e = EntryAt(level, position);
  if (e == nullptr || static_cast<size_t>(position) >= open_[level].entries.size()) return;
  OpenPopup& popup = open_[level];
  Current().NoteDrawn();
  // Entry rectangles are kept in screen coordinates for hit testing, while the surface and the
  // owner expect them relative to the menu.
  const RECT item = Offset(popup.entries[static_cast<size_t>(position)], -popup.rect.left, -popup.rect.top);
  const UINT state = ItemState(*e, popup.highlighted == position);
  // Read now because e may no longer be valid once the owner has handled WM_DRAWITEM.
  const bool has_sub_menu = e->submenu != 0;
  if ((e->flags & MF_OWNERDRAW) == 0) {
    if (painter_ && popup.hdc) painter_->PaintEntry(popup.hdc, *e, item, state);
  } else {
    DRAWITEMSTRUCT dis{ODT_MENU, 0, static_cast<UINT>(e->id), action, state, popup.menu, popup.hdc, item, e->item_data};
    PinnedStruct<DRAWITEMSTRUCT> pinned(dis);
    SendMessageA(owner_, WM_DRAWITEM, 0, pinned.lParam());
    // The owner may have closed this menu or changed it.
    if (level >= open_.size() || EntryAt(level, position) == nullptr) return;
  }
  // Drawn last, so that it lies on top of what the owner painted.
  if (has_sub_menu && painter_ && open_[level].hdc) painter_->PaintSubMenuArrow(open_[level].hdc, item, state);
}

void MenuTracker::Highlight(size_t level, int32_t position, bool by_mouse) {
  if (level >= open_.size()) return;
  // Sub-menus of the previously highlighted entry go; staying on the same entry leaves its
  // sub-menu open.
  if (level + 1 < open_.size() && open_[level].highlighted != position) CloseFrom(level + 1);
  const int32_t old = open_[level].highlighted;
  if (old == position) return;
  // Set before both repaints, since PaintEntry derives the selected state from it: the old entry
  // is drawn plain, the new one selected.
  open_[level].highlighted = position;
  if (old >= 0) PaintEntry(level, old, ODA_SELECT);
  if (position < 0 || !StillValid() || level >= open_.size()) return;
  PaintEntry(level, position, ODA_SELECT);
  MenuEntry* e = EntryAt(level, position);
  if (e == nullptr) return;
  // For an entry that holds a sub-menu the message names its position.
  const int32_t item = e->submenu != 0 ? position : e->id;
  UINT flags = (e->flags & 0xFFFFu) | MF_HILITE | (by_mouse ? MF_MOUSESELECT : 0);
  if (e->submenu != 0) flags |= MF_POPUP;
  SendMessageA(owner_, WM_MENUSELECT, PackMenuSelect(item, flags), open_[level].menu);
}

void MenuTracker::OpenSubMenu(size_t level, int32_t position, bool highlight_first) {
  MenuEntry* e = EntryAt(level, position);
  if (e == nullptr || e->submenu == 0) return;
  // Already open, so moving the mouse within the entry neither rebuilds the sub-menu nor sends
  // WM_INITMENUPOPUP again.
  if (level + 1 < open_.size() && open_[level + 1].menu == e->submenu) {
    if (highlight_first && open_[level + 1].highlighted < 0) Step(level + 1, +1);
    return;
  }
  CloseFrom(level + 1);
  const HMENU sub = e->submenu;
  // Beside the open menu, level with the entry.
  const RECT& entry = open_[level].entries[static_cast<size_t>(position)];
  // Copied, because Open pushes onto open_ and may move its elements, which would leave `entry`
  // dangling.
  const RECT beside{open_[level].rect.left, entry.top, open_[level].rect.right, entry.bottom};
  if (!Open(sub, position, {}, nullptr, &beside)) return;
  if (highlight_first && open_.size() == level + 2) Step(level + 1, +1);
}

// An entry with a sub-menu opens it with the first selectable entry highlighted; a grayed,
// disabled or separator entry does nothing and the loop goes on.
void MenuTracker::Execute(size_t level, int32_t position) {
  MenuEntry* e = EntryAt(level, position);
  if (e == nullptr) return;
  if (e->submenu != 0) {
    Highlight(level, position, false);
    OpenSubMenu(level, position, true);
  } else if (Chooseable(*e)) {
    End(e->id);
  }
}

// Moves the highlight of a level to the next entry that is no separator
// (disabled entries included), wrapping at the ends.
void MenuTracker::Step(size_t level, int32_t direction) {
  if (level >= open_.size()) return;
  Menu* menu = Current().menus().Find(open_[level].menu);
  if (menu == nullptr || menu->entries.empty()) return;
  const int32_t n = static_cast<int32_t>(menu->entries.size());
  int32_t p = open_[level].highlighted;
  // With nothing highlighted it starts just outside the list, so down reaches entry 0 and up
  // reaches entry n - 1.
  if (p < 0) p = direction > 0 ? -1 : n;
  for (int32_t tries = 0; tries < n; ++tries) {
    // Adding n keeps the remainder from being negative: with n = 3, up from entry 0 gives (-1 + 3)
    // % 3 = 2. A menu of separators alone ends after n tries.
    p = ((p + direction) % n + n) % n;
    if ((menu->entries[static_cast<size_t>(p)].flags & kUnselectable) == 0) {
      Highlight(level, p, false);
      return;
    }
  }
}

void MenuTracker::OnKey(int32_t vk) {
  const size_t level = open_.size() - 1;
  const int32_t current = open_[level].highlighted;
  switch (vk) {
    case VK_DOWN: Step(level, +1); break;
    case VK_UP: Step(level, -1); break;
    case VK_RIGHT: OpenSubMenu(level, current, true); break;
    case VK_LEFT:
      // Left in the root menu does nothing, whereas Escape there ends the loop with 0.
      if (level > 0) CloseFrom(level);
      break;
    case VK_ESCAPE:
      if (level > 0) CloseFrom(level);
      else End(0);
      break;
    case VK_RETURN: Execute(level, current); break;
    default: break;
  }
}

void MenuTracker::OnChar(int32_t ch) {
  const size_t level = open_.size() - 1;
  const HMENU handle = open_[level].menu;
  Menu* menu = Current().menus().Find(handle);
  if (menu == nullptr) return;
  const char16_t wanted = com::UpperChar(static_cast<char16_t>(ch));
  std::vector<int32_t> matches;
  for (size_t i = 0; i < menu->entries.size(); ++i) {
    const MenuEntry& e = menu->entries[i];
    if ((e.flags & (MF_OWNERDRAW | MF_SEPARATOR)) == 0 && Mnemonic(e) == wanted)
      matches.push_back(static_cast<int32_t>(i));
  }
  // A single match is carried out at once. Several only move the highlight to the next match,
  // wrapping round: with matches 1 and 4, the highlight goes from 1 to 4 and from 4 back to 1.
  if (matches.size() == 1) return Execute(level, matches[0]);
  if (matches.size() > 1) {
    auto next = std::ranges::upper_bound(matches, open_[level].highlighted);
    return Highlight(level, next == matches.end() ? matches[0] : *next, false);
  }
  // Owner-drawn entries have no caption to match, so the owner decides: the high word of its
  // answer is the action, the low word the entry's position.
  const LRESULT answer =
      SendMessageA(owner_, WM_MENUCHAR, MAKEWPARAM(ch, static_cast<int32_t>(MF_POPUP)), handle);
  if (!StillValid()) return;
  switch (HIWORD(answer)) {
    // The level is taken afresh, as the owner may have closed menus while answering.
    case MNC_EXECUTE: Execute(open_.size() - 1, LOWORD(answer)); break;
    case MNC_SELECT: Highlight(open_.size() - 1, LOWORD(answer), false); break;
    case MNC_CLOSE: End(0); break;
    default: Current().driver().Beep(0); break;
  }
}

void MenuTracker::OnMouse(LONG msg, POINT at) {
  size_t level = open_.size();
  int32_t position = -1;
  // Innermost menu first, because a sub-menu can lie over its parent.
  for (size_t l = open_.size(); l-- > 0;) {
    if (!Contains(open_[l].rect, at)) continue;
    level = l;
    for (size_t i = 0; i < open_[l].entries.size(); ++i)
      if (Contains(open_[l].entries[i], at)) position = static_cast<int32_t>(i);
    break;
  }
  if (level == open_.size()) {  // outside every open menu
    // Only a press outside dismisses the menus; moves and releases there are ignored.
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) End(0);
    return;
  }
  MenuEntry* e = EntryAt(level, position);
  // The frame and the gap between columns belong to no entry, so position is still -1 here.
  if (e == nullptr) return;
  switch (msg) {
    case WM_MOUSEMOVE:
      if ((e->flags & kUnselectable) != 0) return;
      Highlight(level, position, true);
      OpenSubMenu(level, position, false);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // The choice falls on the release; a press inside a menu changes nothing.
      if (e->submenu != 0) {
        Highlight(level, position, true);
        OpenSubMenu(level, position, false);
      } else if (Chooseable(*e)) {
        End(e->id);
      }
      break;
    default: break;
  }
}

void MenuTracker::End(int32_t chosen) {
  // The first call decides. done_ is set before anything is sent, so a nested call cannot replace
  // the choice.
  if (done_) return;
  done_ = true;
  chosen_ = chosen;
  CloseFrom(0);
  // Flags of 0xFFFF with no menu tell the owner that the menu has closed.
  if (IsWindow(owner_)) SendMessageA(owner_, WM_MENUSELECT, PackMenuSelect(0, 0xFFFF), 0);
}

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int32_t x, int32_t y, HWND hWnd, const TPMPARAMS* lptpm) {
  WindowState& ctx = Current();
  if (!IsMenu(hMenu)) {
    ctx.last_error = ERROR_INVALID_MENU_HANDLE;
    return 0;
  }
  if (!IsWindow(hWnd)) {
    ctx.last_error = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  // One loop at a time: the tracker registers itself on construction and clears this pointer on
  // destruction.
  if (ctx.menus().tracker != nullptr) {
    ctx.last_error = ERROR_POPUP_ALREADY_ACTIVE;
    return 0;
  }
  int32_t chosen = 0;
  {
    // The scope destroys the tracker before the driver plays its remaining releases.
    MenuTracker tracker(hWnd, uFlags);
    chosen = tracker.Run(hMenu, {x, y}, lptpm != nullptr ? &lptpm->rcExclude : nullptr);
  }
  // Must come before the purge below, since the release of a scripted click is posted here and has
  // to be removed as well.
  ctx.menu_driver().MenuLoopEnded();
  // Mouse input for the menus' windows has nowhere to go once they closed.
  std::erase_if(ctx.queue().posted, [](const MSG& m) {
    return m.hwnd == HWND{} && m.message >= WM_MOUSEMOVE && m.message <= WM_RBUTTONUP;
  });
  // With TPM_RETURNCMD the result is the identifier, 0 for none. Otherwise the choice is posted as
  // WM_COMMAND for the owner's own loop, and 1 is returned even when nothing was chosen.
  if ((uFlags & TPM_RETURNCMD) != 0) return chosen;
  if (chosen != 0) PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return 1;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int32_t x, int32_t y, int32_t nReserved, HWND hWnd,
                    const RECT* prcRect) {
  (void)nReserved;
  (void)prcRect;  // ignored, as by the real function
  return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

}  // namespace win32
