// The caption conventions of menu items:
//   "-"              a separator (displayed as "-")
//   "-Text"          a header showing "Text"
//   "A|B", "A^B"     the item starts a new column, with or without a
//                    dividing line; the first lone marker is removed, and a
//                    doubled marker ("||", "^^") is one literal character
//   "Text\tCtrl+K"   shown text, then the shortcut text after the first tab
//   "&Open"          the mnemonic is the character after the first "&"
#pragma once

#include <string>
#include <string_view>

namespace popupmenu {

struct ParsedCaption {
  std::u16string displayed;
  bool separator = false;
  bool header = false;
  bool menu_bar_break = false;  // "|"
  bool menu_break = false;      // "^"
  bool has_shortcut = false;    // a tab was found
  std::u16string shortcut_text;
};

ParsedCaption ParseCaption(std::u16string_view caption);

// The character after the first "&", upper-cased; empty when there is
// none or the "&" ends the text.
std::u16string AcceleratorOf(std::u16string_view text);

}  // namespace popupmenu
