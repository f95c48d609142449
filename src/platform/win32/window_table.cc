/*
 * Records sit in a map sorted by handle, so a pointer to one holds until that window is removed,
 * and lists follow creation order as long as newer handles compare greater.
 */
#include "platform/win32/window_table.h"

namespace win32 {

Window& WindowTable::Add(Window window) {
  HWND h = window.hwnd;
  return windows_.insert_or_assign(h, std::move(window)).first->second;
}

Window* WindowTable::Find(HWND hwnd) {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : &it->second;
}

std::vector<HWND> WindowTable::Handles() const {
  std::vector<HWND> all;
  all.reserve(windows_.size());
  for (const auto& [h, w] : windows_) all.push_back(h);
  return all;
}

// Direct children only, not their descendants.
std::vector<HWND> WindowTable::ChildrenOf(HWND parent) const {
  std::vector<HWND> children;
  for (const auto& [h, w] : windows_)
    if (w.parent == parent) children.push_back(h);
  return children;
}

}  // namespace win32
