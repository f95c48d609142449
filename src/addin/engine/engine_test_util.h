// Helpers for engine tests: build a tree from source lines and print it in
// a compact outline that failing tests show whole.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "addin/engine/code_tree.h"
#include "addin/engine/reader.h"
#include "platform/com/text.h"

namespace engine::testing {

inline std::u16string JoinLines(std::initializer_list<std::u16string_view> lines) {
  std::u16string text;
  bool first = true;
  for (std::u16string_view line : lines) {
    if (!first) text += u"\r\n";
    text += line;
    first = false;
  }
  return text;
}

inline const char* ColourName(int32_t colour) {
  switch (colour) {
    case defaultColor: return "default";
    case errColor: return "err";
    case endColor: return "end";
    case dimColor: return "dim";
    case constColor: return "const";
    case compilerColor: return "compiler";
    case startColor: return "start";
  }
  return "?";
}

// "  text <colour> #id" per line, two spaces per level below the root.
inline std::string Outline(const clsLine& root) {
  std::string out;
  TextStore texts;
  for (const CodeNode& node : CodeLineNodes(root.ChildList(), texts)) {
    out += std::string(2 * (node.depth - 1), ' ') + com::ToUtf8(node.line->LineContent) + " <" +
           ColourName(node.Colour()) + "> #" + com::ToUtf8(node.line->LineID) + "\n";
  }
  return out;
}

inline DisplayOptions AllOn() { return {}; }
inline DisplayOptions Unsorted() {
  DisplayOptions options;
  options.SortByName = false;
  return options;
}

// Every option on but SortByName and the one named.
inline DisplayOptions Without(bool DisplayOptions::*option) {
  DisplayOptions options = Unsorted();
  options.*option = false;
  return options;
}

inline CodeTree BuildFromText(std::u16string_view text, const DisplayOptions& options) {
  auto stack = BuildLineStack(text, options.ShowConstants);
  return BuildCodeTree(*stack, options);
}

inline std::string OutlineOf(std::initializer_list<std::u16string_view> lines,
                             const DisplayOptions& options = Unsorted()) {
  return Outline(*BuildFromText(JoinLines(lines), options).root);
}

}  // namespace engine::testing
