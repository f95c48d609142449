/*
 * Turns a menu description into a picture by showing a real popup menu under a scripted input
 * driver. RenderMenu sets up a session, an owner window and the icons, fills the menu through
 * AddItems, and queues the script through PlayChecked with a last step that copies the open menus.
 * Showing the menu plays that queue, and Compose then joins the copies into one surface. The first
 * error found is kept in the result and stops the later stages, while the clean-up still runs.
 */
#include "app/render/menu_render.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// Holds a copy of one open menu's pixels, so it stays valid after the menu has closed.
struct Shot {
  win32::RECT rect;  // on the screen
  std::shared_ptr<gdi::Surface> surface;
};

// Adds each item before its children, because the index AddItem returns is the parent of the
// nested call. The outermost call passes 0 as the parent.
void AddItems(popupmenu::cPopupMenu& menu, const std::vector<MenuItemSpec>& items, int32_t parent) {
  for (const MenuItemSpec& menu_spec : items) {
    const int32_t index =
        menu.AddItem(menu_spec.caption, u"", 0, parent, menu_spec.icon, menu_spec.checked, !menu_spec.disabled, menu_spec.key);
    if (menu_spec.radio) menu.RadioCheck(index, true);
    if (menu_spec.is_default) menu.Default(index, true);
    AddItems(menu, menu_spec.items, index);
  }
}

// The smallest rectangle that holds every shot (there is at least one).
win32::RECT Bounds(const std::vector<Shot>& shots) {
  // Starts from a real shot and not from zeros, which would stretch the area to the screen's
  // origin.
  win32::RECT area = shots.front().rect;
  for (const Shot& s : shots) {
    area.left = std::min(area.left, s.rect.left);
    area.top = std::min(area.top, s.rect.top);
    area.right = std::max(area.right, s.rect.right);
    area.bottom = std::max(area.bottom, s.rect.bottom);
  }
  return area;
}

// The open menus side by side as the screen shows them, on a white desktop.
std::unique_ptr<gdi::Surface> Compose(const std::vector<Shot>& shots) {
  const win32::RECT area = Bounds(shots);
  auto out = std::make_unique<gdi::Surface>(area.right - area.left, area.bottom - area.top,
                                            gdi::Surface::Format::kColor32);
  for (int32_t y = 0; y < out->height(); ++y)
    for (int32_t x = 0; x < out->width(); ++x) out->SetColor(x, y, kDesktop);
  for (const Shot& s : shots) {
    // Taking off the area's corner turns screen positions into picture positions: with area.left
    // at 8, a menu at left 105 starts in column 97. Where menus overlap, the later shot covers the
    // earlier one.
    for (int32_t y = 0; y < s.surface->height(); ++y)
      for (int32_t x = 0; x < s.surface->width(); ++x)
        out->SetColor(s.rect.left - area.left + x, s.rect.top - area.top + y, s.surface->GetColor(x, y));
  }
  return out;
}

// Queues the script's steps; before each step that points at an entry, a
// check that the innermost open menu has it. A step that names an entry
// that is not there sets `error` and ends the script (the menu closes).
void PlayChecked(const std::string& script, win32::ScriptedMenuDriver& driver, win32::WindowState& context,
                 std::string& error) {
  // Runs while start is at most size(), so an empty script still gives one empty step, and so does
  // the end of a script after a last comma. Without a further comma, start becomes size() + 1 and
  // the loop ends.
  for (size_t start = 0; start <= script.size();) {
    size_t comma = script.find(',', start);
    std::string step = script.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? script.size() + 1 : comma + 1;
    size_t first = step.find_first_not_of(' ');
    std::string trimmed = first == std::string::npos ? "" : step.substr(first, step.find_last_not_of(' ') - first + 1);
    for (const char* prefix : {"hover entry ", "click entry "}) {
      if (!trimmed.starts_with(prefix)) continue;
      driver.Script(trimmed);  // throws for a step it cannot read, before anything is checked
      driver.Clear();
      const long n = std::strtol(trimmed.c_str() + std::strlen(prefix), nullptr, 10);
      // The check runs during play, because only then is it known which menu is innermost. It
      // copies n and trimmed, which are gone by that time, but refers to the driver, the context
      // and the error text, which must outlive the queue.
      driver.Then([&driver, &context, &error, n, trimmed] {
        const auto& open = context.menus().tracker->open();
        size_t count = open.empty() ? 0 : open.back().entries.size();
        // With three entries, 0 to 2 pass. With no menu open the count is 0 and every number
        // fails.
        if (n >= 0 && static_cast<size_t>(n) < count) return;
        error = "the script step \"" + trimmed + "\" names an entry the open menu does not have (it has " +
                std::to_string(count) + ", counted from 0)";
        driver.Clear();
      });
    }
    driver.Script(trimmed);
  }
}

// Composed pictures are at most this wide and high.
constexpr int32_t kMaxPictureSide = 4096;

std::string CheckPictureSize(const std::vector<Shot>& shots) {
  const win32::RECT area = Bounds(shots);
  // Widened to 64 bits before subtracting, so that far-apart edges cannot overflow.
  int64_t width = int64_t{area.right} - area.left, height = int64_t{area.bottom} - area.top;
  // An empty text means the size is accepted: a side of 4096 passes and 4097 does not.
  if (width <= kMaxPictureSide && height <= kMaxPictureSide) return {};
  return "the picture would be " + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
         std::to_string(kMaxPictureSide) + " on a side";
}

}  // namespace

RenderResult RenderMenu(const MenuSpec& menu_spec, bool builtin_font) {
  session::Options options;
  options.builtin_fonts = builtin_font;
  session::Session session(std::move(options));
  // Entered before the window state is fetched, and left only when the function returns, so the
  // window, icons and menu are all made and released inside it.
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
    // This reference ends with the block, before the image list and the owner window given to the
    // menu are destroyed.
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
        // Does not return early: the error skips the script and the show, and the clean-up below
        // still runs.
        result.error = error;
      }
    }
    AddItems(*menu, menu_spec.items, 0);

    win32::ScriptedMenuDriver& driver = context.scripted_menu_driver();
    if (result.error.empty()) {
      // A script that cannot be read becomes an error text here, so the exception does not skip
      // the clean-up.
      try {
        PlayChecked(menu_spec.script, driver, context, result.error);
      } catch (const std::invalid_argument& e) {
        result.error = std::string("the script cannot be played: ") + e.what();
      }
    }
    if (result.error.empty()) {
      // Queued after the script's steps, so it sees the menus they left open, and before
      // ShowPopupMenu, because shots is read as soon as that call returns.
      driver.Then([&] {
        for (const win32::OpenPopup& p : context.menus().tracker->open()) {
          std::shared_ptr<gdi::Surface> surface = gdi::SurfaceOf(p.hdc);
          if (surface) shots.push_back({p.rect, std::make_shared<gdi::Surface>(*surface)});
        }
      });
      menu->ShowPopupMenu(0, 0);
      // The queued steps refer to locals of this function, so none may stay in the driver.
      driver.Clear();
      // An error set by a script check is kept, since it tells more than the lack of shots.
      if (result.error.empty() && shots.empty()) result.error = "the script closed the menu before it could be pictured";
      // Checked before Compose, which allocates the whole area.
      if (result.error.empty()) result.error = CheckPictureSize(shots);
    }
  }
  gdi::ImageList_Destroy(icons);
  win32::DestroyWindow(owner);
  // No error here means there is at least one shot, as Bounds needs, and that the size is within
  // the limit.
  if (result.error.empty()) result.picture = Compose(shots);
  return result;
}

}  // namespace app
