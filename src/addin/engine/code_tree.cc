#include "addin/engine/code_tree.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

#include "addin/engine/line_tree.h"
#include "addin/engine/reader.h"
#include "addin/engine/sort_lines.h"
#include "addin/keys/node_key.h"

namespace engine {
namespace {

constexpr size_t kMaxNodeText = 50;
constexpr size_t kShortenedText = 47;
constexpr std::u16string_view kEllipsis = u"...";
constexpr size_t kMaxTag = 150;
constexpr int32_t kBlockStackRoom = 20;
constexpr size_t kFetchAhead = 12;  // lines

// The root is made beside the statements, so that a tree read from one
// text is one arena and its links cost no counts.
std::shared_ptr<clsLine> NewRoot(const clsStack& line_stack) {
  com::Variant top = line_stack.Top();
  if (top.IsObject() && top.ObjectRef()) {
    if (auto* line = dynamic_cast<const clsLine*>(top.ObjectRef().get())) return LineArena::NewLineBeside(*line);
  }
  return NewLine();
}

}  // namespace

CodeTree BuildCodeTree(clsStack& line_stack, const DisplayOptions& options) {
  CodeTree tree{NewRoot(line_stack), std::make_shared<clsStack>()};
  tree.block_stack->SetStackSize(kBlockStackRoom);
  BuildLineTree(line_stack, tree.root, *tree.block_stack, options);
  if (options.SortByName && tree.root->ChildCount() > 0) SortLines(*tree.root);
  return tree;
}

namespace {

LoadedCode LoadLineStack(std::u16string_view component_key, std::shared_ptr<clsStack> line_stack,
                         const DisplayOptions& options) {
  LoadedCode loaded{BuildCodeTree(*line_stack, options), {}, {}, keys::CodeLineKeyPrefix(component_key)};
  line_stack.reset();  // consumed; its room goes before the node records take theirs
  loaded.nodes = CodeLineNodes(loaded.tree.root->ChildList(), loaded.node_texts);
  return loaded;
}

}  // namespace

LoadedCode LoadCode(std::u16string_view component_key, std::u16string_view code_text,
                    const DisplayOptions& options) {
  return LoadLineStack(component_key, BuildLineStack(code_text, options.ShowConstants, ProcessedTexts::kWhereRead),
                       options);
}

LoadedCode LoadCode(std::u16string_view component_key, std::u16string&& code_text, const DisplayOptions& options) {
  return LoadLineStack(component_key,
                       BuildLineStack(std::move(code_text), options.ShowConstants, ProcessedTexts::kWhereRead),
                       options);
}

std::u16string CodeNode::Key(std::u16string_view key_prefix) const {
  std::u16string_view id = line->LineID;
  std::u16string key;
  key.reserve(key_prefix.size() + id.size());
  return key.append(key_prefix).append(id);
}

std::u16string_view CodeNode::Text() const {
  if (shortened) return {shortened, kShortenedText + kEllipsis.size()};
  return line->LineContent;
}

std::optional<std::u16string_view> CodeNode::Tag() const {
  std::u16string_view content = line->LineContent;
  if (content.size() <= kMaxNodeText) return std::nullopt;
  return content.substr(0, kMaxTag);
}

// Walks the tree with an explicit stack: blocks may nest 100,000 deep. The
// records take the room of the children the lines' arena holds, which a
// tree read from one text are: they are made in one pass and never moved.
// The stack grows in steps of its own rather than moving, so that it never
// takes twice the room of the deepest level.
std::vector<CodeNode> CodeLineNodes(std::span<clsLine* const> lines, TextStore& texts) {
  std::vector<CodeNode> nodes;
  auto first = std::find_if(lines.begin(), lines.end(), [](const clsLine* line) { return line != nullptr; });
  if (first != lines.end()) nodes.reserve(LineArena::ChildrenBeside(**first));
  struct Pending {  // the lines of one level still to visit
    clsLine* const* next;
    uint32_t left;
    int32_t parent;
  };
  std::deque<Pending> pending;
  pending.push_back({lines.data(), static_cast<uint32_t>(lines.size()), -1});
  while (!pending.empty()) {
    Pending& top = pending.back();
    if (top.left == 0) {
      pending.pop_back();
      continue;
    }
    const clsLine* line = *top.next++;
    --top.left;
    if (!line) continue;  // empty slots are skipped
    // The reader makes lines side by side from the end of the text back,
    // and the walk meets them in the text's order: the lines a little
    // before this one in memory come soon. A line takes two cache lines.
    const uintptr_t ahead = reinterpret_cast<uintptr_t>(line) - kFetchAhead * sizeof(clsLine);
    __builtin_prefetch(reinterpret_cast<const void*>(ahead));
    __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64));
    CodeNode& node = nodes.emplace_back();
    node.parent = top.parent;
    node.depth = static_cast<int32_t>(pending.size());  // one level per depth
    node.line = line;
    if (line->LineContent.size() > kMaxNodeText) {
      std::u16string_view content = line->LineContent;
      node.shortened = texts.Add({content.substr(0, kShortenedText), kEllipsis}).data();
    }
    std::span<clsLine* const> children = line->ChildList();
    if (!children.empty()) {
      pending.push_back({children.data(), static_cast<uint32_t>(children.size()), static_cast<int32_t>(nodes.size() - 1)});
    }
  }
  return nodes;
}

}  // namespace engine
