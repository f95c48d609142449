/*
 * Replaces %NAME% references in one left-to-right pass, asking a caller-supplied lookup for each
 * non-empty name, so the scan itself does not depend on the process environment. The char entry
 * point runs that pass with ProcessEnvironment and reports a size.
 */
#include "platform/winreg/environment.h"

#include <cstdlib>
#include <cstring>

#include "platform/com/text.h"

namespace winreg {

std::u16string ExpandEnvironmentStrings(std::u16string_view text, const EnvironmentLookup& lookup) {
  std::u16string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find(u'%', pos);
    size_t close = open == std::u16string_view::npos ? open : text.find(u'%', open + 1);
    if (close == std::u16string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    std::u16string_view name = text.substr(open + 1, close - open - 1);
    std::optional<std::u16string> value;
    if (!name.empty()) value = lookup(name);
    if (value) {
      out += *value;
    } else {
      // The closing percent is consumed along with the unset name: %UNSET%A% copies %UNSET%, then
      // finds only one percent left and copies A% as it is.
      out.append(text.substr(open, close - open + 1));
    }
    pos = close + 1;
  }
  out.append(text.substr(pos));
  return out;
}

std::optional<std::u16string> ProcessEnvironment(std::u16string_view name) {
  const char* value = std::getenv(com::ToUtf8(name).c_str());
  if (!value) return std::nullopt;
  return com::FromUtf8(value);
}

DWORD ExpandEnvironmentStringsA(const char* lpSrc, char* lpDst, DWORD nSize) {
  std::string expanded = com::ToAnsi(ExpandEnvironmentStrings(com::FromAnsi(lpSrc ? lpSrc : ""), ProcessEnvironment));
  DWORD needed = static_cast<DWORD>(expanded.size() + 1);
  if (lpDst && nSize >= needed) std::memcpy(lpDst, expanded.c_str(), needed);
  return needed;
}

}  // namespace winreg
