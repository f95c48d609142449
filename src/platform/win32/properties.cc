/*
 * Stores named values in a vector on the window itself and looks them up by a linear scan. Each
 * public function gets that vector from PropsOf, which gives null when the handle has no live
 * window; the answer is then 0 or an empty list.
 */
#include "platform/win32/properties.h"

#include <algorithm>

#include "platform/win32/constants.h"
#include "platform/win32/context.h"

namespace win32 {

namespace {

// "Tag" matches "TAG", but accented letters must be the same byte.
bool SameName(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return fold(x) == fold(y); });
}

using Props = std::vector<std::pair<std::string, LONG>>;

Props* PropsOf(HWND h) {
  Window* w = LiveWindow(h);
  return w ? &w->props : nullptr;
}

Props::iterator FindProp(Props& props, std::string_view name) {
  return std::ranges::find_if(props, [&](const auto& p) { return SameName(p.first, name); });
}

}  // namespace

BOOL SetPropA(HWND hWnd, std::string_view lpString, LONG hData) {
  Props* props = PropsOf(hWnd);
  if (props == nullptr) return 0;
  if (lpString.empty()) {
    Current().last_error = ERROR_INVALID_PARAMETER;
    return 0;
  }
  auto it = FindProp(*props, lpString);
  // A name already present keeps its place and its first spelling.
  if (it != props->end())
    it->second = hData;
  else
    props->emplace_back(std::string(lpString), hData);
  return 1;
}

LONG GetPropA(HWND hWnd, std::string_view lpString) {
  Props* props = PropsOf(hWnd);
  if (props == nullptr) return 0;
  auto it = FindProp(*props, lpString);
  // A stored 0 looks the same as a missing name.
  return it == props->end() ? 0 : it->second;
}

LONG RemovePropA(HWND hWnd, std::string_view lpString) {
  Props* props = PropsOf(hWnd);
  if (props == nullptr) return 0;
  auto it = FindProp(*props, lpString);
  if (it == props->end()) return 0;
  LONG value = it->second;
  props->erase(it);
  return value;
}

std::vector<std::pair<std::string, LONG>> WindowProperties(HWND hWnd) {
  Props* props = PropsOf(hWnd);
  return props == nullptr ? Props{} : *props;
}

}  // namespace win32
