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

  HDC OpenSurface(HMENU menu, const RECT& screen_rect) override;
  void CloseSurface(HMENU menu, HDC hdc) override;
  void PaintFrame(HDC dc, const RECT& client) override;
  void PaintEntry(HDC dc, const MenuEntry& entry, const RECT& item, UINT state) override;
  void PaintColumnDivider(HDC dc, const RECT& gap) override;
  void PaintSubMenuArrow(HDC dc, const RECT& item, UINT state) override;
  void MeasureEntry(const MenuEntry& entry, UINT* width, UINT* height) override;

 private:
  struct Surface {
    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    gdi::HGDIOBJ replaced;
  };
  std::map<uint32_t, Surface> surfaces_;  // by device context
};

}  // namespace win32
