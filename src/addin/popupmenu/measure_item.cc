/*
 * Works out the size of a menu item from the font selected in the given DC. Separators have a
 * fixed size; other items take their width from the captions and shortcuts with the most
 * characters in the same menu. MeasureMenuItem also writes the shortcut column's position into the
 * records, so measuring changes them.
 */
#include "addin/popupmenu/measure_item.h"

#include "platform/com/text.h"

namespace popupmenu {

gdi::SIZE MeasureText(gdi::HDC dc, const std::u16string& text) {
  const std::string ansi = com::ToAnsi(text);
  gdi::RECT r{0, 0, 0, 0};
  // DT_CALCRECT sizes the rectangle without drawing.
  gdi::DrawTextA(dc, ansi.c_str(), -1, &r, gdi::DT_CALCRECT);
  return {r.right - r.left, r.bottom - r.top};
}

int32_t DefaultItemHeightFor(gdi::HDC dc) {
  const int32_t t = MeasureText(dc, u"yY").cy;
  // Text 18 high gives 22, and 19 gives 25.
  return t > 18 ? t + 6 : 22;
}

namespace {

// Longest by character count; the first in index order wins a tie.
const tMenuItem* Longest(std::span<tMenuItem> items, win32::HMENU menu,
                         const std::u16string tMenuItem::*field) {
  const tMenuItem* best = nullptr;
  for (const tMenuItem& item : items) {
    if (item.hMenu != menu) continue;
    if (!best || (item.*field).size() > (best->*field).size()) best = &item;
  }
  return best;
}

}  // namespace

ItemSize MeasureMenuItem(std::span<tMenuItem> items, size_t index, gdi::HDC dc, cNCMetrics& metrics,
                         int32_t default_height) {
  const tMenuItem& item = items[index];
  if (item.IsSeparator()) return {32, 6};
  ItemSize size{32, item.bHeader ? (3 * default_height) / 4 : default_height};

  const tMenuItem* longest_text = Longest(items, item.hMenu, &tMenuItem::sCaption);
  const tMenuItem* longest_shortcut = Longest(items, item.hMenu, &tMenuItem::sShortcut);
  // If the longest is empty, the menu has no shortcuts and needs no column.
  if (longest_shortcut && longest_shortcut->sShortcut.empty()) longest_shortcut = nullptr;

  gdi::HFONT bold;
  gdi::HGDIOBJ kept;
  // Bold text is wider, so when the longest caption belongs to the default item, the widths are
  // measured in bold.
  if (longest_text && longest_text->bDefault) {
    bold = metrics.BoldenedFontHandle(MenuFOnt);
    kept = gdi::SelectObject(dc, bold);
  }
  if (longest_text) size.width += MeasureText(dc, longest_text->sCaption).cx;
  if (longest_shortcut) {
    size.width += 8;
    // With a caption 40 wide the column starts at 32 + 40 + 8 = 80, in each record of this menu.
    for (tMenuItem& other : items)
      if (other.hMenu == item.hMenu) other.lShortcutLeft = size.width;
    size.width += MeasureText(dc, longest_shortcut->sShortcut).cx;
  }
  if (bold) {
    // The bold font is deleted here, after it has been selected out of the DC.
    gdi::SelectObject(dc, kept);
    gdi::DeleteObject(bold);
  }
  return size;
}

}  // namespace popupmenu
