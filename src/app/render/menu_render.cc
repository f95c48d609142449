#include "app/render/menu_render.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "addin/popupmenu/popup_menu.h"
#include "app/render/menu_icons.h"
#include "platform/com/variant.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/session/session.h"
#include "platform/win32/context.h"
#include "platform/win32/gdi_menu_painter.h"
#include "platform/win32/menu_driver.h"
#include "platform/win32/menu_tracking.h"
#include "platform/win32/window_api.h"

namespace app {
namespace {

constexpr gdi::COLORREF kDesktop = gdi::RGB(255, 255, 255);

struct Shot {
  win32::RECT rect;  // on the screen
  std::shared_ptr<gdi::Surface> surface;
};

void AddItems(popupmenu::cPopupMenu& menu, const std::vector<MenuItemSpec>& items, int32_t parent) {
  for (const MenuItemSpec& menu_spec : items) {
    const int32_t index =
        menu.AddItem(menu_spec.caption, u"", 0, parent, menu_spec.icon, menu_spec.checked, !menu_spec.disabled, menu_spec.key);
    if (menu_spec.radio) menu.RadioCheck(index, true);
    if (menu_spec.is_default) menu.Default(index, true);
    AddItems(menu, menu_spec.items, index);
  }
}

// The open menus side by side as the screen shows them, on a white desktop.
std::unique_ptr<gdi::Surface> Compose(const std::vector<Shot>& shots) {
  win32::RECT area = shots.front().rect;
  for (const Shot& s : shots) {
    area.left = std::min(area.left, s.rect.left);
    area.top = std::min(area.top, s.rect.top);
    area.right = std::max(area.right, s.rect.right);
    area.bottom = std::max(area.bottom, s.rect.bottom);
  }
  auto out = std::make_unique<gdi::Surface>(area.right - area.left, area.bottom - area.top,
                                            gdi::Surface::Format::kColor32);
  for (int32_t y = 0; y < out->height(); ++y)
    for (int32_t x = 0; x < out->width(); ++x) out->SetColor(x, y, kDesktop);
  for (const Shot& s : shots) {
    for (int32_t y = 0; y < s.surface->height(); ++y)
      for (int32_t x = 0; x < s.surface->width(); ++x)
        out->SetColor(s.rect.left - area.left + x, s.rect.top - area.top + y, s.surface->GetColor(x, y));
  }
  return out;
}

}  // namespace

RenderResult RenderMenu(const MenuSpec& menu_spec, bool builtin_font) {
  session::Options options;
  options.builtin_fonts = builtin_font;
  session::Session session(std::move(options));
  session::Scope scope(session);
  win32::WindowState& context = win32::Current();

  win32::WindowSpec window;
  window.x = 8;
  window.y = 8;
  window.width = 400;
  window.height = 300;
  const win32::HWND owner = win32::NewWindow(window);

  gdi::HIMAGELIST icons = MakeBundledIcons();
  RenderResult result;
  std::vector<Shot> shots;
  {
    std::shared_ptr<popupmenu::cPopupMenu> menu = popupmenu::cPopupMenu::Create();
    menu->hWndOwner(owner);
    menu->ImageList(com::Variant(static_cast<int32_t>(icons.value)));
    menu->HeaderStyle(menu_spec.header_separator ? popupmenu::ecnmHeaderSeparator : popupmenu::ecnmHeaderCaptionBar);
    menu->GradientHighlight(menu_spec.gradient);
    menu->HighlightCheckedItems(menu_spec.highlight_checked);
    menu->TickIconIndex(menu_spec.tick_icon);
    menu->OptionIconIndex(menu_spec.option_icon);
    if (!menu_spec.picture.empty()) {
      std::string error;
      gdi::HBITMAP picture = gdi::ReadPng(menu_spec.picture, &error);
      if (picture) {
        menu->BackgroundPicture(picture);  // the menu keeps a copy
        gdi::DeleteObject(picture);
      } else {
        result.error = error;
      }
    }
    AddItems(*menu, menu_spec.items, 0);

    win32::ScriptedMenuDriver& driver = context.scripted_menu_driver();
    if (result.error.empty()) {
      try {
        driver.Script(menu_spec.script);
      } catch (const std::invalid_argument& e) {
        result.error = std::string("the script cannot be played: ") + e.what();
      }
    }
    if (result.error.empty()) {
      driver.Then([&] {
        for (const win32::OpenPopup& p : context.menus().tracker->open()) {
          std::shared_ptr<gdi::Surface> surface = gdi::SurfaceOf(win32::HdcFromValue(p.hdc));
          if (surface) shots.push_back({p.rect, std::make_shared<gdi::Surface>(*surface)});
        }
      });
      menu->ShowPopupMenu(0, 0);
      driver.Clear();
      if (shots.empty()) result.error = "the script closed the menu before it could be pictured";
    }
  }
  gdi::ImageList_Destroy(icons);
  win32::DestroyWindow(owner);
  if (result.error.empty()) result.picture = Compose(shots);
  return result;
}

}  // namespace app
