// The tree-view control's node collection: order of addition, keys, and
// the links that make the tree. Keys are found through a hash map and
// positions through an order index, so adding, finding and removing cost
// no more than logarithmic time per node; removing a node takes its whole
// subtree in time linear in the subtree's size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/comctl/node.h"
#include "platform/comctl/order_index.h"

namespace comctl {

class Nodes : public com::Object {
 public:
  explicit Nodes(TreeView& tree) : tree_(&tree) {}
  ~Nodes() override;
  Nodes(const Nodes&) = delete;
  Nodes& operator=(const Nodes&) = delete;
  std::u16string_view TypeName() const override { return u"Nodes"; }

  // relative: empty (top level, appended last), a Node, a key or an index.
  // relationship: tvwFirst, tvwLast, tvwNext, tvwPrevious or tvwChild.
  // An empty key gives a node without a key.
  std::shared_ptr<Node> Add(const com::Variant& relative = {}, int16_t relationship = 2,
                            const std::u16string& key = {}, const std::u16string& text = {},
                            int16_t image = 0, int16_t selectedImage = 0);
  // By key (string) or by index (number); 35601 / 35600 when absent.
  std::shared_ptr<Node> Item(const com::Variant& index) const;
  // The node and all its descendants.
  void Remove(const com::Variant& index);
  void Clear();
  int16_t Count() const { return static_cast<int16_t>(order_.live()); }

  // Ours: the node of a key, or null; never raises.
  std::shared_ptr<Node> Find(std::u16string_view key) const;
  // Every node in collection order (a copy, so handlers may change the tree).
  std::vector<std::shared_ptr<Node>> All() const;
  Node* first_root() const { return first_root_; }

 private:
  friend class Node;
  friend class TreeView;

  int16_t IndexOf(const Node& node) const { return static_cast<int16_t>(order_.Rank(node.slot_)); }
  void Rekey(Node& node, const std::u16string& key);
  std::shared_ptr<Node> Resolve(const com::Variant& index) const;
  void Link(Node& node, Node* relative, int16_t relationship);
  void Unlink(Node& node);
  void RemoveNode(Node& node);
  void Compact();
  TreeView& Owner() const;
  void Detach();
  // The top level, in order, sorted by text (Sorted).
  void SortRoots();

  // The control; null once it is gone, and then every call raises 35605.
  TreeView* tree_;
  OrderIndex order_;
  std::vector<std::shared_ptr<Node>> slots_;  // by slot; null once removed
  // The keys are views of the nodes' own Key strings, so each key is
  // stored once; an entry goes before its node's key changes or the node goes.
  std::unordered_map<std::u16string_view, Node*> keys_;
  Node* first_root_ = nullptr;
  Node* last_root_ = nullptr;
};

}  // namespace comctl
