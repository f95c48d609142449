// Building a 200-item menu with 20 sub-menus and showing it, with every
// sub-menu opened so that all entries are measured and painted into the
// menus' surfaces, against building it alone (the baseline).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "addin/popupmenu/popup_menu.h"
#include "platform/session/test_environment.h"
#include "platform/win32/context.h"
#include "platform/win32/window_api.h"

namespace {

using namespace win32;

// Both benchmarks get their menu from Build, and the second also shows it, so the difference
// between their times is the cost of showing. A key script given to the menu driver steers
// ShowPopupMenu. The TestEnvironment is declared before the owner window and the menus are made,
// so it outlives each iteration's menu.
constexpr int kSubMenus = 20;
constexpr int kChildren = 9;  // 20 parents + 180 children = 200 items

HWND Owner() {
  WindowSpec window_spec;
  window_spec.width = 400;
  window_spec.height = 300;
  return NewWindow(window_spec);
}

std::shared_ptr<popupmenu::cPopupMenu> Build(HWND owner) {
  auto menu = popupmenu::cPopupMenu::Create();
  menu->hWndOwner(owner);
  for (int p = 0; p < kSubMenus; ++p) {
    const int32_t parent = menu->AddItem(u"Group &" + std::u16string(1, static_cast<char16_t>(u'A' + p)));
    // Child 4 is a bare "-", as the whole concatenation belongs to the other branch; child 3
    // becomes "Command number 3", a tab and "Ctrl+D".
    for (int c = 0; c < kChildren; ++c)
      menu->AddItem(c == 4 ? u"-" : u"Command number " + std::u16string(1, static_cast<char16_t>(u'0' + c)) +
                                        u"\tCtrl+" + std::u16string(1, static_cast<char16_t>(u'A' + c)),
                    u"", c, parent);
  }
  return menu;
}

std::string OpenEverySubMenu() {
  std::string script;
  // Down moves to the next group, right opens its sub-menu and left closes it, so 20 rounds reach
  // every group before esc ends the menu.
  for (int p = 0; p < kSubMenus; ++p) script += "down, right, left, ";
  return script + "esc";
}

void BM_BuildMenu(benchmark::State& state) {
  session::TestEnvironment env;
  HWND owner = Owner();
  for (auto _ : state) {
    auto menu = Build(owner);
    benchmark::DoNotOptimize(menu->Count());
  }
}
BENCHMARK(BM_BuildMenu);

void BM_BuildAndShowMenu(benchmark::State& state) {
  session::TestEnvironment env;
  HWND owner = Owner();
  const std::string script = OpenEverySubMenu();
  for (auto _ : state) {
    auto menu = Build(owner);
    win32::Current().scripted_menu_driver().Script(script);
    benchmark::DoNotOptimize(menu->ShowPopupMenu(0, 0));
  }
}
BENCHMARK(BM_BuildAndShowMenu);

}  // namespace
