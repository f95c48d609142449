/*
 * Sizes and paints owner-drawn menu items from the records of the menu object, with a fixed
 * character width and the system colours. Measure gives the items of one native menu a common
 * width and writes their shortcut column into the records; Draw reads that column back, so a menu
 * has to be measured before its shortcut texts land in the right place. The drawing itself keeps
 * only a copy of the background picture. GDI work is skipped when no GDI context is current, which
 * lets the object be released after its session.
 */
#include "addin/popupmenu/menu_drawing.h"

#include <algorithm>

#include "addin/popupmenu/api_and_callbacks.h"
#include "addin/popupmenu/background_picture.h"
#include "addin/popupmenu/popup_menu.h"
#include "platform/com/text.h"
#include "platform/gdi/gdi.h"

namespace popupmenu {

namespace {

constexpr int32_t kCharWidth = 7;
constexpr int32_t kTextHeight = 13;  // of "yY"

// Counts characters without the "&" marks, so no font or device context is needed: "Save &As" has
// 8 characters, 7 of them counted, which gives 49 pixels.
int32_t TextWidth(const std::u16string& text) {
  return kCharWidth * static_cast<int32_t>(text.size() - std::ranges::count(text, u'&'));
}

class PlainDrawing : public MenuDrawing {
 public:
  // Neither a new owner nor changed settings alter the result, because the height comes from
  // constants alone.
  int32_t OwnerChanged(win32::HWND) override { return DefaultHeight(); }
  int32_t SettingsChanged() override { return DefaultHeight(); }

  // Every item of one menu gets the width of its longest text and the
  // same shortcut column.
  void Measure(cPopupMenu& menu, int32_t index, int32_t* width, int32_t* height) override {
    std::span<tMenuItem> items = menu.ItemRecords();
    // Callers count items from 1, the records from 0.
    tMenuItem& item = items[static_cast<size_t>(index - 1)];
    *height = menu.DefaultItemHeight();
    // A separator leaves before the shared width is worked out, so measuring it writes no shortcut
    // column.
    if (item.IsSeparator()) {
      *width = 32;
      *height = 6;
      return;
    }
    *width = 32;
    // Integer division rounds down: a default height of 22 gives 66 / 4 = 16.
    if (item.bHeader) *height = (3 * menu.DefaultItemHeight()) / 4;
    const tMenuItem* longest_text = nullptr;
    const tMenuItem* longest_shortcut = nullptr;
    // Only items of the same native menu compete. The strict comparison keeps the first of equally
    // long texts.
    for (const tMenuItem& other : items) {
      if (other.hMenu != item.hMenu) continue;
      if (!longest_text || other.sCaption.size() > longest_text->sCaption.size()) longest_text = &other;
      if (!other.sShortcut.empty() && (!longest_shortcut || other.sShortcut.size() > longest_shortcut->sShortcut.size()))
        longest_shortcut = &other;
    }
    if (longest_text) *width += TextWidth(longest_text->sCaption);
    // With the captions "Open" and "Save &As" and the shortcut "Ctrl+S", the column starts at 32 +
    // 49 + 8 = 89 and the width becomes 89 + 42 = 131.
    if (longest_shortcut) {
      *width += 8;
      // The column goes to the whole menu, also to items without shortcut text; measuring another
      // item of that menu later stores the same value again.
      for (tMenuItem& other : items)
        if (other.hMenu == item.hMenu) other.lShortcutLeft = *width;
      *width += TextWidth(longest_shortcut->sShortcut);
    }
  }

  // A plain look: menu or highlight colours, an etched line for a
  // separator, a caption bar for a header, the caption after the icon
  // column and the shortcut text in its column.
  void Draw(cPopupMenu& menu, int32_t index, const win32::DRAWITEMSTRUCT& dis, const win32::RECT& rect) override {
    if (dis.hDC == 0 || gdi::Context::Current() == nullptr) return;
    const tMenuItem& item = menu.ItemRecords()[static_cast<size_t>(index - 1)];
    const gdi::HDC dc(static_cast<uint32_t>(dis.hDC));
    gdi::RECT r{rect.left, rect.top, rect.right, rect.bottom};
    // Text is drawn without a background box, so the fill or the picture stays visible between the
    // letters.
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    if (item.IsSeparator()) {
      gdi::FillRect(dc, &r, gdi::GetSysColorBrush(gdi::COLOR_MENU));
      // For a separator 6 pixels high this puts the etched line in the middle, 2 pixels below the
      // top.
      gdi::RECT line{r.left, r.top + 2, r.right, r.top + 4};
      gdi::DrawEdge(dc, &line, gdi::EDGE_ETCHED, gdi::BF_TOP);
      return;
    }
    // Disabled items and headers never take the highlight, even when the menu loop reports them as
    // selected.
    const bool selected = (dis.itemState & win32::ODS_SELECTED) != 0 && item.bEnabled && !item.bHeader;
    // The header test comes first here and for the text colour, so a disabled header still has
    // caption colours.
    const int background = item.bHeader ? gdi::COLOR_INACTIVECAPTION : selected ? gdi::COLOR_HIGHLIGHT : gdi::COLOR_MENU;
    const int text = item.bHeader ? gdi::COLOR_INACTIVECAPTIONTEXT
                     : !item.bEnabled ? gdi::COLOR_GRAYTEXT
                     : selected ? gdi::COLOR_HIGHLIGHTTEXT : gdi::COLOR_MENUTEXT;
    // The picture replaces only the plain menu colour; the highlight and the header bar are
    // painted over it as solid fills.
    if (background == gdi::COLOR_MENU && picture_.HasPicture()) picture_.Tile(dc, r);
    else gdi::FillRect(dc, &r, gdi::GetSysColorBrush(background));
    gdi::SetTextColor(dc, gdi::GetSysColor(text));
    const int32_t h = menu.DefaultItemHeight();
    // The mark sits in the icon column, which is as wide as the default height, 3 pixels in from
    // each side: 16 by 16 for an item of 22. When both flags are set, the bullet wins.
    if (item.bChecked || item.bRadioCheck) {
      gdi::RECT mark{r.left + 3, r.top + 3, r.left + h - 3, r.bottom - 3};
      gdi::DrawFrameControl(dc, &mark, gdi::DFC_MENU, item.bRadioCheck ? gdi::DFCS_MENUBULLET : gdi::DFCS_MENUCHECK);
    }
    // Captions begin 2 pixels after the icon column, at 24 for a height of 22. They are drawn
    // without DT_NOPREFIX, so "&" underlines the mnemonic.
    gdi::RECT caption{r.left + h + 2, r.top, r.right, r.bottom};
    const std::string ansi = com::ToAnsi(com::Trim(item.sCaption));
    gdi::DrawTextA(dc, ansi.c_str(), -1, &caption, gdi::DT_SINGLELINE | gdi::DT_VCENTER);
    if (!com::Trim(item.sShortcut).empty()) {
      // lShortcutLeft counts from the item's left edge, not from that of the surface. DT_NOPREFIX
      // makes an "&" in the shortcut text appear as it is.
      gdi::RECT shortcut{r.left + item.lShortcutLeft, r.top, r.right, r.bottom};
      const std::string keys = com::ToAnsi(com::Trim(item.sShortcut));
      gdi::DrawTextA(dc, keys.c_str(), -1, &shortcut, gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
    }
  }
  void CheckedPattern(bool) override {}
  void SetBackgroundPicture(gdi::HBITMAP picture) override {
    if (gdi::Context::Current() != nullptr) picture_.Set(picture);
  }
  void ClearBackgroundPicture() override {
    if (gdi::Context::Current() != nullptr) picture_.Clear();
  }
  // With no current context there is nothing left to free the objects in, so the picture and the
  // glyph cache are left alone.
  void Release() override {
    if (gdi::Context::Current() == nullptr) return;
    picture_.Clear();
    mAPIAndCallbacks::ReleaseGlyphCache();
  }

 private:
  // The text height of 13 is not above 18, so the result is 22.
  static int32_t DefaultHeight() { return kTextHeight > 18 ? kTextHeight + 6 : 22; }
  BackgroundPictureCopy picture_;
};

}  // namespace

std::unique_ptr<MenuDrawing> MakePlainDrawing() { return std::make_unique<PlainDrawing>(); }

}  // namespace popupmenu
