// How an extended property's value is written into a file line so that it
// reads back whatever characters it holds. Plain text is written as VB
// writes it; a value holding line breaks, control characters or characters
// the file's encoding cannot take is written as a VB string expression:
// "first line" & Chr(13) & Chr(10) & "second" & ChrW(8364).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ide {

// `can_hold(text)`: whether the file can store these characters as they are.
using CanHold = std::function<bool(std::u16string_view)>;

// A VB string expression for `value`: a quoted string with doubled quotes,
// joined with Chr()/ChrW() terms where needed. It always begins with '"'.
std::u16string QuoteValue(std::u16string_view value, const CanHold& can_hold);

// Reads a string expression written by QuoteValue (or a single quoted
// string as VB writes it); `rest` receives the text after it.
std::optional<std::u16string> ParseQuotedValue(std::u16string_view text, std::u16string_view* rest = nullptr);

}  // namespace ide
