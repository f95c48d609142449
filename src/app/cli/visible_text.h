// Text for a person's terminal: source text may hold control characters
// (ESC sequences that clear the screen or set the window title, bidi marks
// that reorder what is shown), which must never reach the terminal raw.
#pragma once

#include <string>
#include <string_view>

namespace app {

// UTF-8 with every control character shown as its visible picture
// (ESC as U+241B "␛", DEL as U+2421) and every C1 control or bidi mark as
// "<U+202E>".
std::string VisibleText(std::u16string_view text);
// The same for UTF-8 text (file names, messages).
std::string VisibleText(std::string_view utf8);

}  // namespace app
