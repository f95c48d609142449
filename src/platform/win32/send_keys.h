// Reading SendKeys notation into key strokes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace win32 {

struct KeyStroke {
  int32_t vk = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// The strokes, or nothing when the text is not valid notation: an unknown
// {NAME}, an unclosed brace or group, a modifier with no key after it, or a
// character that has no key.
std::optional<std::vector<KeyStroke>> ParseSendKeys(std::u16string_view keys);

}  // namespace win32
