// StartLoad and AddLineNodes: a component's code as nodes of the tool
// window's tree, under the component node `nodeRoot`.
//
// The line tree is built first, before any node is touched, so the line
// limit counts exactly the nodes that will be added (statements split at
// colons and synthetic error lines included). Other expanded components
// are collapsed, by key and each at most once, until the tree has room;
// past the absolute ceiling the component gets its collapsed placeholder.
// Error lines are made visible only after every node is in, and while the
// nodes go in `loading_key` names the component node, so an Expand handler
// raised by the control leaves the node being filled alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "addin/engine/code_tree.h"
#include "addin/toolwindow/doc_state.h"

namespace toolwindow {

// Nodes the tree may hold after a component's lines are added while other
// components can still be collapsed, and the extra accepted when none can.
inline constexpr int32_t kLineLimit = 32300;
inline constexpr int32_t kLineTolerance = 395;

inline constexpr std::u16string_view kTooManyLinesText =
    u"This component contains too many lines to display.\r\nTry closing some components in the tree first.";
inline constexpr std::u16string_view kTooManyLinesTitle = u"Too Many Lines";

class CodeTreeLoader {
 public:
  explicit CodeTreeLoader(DocState& doc) : doc_(doc) {}

  // strComponent: the key of `nodeRoot`, whose old children the caller has
  // removed; strData: the component's whole code text. Never raises.
  void StartLoad(const std::u16string& strComponent, const std::u16string& strData);

 private:
  // Reads the display options into the snapshot; a failure is shown and
  // the defaults stand in for what could not be read.
  void ReadOptions();
  // Collapses other expanded components until `lines` more nodes fit;
  // false when they do not fit even then.
  bool MakeRoom(const std::u16string& strComponent, int32_t lines);
  void Refuse(const std::u16string& strComponent);
  void AddLineNodes(std::span<const engine::CodeNode> lines, std::u16string_view key_prefix,
                    const std::shared_ptr<comctl::Node>& parent);

  DocState& doc_;
};

// The text of a component's code placeholder (its key: keys::PlaceholderKey).
inline constexpr std::u16string_view kPlaceholderText = u"Code List";

// Hides the tree for the life of the object and shows it again however the
// work in between ended.
class HiddenTree {
 public:
  explicit HiddenTree(comctl::TreeView* tree);
  ~HiddenTree();
  HiddenTree(const HiddenTree&) = delete;
  HiddenTree& operator=(const HiddenTree&) = delete;

 private:
  comctl::TreeView* tree_;
};

}  // namespace toolwindow
