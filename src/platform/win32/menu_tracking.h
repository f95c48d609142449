// The modal loop of TrackPopupMenu(Ex), and what it shows while it runs.
//
// The loop takes its input from the thread's queue (keys pass the keyboard
// hooks on the way, as everywhere) and asks the session's menu driver for
// more whenever the queue is empty. Mouse messages carry screen
// coordinates in lParam. The owner window gets WM_INITMENUPOPUP before a
// menu opens, WM_MEASUREITEM for its owner-drawn entries when the menu was
// changed since it was last measured, WM_DRAWITEM when entries are painted
// or their highlight changes, WM_MENUSELECT on every highlight change (and
// with lParam 0 when the loop ends) and WM_MENUCHAR for a character no
// string entry uses as its mnemonic.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win32/menus.h"
#include "platform/win32/types.h"

namespace win32 {

struct Menu;
struct MenuEntry;

// One open menu of the loop, the top-level one first.
struct OpenPopup {
  HMENU menu = 0;
  RECT rect;                  // on the screen
  std::vector<RECT> entries;  // on the screen, one per entry
  int32_t highlighted = -1;   // position, -1 for none
  HDC hdc;                    // the surface the entries are painted on (0: none)
};

// Where an open menu's pixels go: a surface per open menu, with a plain
// painting for entries that are not owner-drawn. Without a painter the
// loop paints nowhere (hDC 0) and only sends its messages.
class MenuPainter {
 public:
  virtual ~MenuPainter() = default;
  // A device context for a surface of the menu's size; 0 for none.
  virtual HDC OpenSurface(HMENU menu, const RECT& screen_rect) = 0;
  virtual void CloseSurface(HMENU menu, HDC hdc) = 0;
  // The frame and background, before any entry is painted.
  virtual void PaintFrame(HDC dc, const RECT& client) = 0;
  virtual void PaintEntry(HDC dc, const MenuEntry& entry, const RECT& item, UINT state) = 0;
  // What the system adds to entries, owner-drawn ones too: the dividing
  // line in the gap before a MF_MENUBARBREAK column, and the arrow at the
  // right edge of an entry that holds a sub-menu (painted after the entry).
  virtual void PaintColumnDivider(HDC dc, const RECT& gap) = 0;
  virtual void PaintSubMenuArrow(HDC dc, const RECT& item, UINT state) = 0;
  // Sizes an entry that is not owner-drawn.
  virtual void MeasureEntry(const MenuEntry& entry, UINT* width, UINT* height) = 0;
};

class MenuTracker {
 public:
  MenuTracker(HWND owner, UINT flags);
  ~MenuTracker();
  MenuTracker(const MenuTracker&) = delete;
  MenuTracker& operator=(const MenuTracker&) = delete;

  HWND owner() const { return owner_; }
  const std::vector<OpenPopup>& open() const { return open_; }
  // The rectangle the menu keeps clear of (TrackPopupMenuEx), if any.
  const std::optional<RECT>& exclude() const { return exclude_; }

  // Runs the loop; the chosen identifier, 0 for none.
  int32_t Run(HMENU menu, POINT at, const RECT* exclude);

 private:
  bool Open(HMENU menu, int32_t parent_position, POINT at, const RECT* exclude, const RECT* beside);
  void CloseFrom(size_t level);
  void Measure(HMENU menu);
  void Layout(OpenPopup& popup, POINT at, const RECT* exclude, const RECT* beside);
  void PaintAll(size_t level);
  void PaintEntry(size_t level, int32_t position, UINT action);
  void PaintDivider(size_t level, int32_t position);
  void Highlight(size_t level, int32_t position, bool by_mouse);
  void OpenSubMenu(size_t level, int32_t position, bool highlight_first);
  void Execute(size_t level, int32_t position);
  void Step(size_t level, int32_t direction);
  void OnKey(int32_t vk);
  void OnChar(int32_t ch);
  void OnMouse(LONG msg, POINT at);
  // After anything that ran the owner's procedure: drops menus that are
  // gone; false when the loop cannot go on.
  bool StillValid();
  MenuEntry* EntryAt(size_t level, int32_t position);
  void End(int32_t chosen);

  HWND owner_;
  UINT flags_;
  std::vector<OpenPopup> open_;
  std::optional<RECT> exclude_;
  std::shared_ptr<MenuPainter> painter_;
  bool done_ = false;
  int32_t chosen_ = 0;
};

}  // namespace win32
