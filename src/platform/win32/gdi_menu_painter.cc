/*
 * Paints menus into off-screen bitmaps, one memory device context per open menu. OpenSurface makes
 * the context and its map entry, the paint methods draw into the context they are handed, and
 * CloseSurface or the destructor frees it. PaintEntry changes the context's text colour and
 * background mode and leaves them so. MeasureEntry needs no surface and works on a throwaway
 * context.
 */
#include "platform/win32/gdi_menu_painter.h"

#include <algorithm>
#include <string>

#include "platform/win32/menu_table.h"

namespace win32 {

namespace {

constexpr int32_t kTextIndent = 20;  // the check-mark column

}  // namespace

GdiMenuPainter::~GdiMenuPainter() {
  for (auto& [value, s] : surfaces_) {
    // A bitmap cannot be deleted while a context holds it, so the one that came with the context
    // goes back in first.
    gdi::SelectObject(s.dc, s.replaced);
    gdi::DeleteObject(s.bitmap);
    gdi::DeleteDC(s.dc);
  }
}

HDC GdiMenuPainter::OpenSurface(HMENU, const RECT& screen_rect) {
  const int32_t w = screen_rect.right - screen_rect.left, h = screen_rect.bottom - screen_rect.top;
  if (w < 1 || h < 1) return HDC();
  // The bitmap is made to match the display because one matching a fresh memory context would be
  // monochrome.
  gdi::HDC display = gdi::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  Surface s;
  s.dc = gdi::CreateCompatibleDC(display);
  s.bitmap = gdi::CreateCompatibleBitmap(display, w, h);
  gdi::DeleteDC(display);
  // Either creation can fail alone, so whichever object exists is freed and no map entry is made.
  if (!s.dc || !s.bitmap) {
    if (s.bitmap) gdi::DeleteObject(s.bitmap);
    if (s.dc) gdi::DeleteDC(s.dc);
    return HDC();
  }
  s.replaced = gdi::SelectObject(s.dc, s.bitmap);
  surfaces_[s.dc.value] = s;
  return s.dc;
}

void GdiMenuPainter::CloseSurface(HMENU, HDC hdc) {
  auto it = surfaces_.find(hdc.value);
  if (it == surfaces_.end()) return;
  gdi::SelectObject(it->second.dc, it->second.replaced);
  gdi::DeleteObject(it->second.bitmap);
  gdi::DeleteDC(it->second.dc);
  surfaces_.erase(it);
}

void GdiMenuPainter::PaintFrame(HDC dc, const RECT& client) {
  gdi::RECT r = client;
  gdi::FillRect(dc, &r, gdi::GetSysColorBrush(gdi::COLOR_MENU));
  gdi::DrawEdge(dc, &r, gdi::EDGE_RAISED, gdi::BF_RECT);
  // As the system hands a menu's device context to its owner: opaque text
  // goes on the menu colour.
  gdi::SetBkColor(dc, gdi::GetSysColor(gdi::COLOR_MENU));
  gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_MENUTEXT));
}

void GdiMenuPainter::PaintEntry(HDC dc, const MenuEntry& entry, const RECT& item, UINT state) {
  gdi::RECT r = item;
  if ((entry.flags & MF_SEPARATOR) != 0) {
    // A two-pixel band about the middle: with top 10 and bottom 18 it runs from 13 to 15.
    gdi::RECT line{r.left, (r.top + r.bottom) / 2 - 1, r.right, (r.top + r.bottom) / 2 + 1};
    gdi::DrawEdge(dc, &line, gdi::EDGE_ETCHED, gdi::BF_TOP);
    return;
  }
  const bool selected = (state & ODS_SELECTED) != 0;
  const bool grayed = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
  gdi::FillRect(dc, &r, gdi::GetSysColorBrush(selected ? gdi::COLOR_HIGHLIGHT : gdi::COLOR_MENU));
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  // Gray is tested first, so a selected entry that is disabled keeps gray text on the highlight.
  gdi::SetTextColor(dc, gdi::GetSysColor(grayed ? gdi::COLOR_GRAYTEXT
                                                : selected ? gdi::COLOR_HIGHLIGHTTEXT : gdi::COLOR_MENUTEXT));
  if ((state & ODS_CHECKED) != 0) {
    gdi::RECT mark{r.left + 2, r.top + 2, r.left + kTextIndent - 2, r.bottom - 2};
    gdi::DrawFrameControl(dc, &mark, gdi::DFC_MENU, gdi::DFCS_MENUCHECK);
  }
  gdi::RECT text{r.left + kTextIndent, r.top, r.right, r.bottom};
  gdi::DrawTextA(dc, entry.text.c_str(), -1, &text, gdi::DT_SINGLELINE | gdi::DT_VCENTER);
}

void GdiMenuPainter::PaintColumnDivider(HDC dc, const RECT& gap) {
  gdi::RECT line{gap.left + 1, gap.top, gap.right, gap.bottom};
  gdi::DrawEdge(dc, &line, gdi::EDGE_ETCHED, gdi::BF_LEFT);
}

// The arrow glyph in the column the system adds at the right of an entry,
// in the colour the entry's text has: only its dark pixels are painted,
// so the entry's background stays.
void GdiMenuPainter::PaintSubMenuArrow(HDC dc, const RECT& item, UINT state) {
  // An entry narrower than the system's arrow column limits the arrow, so it never starts left of
  // the entry.
  const int32_t w = std::min(gdi::GetSystemMetrics(gdi::SM_CXMENUCHECK), item.right - item.left);
  const int32_t h = item.bottom - item.top;
  if (w < 1 || h < 1) return;
  gdi::HDC mask = gdi::CreateCompatibleDC(gdi::HDC{});  // monochrome
  gdi::HBITMAP bits = gdi::CreateCompatibleBitmap(mask, w, h);
  gdi::HGDIOBJ replaced = gdi::SelectObject(mask, bits);
  gdi::RECT glyph{0, 0, w, h};
  gdi::DrawFrameControl(mask, &glyph, gdi::DFC_MENU, gdi::DFCS_MENUARROW);
  const bool grayed = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
  const gdi::COLORREF colour = gdi::GetSysColor(grayed                          ? gdi::COLOR_GRAYTEXT
                                                : (state & ODS_SELECTED) != 0 ? gdi::COLOR_HIGHLIGHTTEXT
                                                                              : gdi::COLOR_MENUTEXT);
  // Both colours are borrowed for the mask steps below and put back afterwards, so later painting
  // in this context finds them unchanged.
  const gdi::COLORREF text = gdi::GetTextColor(dc), back = gdi::GetBkColor(dc);
  const int32_t x = item.right - w;
  // Dark pixels cleared to black through the mask, then the colour added.
  gdi::SetTextColor(dc, gdi::RGB(0, 0, 0));
  gdi::SetBkColor(dc, gdi::RGB(255, 255, 255));
  // Copying from a monochrome source turns 0 bits into the text colour and 1 bits into the
  // background colour; with black and white, AND clears the glyph and keeps the rest.
  gdi::BitBlt(dc, x, item.top, w, h, mask, 0, 0, gdi::SRCAND);
  gdi::SetTextColor(dc, colour);
  gdi::SetBkColor(dc, gdi::RGB(0, 0, 0));
  // Now OR puts the colour on the cleared pixels, and black leaves the others as they were.
  gdi::BitBlt(dc, x, item.top, w, h, mask, 0, 0, gdi::SRCPAINT);
  gdi::SetTextColor(dc, text);
  gdi::SetBkColor(dc, back);
  gdi::SelectObject(mask, replaced);
  gdi::DeleteObject(bits);
  gdi::DeleteDC(mask);
}

void GdiMenuPainter::MeasureEntry(const MenuEntry& entry, UINT* width, UINT* height) {
  if ((entry.flags & MF_SEPARATOR) != 0) {
    *width = 8;
    *height = 8;
    return;
  }
  gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
  gdi::RECT r{};
  gdi::DrawTextA(dc, entry.text.c_str(), -1, &r, gdi::DT_SINGLELINE | gdi::DT_CALCRECT);
  // A text 60 wide and 10 high gives 100 by 18: an indent on both sides, and 10 + 6 raised to the
  // least height.
  const gdi::SIZE size{r.right - r.left, r.bottom - r.top};
  gdi::DeleteDC(dc);
  *width = static_cast<UINT>(size.cx + 2 * kTextIndent);
  *height = static_cast<UINT>(std::max<int32_t>(size.cy + 6, 18));
}

}  // namespace win32
