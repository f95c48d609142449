// The errors the control raises, with their fixed texts.
#pragma once

#include <cstdint>
#include <string>

namespace comctl {

[[noreturn]] void RaiseIndexOutOfBounds();
[[noreturn]] void RaiseElementNotFound();
[[noreturn]] void RaiseKeyNotUnique();
[[noreturn]] void RaiseNodeRemoved();
[[noreturn]] void RaiseInvalidArgument();
[[noreturn]] void RaiseTooManyNodes();
[[noreturn]] void RaiseFormatMismatch();

}  // namespace comctl
