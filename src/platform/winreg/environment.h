// Expansion of environment-variable references («%NAME%»), as Windows'
// ExpandEnvironmentStrings does it: a reference to a variable that is not
// set stays as it was, and so does a lone "%".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/winreg/types.h"

namespace winreg {

using EnvironmentLookup = std::function<std::optional<std::u16string>(std::u16string_view name)>;

std::u16string ExpandEnvironmentStrings(std::u16string_view text, const EnvironmentLookup& lookup);

// The process environment (UTF-8 values).
std::optional<std::u16string> ProcessEnvironment(std::u16string_view name);

// The "A" shape: writes the expansion and its terminating zero to lpDst when
// nSize characters are enough, and returns the characters needed including
// the zero.
DWORD ExpandEnvironmentStringsA(const char* lpSrc, char* lpDst, DWORD nSize);

}  // namespace winreg
