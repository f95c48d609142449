// VB's rules for the names of projects and components.
#pragma once

#include <string>
#include <string_view>

namespace ide {

constexpr size_t kMaxNameLength = 40;

// Empty when `name` may name a project or component; otherwise why not,
// as a sentence for the user.
std::u16string NameProblem(std::u16string_view name);

bool IsVbKeyword(std::u16string_view name);

// The error a refused name raises: com::Error 380 from "VBIDE".
[[noreturn]] void RefuseName(const std::u16string& description);

}  // namespace ide
