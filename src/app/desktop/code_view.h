// The code window's text: VB's usual colouring of a line (keywords,
// comments, strings), and the designer of a form read from its file header
// as boxes at their places in twips.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

enum class CodeTone { kText, kKeyword, kComment, kString };

struct CodeSpan {
  size_t start = 0;
  size_t length = 0;
  CodeTone tone = CodeTone::kText;
};

// The line cut into spans that cover it in order.
std::vector<CodeSpan> ColourLine(std::u16string_view line);

// One Begin block of a designer: the form itself first, then its controls
// in file order; positions in twips inside the parent's client area.
struct DesignerBox {
  std::u16string type;     // "VB.Form", "VB.CommandButton", ...
  std::u16string name;
  std::u16string caption;  // the Caption property, if any
  int32_t depth = 0;       // 0 for the form
  int32_t left = 0, top = 0, width = 0, height = 0;
};

// Reads the Begin ... End blocks at the top of a component file; nothing
// when it has none. Properties it cannot read keep their defaults.
std::vector<DesignerBox> ReadDesigner(std::u16string_view file_text);

}  // namespace desktop
