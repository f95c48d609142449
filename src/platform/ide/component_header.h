// The header of a component file: "VERSION ..." and "Object = ..." lines,
// one Begin ... End block of designer properties (BEGIN ... END for a
// class), then the Attribute lines that come before the code. Listing a
// project reads only this much of each file; extended properties
// ("Attribute VB_Ext_KEY") and the name live in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ide/text_lines.h"

namespace ide {

struct HeaderInfo {
  bool ok = false;
  std::string error;        // why not, when not ok
  std::u16string vb_name;   // Attribute VB_Name, else the Begin line's name
  std::u16string designer;  // the Begin line's class: "VB.Form", "VB.MDIForm", a designer's {CLSID}
};

// Reads `bytes` (the whole file) only as far as its header goes.
HeaderInfo ReadComponentHeader(std::string_view bytes);

// The header's Attribute block in `lines`: [begin, end). `end` is where a
// new attribute line goes.
struct AttributeBlock {
  size_t begin = 0;
  size_t end = 0;
  bool closed = true;  // false when the designer block never ends: there is no attribute block
};
AttributeBlock FindAttributeBlock(const TextLines& lines);

std::optional<std::u16string> ReadExtProperty(const TextLines& lines, std::u16string_view key);
// Replaces or adds "Attribute VB_Ext_KEY = "key" ,"value"". com::Error 5
// for an empty key or a file whose header never ends.
void WriteExtProperty(TextLines& lines, std::u16string_view key, std::u16string_view value);

// Gives the file its new VB name: the VB_Name attribute (added when
// missing) and the name on the designer's Begin line.
void RenameInFile(TextLines& lines, std::u16string_view name);

}  // namespace ide
