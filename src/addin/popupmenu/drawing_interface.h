// The measure and draw handlers of a menu object: where owner drawing
// plugs in. The menu object finds the item a message is for, raises the
// MeasureItem and DrawItem events of items the caller draws, and leaves
// sizes, fonts and pixels to its MenuDrawing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/win32/menus.h"
#include "platform/win32/types.h"

namespace popupmenu {

class cPopupMenu;

class MenuDrawing {
 public:
  virtual ~MenuDrawing() = default;
  // hWndOwner was set: the measuring context follows the window; the
  // result is the default item height.
  virtual int32_t OwnerChanged(win32::HWND owner) = 0;
  // The system settings changed (WM_WININICHANGE): cached metrics go; the
  // result is the default item height.
  virtual int32_t SettingsChanged() = 0;
  // The item's own width and height, before a MeasureItem event.
  virtual void Measure(cPopupMenu& menu, int32_t index, int32_t* width, int32_t* height) = 0;
  // Paints the item in the rectangle (the DrawItem event may have moved it).
  virtual void Draw(cPopupMenu& menu, int32_t index, const win32::DRAWITEMSTRUCT& dis, const win32::RECT& rect) = 0;
  virtual void CheckedPattern(bool load) = 0;
  // A private copy of the picture, tiled behind unselected items.
  virtual void SetBackgroundPicture(gdi::HBITMAP picture) = 0;
  virtual void ClearBackgroundPicture() = 0;
  // The object is being released: measuring context, pattern, metrics and
  // glyph cache go.
  virtual void Release() = 0;
};

}  // namespace popupmenu
