// The windows of the session: one record per live window, by handle.
// Records are looked up afresh after every call that may run a window
// procedure, since that procedure may destroy windows.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win32/types.h"

namespace win32 {

struct Window {
  HWND hwnd{};
  HWND parent{};
  POINT origin;  // in the parent's client area; on the screen for a top-level window
  LONG width = 0;
  LONG height = 0;
  LONG wndproc = 0;
  LONG style = 0;
  LONG ex_style = 0;
  LONG id = 0;
  LONG user_data = 0;
  DWORD process_id = 0;
  DWORD thread_id = 0;
  bool fixed_procedure = false;  // GWL_WNDPROC cannot be replaced
  bool destroying = false;
  HWND focus_when_inactive{};  // a top-level window's: the focus it held when deactivated
  gdi::HBRUSH background;  // what WM_ERASEBKGND fills with by default; none: nothing
  RECT update;             // the part of the client area to paint; empty: none
  bool erase = false;      // the background of `update` needs erasing first
  std::shared_ptr<gdi::Surface> surface;  // a top-level window's, with its children in it
  std::vector<std::pair<std::string, LONG>> props;  // in the order they were set
};

class WindowTable {
 public:
  Window& Add(Window window);
  void Remove(HWND hwnd) { windows_.erase(hwnd); }
  Window* Find(HWND hwnd);
  std::vector<HWND> ChildrenOf(HWND parent) const;  // in creation order
  std::vector<HWND> Handles() const;                // every window, in creation order

 private:
  std::map<HWND, Window> windows_;
};

}  // namespace win32
