// A fresh session with the fixed graphics settings (built-in font, 6 pixels
// a character, 13 high), an owner window whose procedure records what
// reaches it, and a menu object owned by that window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/popupmenu/popup_menu.h"
#include "platform/gdi/gdi.h"
#include "platform/session/test_environment.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/menus.h"
#include "platform/win32/window_api.h"

namespace popupmenu {

class PopupMenuTest : public ::testing::Test {
 protected:
  struct Received {
    int32_t msg, wParam, lParam;
  };

  // The menu goes before the records its handlers write into.
  void TearDown() override { menu.reset(); }

  void SetUp() override {
    win32::WindowSpec window_spec;
    window_spec.x = 100;
    window_spec.y = 100;
    window_spec.width = 400;
    window_spec.height = 300;
    window_spec.proc = [this](win32::HWND, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) -> win32::LRESULT {
      if (msg != win32::WM_CREATE) received.push_back({msg, wParam, lParam});
      return msg == win32::WM_MENUCHAR ? owner_menuchar_answer : 0;
    };
    owner = win32::NewWindow(window_spec);
    menu = cPopupMenu::Create();
    menu->hWndOwner(owner);
    menu->Click.Connect([this](int32_t i) { clicks.push_back(i); });
  }

  // Adds items by caption; the parent of each is given by index (0: none).
  void AddAll(std::initializer_list<std::pair<const char16_t*, int32_t>> items) {
    for (auto [caption, parent] : items) menu->AddItem(caption, u"", 0, parent);
  }

  std::vector<int32_t> Messages(int32_t msg) const {
    std::vector<int32_t> out;
    for (const Received& r : received)
      if (r.msg == msg) out.push_back(r.wParam);
    return out;
  }

  win32::UINT NativeState(int32_t index) {
    return win32::GetMenuState(menu->hMenu(index), static_cast<win32::UINT>(menu->IDForItem(index)),
                               win32::MF_BYCOMMAND);
  }

  win32::ScriptedMenuDriver& driver() { return context.scripted_menu_driver(); }

  bool Subclassed() const {
    return win32::GetWindowLongA(owner, win32::GWL_WNDPROC) != original_proc_;
  }
  void RememberProc() { original_proc_ = win32::GetWindowLongA(owner, win32::GWL_WNDPROC); }

  session::TestEnvironment env;
  win32::WindowState& context = win32::Current();
  gdi::GraphicsState& gdi_context = gdi::Graphics();
  win32::HWND owner{};
  std::vector<Received> received;
  std::vector<int32_t> clicks;
  int32_t owner_menuchar_answer = 0;
  std::shared_ptr<cPopupMenu> menu;

 private:
  win32::LONG original_proc_ = 0;
};

}  // namespace popupmenu
