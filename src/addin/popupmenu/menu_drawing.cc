#include "addin/popupmenu/menu_drawing.h"

#include <algorithm>

#include "addin/popupmenu/popup_menu.h"

namespace popupmenu {

namespace {

constexpr int32_t kCharWidth = 7;
constexpr int32_t kTextHeight = 13;  // of "yY"

int32_t TextWidth(const std::u16string& text) {
  return kCharWidth * static_cast<int32_t>(text.size() - std::ranges::count(text, u'&'));
}

class PlainDrawing : public MenuDrawing {
 public:
  int32_t OwnerChanged(win32::HWND) override { return DefaultHeight(); }
  int32_t SettingsChanged() override { return DefaultHeight(); }

  // Every item of one menu gets the width of its longest text and the
  // same shortcut column.
  void Measure(cPopupMenu& menu, int32_t index, int32_t* width, int32_t* height) override {
    std::span<tMenuItem> items = menu.ItemRecords();
    tMenuItem& item = items[static_cast<size_t>(index - 1)];
    *height = menu.DefaultItemHeight();
    if (item.IsSeparator()) {
      *width = 32;
      *height = 6;
      return;
    }
    *width = 32;
    if (item.bHeader) *height = (3 * menu.DefaultItemHeight()) / 4;
    const tMenuItem* longest_text = nullptr;
    const tMenuItem* longest_shortcut = nullptr;
    for (const tMenuItem& other : items) {
      if (other.hMenu != item.hMenu) continue;
      if (!longest_text || other.sCaption.size() > longest_text->sCaption.size()) longest_text = &other;
      if (!other.sShortcut.empty() && (!longest_shortcut || other.sShortcut.size() > longest_shortcut->sShortcut.size()))
        longest_shortcut = &other;
    }
    if (longest_text) *width += TextWidth(longest_text->sCaption);
    if (longest_shortcut) {
      *width += 8;
      for (tMenuItem& other : items)
        if (other.hMenu == item.hMenu) other.lShortcutLeft = *width;
      *width += TextWidth(longest_shortcut->sShortcut);
    }
  }

  void Draw(cPopupMenu&, int32_t, const win32::DRAWITEMSTRUCT&, const win32::RECT&) override {}
  void CheckedPattern(bool) override {}
  void ClearBackgroundPicture() override {}
  void Release() override {}

 private:
  static int32_t DefaultHeight() { return kTextHeight > 18 ? kTextHeight + 6 : 22; }
};

}  // namespace

std::unique_ptr<MenuDrawing> MakePlainDrawing() { return std::make_unique<PlainDrawing>(); }

}  // namespace popupmenu
