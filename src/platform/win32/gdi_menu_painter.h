// Paints the open menus of the loop into surfaces of their own: a memory
// device context per open menu with a colour bitmap of the menu's size,
// framed and filled in the menu colours. Entries that are not owner-drawn
// get a plain painting (text, highlight, separators); owner-drawn ones are
// painted by their owner into the same device context. The desktop shell
// shows the surfaces, and a test can save one (gdi::WritePng on the hDC).
#pragma once

#include <map>

#include "platform/gdi/gdi.h"
#include "platform/win32/menu_tracking.h"

namespace win32 {

class GdiMenuPainter : public MenuPainter {
 public:
  ~GdiMenuPainter() override;

  int32_t OpenSurface(HMENU menu, const RECT& screen_rect) override;
  void CloseSurface(HMENU menu, int32_t hdc) override;
  void PaintFrame(int32_t hdc, const RECT& client) override;
  void PaintEntry(int32_t hdc, const MenuEntry& entry, const RECT& item, UINT state) override;
  void PaintColumnDivider(int32_t hdc, const RECT& gap) override;
  void PaintSubMenuArrow(int32_t hdc, const RECT& item, UINT state) override;
  void MeasureEntry(const MenuEntry& entry, UINT* width, UINT* height) override;

 private:
  struct Surface {
    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    gdi::HGDIOBJ replaced;
  };
  std::map<int32_t, Surface> surfaces_;  // by device context
};

// A device context's handle as the 32-bit number the messages carry.
inline int32_t HdcValue(gdi::HDC dc) { return static_cast<int32_t>(dc.value); }
inline gdi::HDC HdcFromValue(int32_t value) { return gdi::HDC(static_cast<uint32_t>(value)); }

}  // namespace win32
