// The window-free part of loading a component's code into the tree: build
// the line tree from the line stack, sort it when asked, and describe the
// nodes it becomes. The tree-view loader replays these node records onto
// the control, so both front ends show exactly the same tree.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addin/engine/cls_line.h"
#include "addin/engine/cls_stack.h"
#include "addin/engine/display_options.h"
#include "addin/engine/shared_text.h"

namespace engine {

struct CodeTree {
  std::shared_ptr<clsLine> root;
  std::shared_ptr<clsStack> block_stack;  // what the build left open (an #If at most)
};

// Steps 4.1-4.3 of loading: a fresh root and block stack, the line tree,
// and the top level sorted when SortByName is on. Consumes `line_stack`.
CodeTree BuildCodeTree(clsStack& line_stack, const DisplayOptions& options);

// One tree node a code line becomes. Its texts point into the line's
// content and into the store CodeLineNodes is given: valid while both live.
// What follows from the line alone (its key, colour and tag) is worked out
// when asked, so a record costs no text of its own for most lines. The
// start of the keys, the same for every node of a component, is kept
// beside the records rather than in each.
struct CodeNode {
  int32_t parent = -1;  // index of the parent record; -1 for the component node
  int32_t depth = 1;    // 1 for children of the component node
  const clsLine* line = nullptr;  // valid while the tree lives
  // For a content over 50 characters, its shortened form in the store
  // (always 50 characters long); otherwise the content is the text.
  const char16_t* shortened = nullptr;

  // The text shown: the content, shortened past 50 characters.
  std::u16string_view Text() const;
  // `key_prefix` + LineID, where the prefix is the component's
  // keys::CodeLineKeyPrefix ("S" + component key + "@").
  std::u16string Key(std::u16string_view key_prefix) const;
  int32_t Colour() const { return line->LineColour; }
  // Error lines are scrolled into view.
  bool EnsureVisible() const { return line->LineColour == errColor; }
  // The first 150 characters, when the text is shortened.
  std::optional<std::u16string_view> Tag() const;
};

// The nodes for `lines` and their descendants, in creation order (each
// node after its parent, children in order); the shortened texts go into
// `texts`.
std::vector<CodeNode> CodeLineNodes(std::span<clsLine* const> lines, TextStore& texts);

// The whole window-free load of one component: its code text read into
// statements, the line tree built, and the nodes it becomes under the
// component node `component_key`. The lines keep their processed texts
// only where the build reads them (ProcessedTexts::kWhereRead).
struct LoadedCode {
  CodeTree tree;
  TextStore node_texts;
  std::vector<CodeNode> nodes;  // point into `tree` and `node_texts`
  std::u16string key_prefix;    // what the nodes' keys start with

  std::u16string Key(const CodeNode& node) const { return node.Key(key_prefix); }
};
LoadedCode LoadCode(std::u16string_view component_key, std::u16string_view code_text,
                    const DisplayOptions& options);
// The same over a code text the tree takes over instead of copying it.
LoadedCode LoadCode(std::u16string_view component_key, std::u16string&& code_text, const DisplayOptions& options);


}  // namespace engine
