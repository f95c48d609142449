/*
 * Owns the nodes and keeps several views of them in step: slots_ holds them in the order they were
 * added, with gaps after removals, order_ turns a 1-based position into a slot, keys_ finds them
 * by key, and sibling and parent links form the tree. Add, Remove and Clear update all of these
 * before they report Changed to the tree. Once Detach has cut the tree pointer, calls that go
 * through Owner raise an error.
 */
#include "platform/comctl/nodes.h"

#include <algorithm>
#include <cmath>

#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/errors.h"
#include "platform/comctl/treeview.h"

namespace comctl {

Nodes::~Nodes() { Detach(); }

TreeView& Nodes::Owner() const {
  if (!tree_) RaiseNodeRemoved();
  return *tree_;
}

// References kept by the program outlive the control; they read as removed.
void Nodes::Detach() {
  for (const auto& node : slots_)
    if (node) {
      node->tree_ = nullptr;
      node->parent_ = node->first_child_ = node->last_child_ = node->prev_ = node->next_ = nullptr;
    }
  slots_.clear();
  keys_.clear();
  order_.Reset(0);
  first_root_ = last_root_ = nullptr;
  tree_ = nullptr;
}

std::shared_ptr<Node> Nodes::Add(const com::Variant& relative, int16_t relationship,
                                 const std::u16string& key, const std::u16string& text, int16_t image,
                                 int16_t selectedImage) {
  TreeView& tree = Owner();
  if (order_.live() >= kMaxNodes) RaiseTooManyNodes();
  Node* rel = nullptr;
  if (!relative.IsEmpty()) rel = Resolve(relative).get();
  // The relationship matters only with a relative; without one it is ignored and the node becomes
  // the last root.
  if (rel && (relationship < tvwFirst || relationship > tvwChild)) RaiseInvalidArgument();
  auto node = std::make_shared<Node>();
  node->key_ = key;
  // One lookup both refuses a key in use and records a new one.
  if (!key.empty() && !keys_.try_emplace(node->key_, node.get()).second) RaiseKeyNotUnique();
  // All refusals lie above this point, so a failed Add leaves the collection as it was.
  node->tree_ = &tree;
  node->text_ = text;
  node->image_ = image;
  node->selected_image_ = selectedImage;
  node->slot_ = order_.Append();
  // Must directly follow Append: slot_ has to equal the node's index in slots_, since Resolve and
  // RemoveNode look it up that way.
  slots_.push_back(node);
  Link(*node, rel, relationship);
  Owner().Changed();
  return node;
}

std::shared_ptr<Node> Nodes::Resolve(const com::Variant& index) const {
  if (index.IsObject()) {
    auto node = std::dynamic_pointer_cast<Node>(index.ObjectRef());
    if (!node) RaiseInvalidArgument();
    // A node removed earlier and a node of another tree fail alike here.
    if (node->tree_ != &Owner()) RaiseNodeRemoved();
    return node;
  }
  if (index.IsString()) {
    auto found = Find(index.String());
    if (!found) RaiseElementNotFound();
    return found;
  }
  Owner();
  if (!index.IsNumeric()) RaiseInvalidArgument();
  // Rounds halves up: 1.5 means the second node, while 0.4 becomes 0 and is out of bounds.
  double position = std::floor(index.AsDouble() + 0.5);
  if (position < 1 || position > order_.live()) RaiseIndexOutOfBounds();
  // Gaps in slots_ make position and slot differ: after the first of three nodes is removed,
  // position 1 is slot 1.
  return slots_[order_.SlotAt(static_cast<int32_t>(position))];
}

std::shared_ptr<Node> Nodes::Item(const com::Variant& index) const { return Resolve(index); }

std::shared_ptr<Node> Nodes::Find(std::u16string_view key) const {
  Owner();
  auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : it->second->shared_from_this();
}

std::vector<std::shared_ptr<Node>> Nodes::All() const {
  // The result holds shared references, so a caller can go through it while nodes are being
  // removed.
  Owner();
  std::vector<std::shared_ptr<Node>> out;
  out.reserve(static_cast<size_t>(order_.live()));
  for (const auto& node : slots_)
    if (node) out.push_back(node);
  return out;
}

void Nodes::Rekey(Node& node, const std::u16string& key) {
  // Without this early return, a node given its own key again would be refused as a duplicate of
  // itself.
  if (key == node.key_) return;
  if (!key.empty() && keys_.contains(key)) RaiseKeyNotUnique();
  // The old entry goes before key_ is overwritten, while key_ still names it.
  if (!node.key_.empty()) keys_.erase(node.key_);
  node.key_ = key;
  if (!key.empty()) keys_.emplace(node.key_, &node);
}

void Nodes::Link(Node& node, Node* rel, int16_t relationship) {
  Node* parent = nullptr;
  Node* before = nullptr;  // the node goes before this one; null: last
  if (rel) {
    switch (relationship) {
      case tvwChild:
        parent = rel;
        break;
      case tvwFirst:
        parent = rel->parent_;
        before = parent ? parent->first_child_ : first_root_;
        break;
      case tvwLast:
        parent = rel->parent_;
        break;
      case tvwNext:
        parent = rel->parent_;
        // Null when rel is the last sibling, which puts the new node at the end.
        before = rel->next_;
        break;
      case tvwPrevious:
        parent = rel->parent_;
        before = rel;
        break;
    }
  }
  // References to the list's end pointers let roots and children share the code below; Unlink does
  // the same.
  Node*& first = parent ? parent->first_child_ : first_root_;
  Node*& last = parent ? parent->last_child_ : last_root_;
  node.parent_ = parent;
  node.next_ = before;
  // Read before the two writes below change these links. For a node put after A in the list A, B,
  // before is B and prev_ becomes A; then A's next_ and B's prev_ both point to the new node.
  node.prev_ = before ? before->prev_ : last;
  (node.prev_ ? node.prev_->next_ : first) = &node;
  (before ? before->prev_ : last) = &node;
  if (parent) ++parent->children_;
}

void Nodes::Unlink(Node& node) {
  Node* parent = node.parent_;
  Node*& first = parent ? parent->first_child_ : first_root_;
  Node*& last = parent ? parent->last_child_ : last_root_;
  (node.prev_ ? node.prev_->next_ : first) = node.next_;
  (node.next_ ? node.next_->prev_ : last) = node.prev_;
  if (parent) --parent->children_;
  // first_child_ stays, because RemoveNode still needs it to find the descendants.
  node.parent_ = node.prev_ = node.next_ = nullptr;
}

void Nodes::Remove(const com::Variant& index) {
  std::shared_ptr<Node> node = Resolve(index);
  // Told first, while the node is still linked and live. The local reference keeps the node alive
  // until Remove returns.
  Owner().Removing(*node);
  Unlink(*node);
  RemoveNode(*node);
  if (order_.WantsCompaction()) Compact();
  Owner().Changed();
}

void Nodes::RemoveNode(Node& top) {
  // Iterative, so a deep code tree cannot exhaust the stack.
  std::vector<Node*> pending{&top};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    // All children are queued before any of them is taken off, so their next_ links are still
    // whole during this loop.
    for (Node* c = node->first_child_; c; c = c->next_) pending.push_back(c);
    if (!node->key_.empty()) keys_.erase(node->key_);
    order_.Erase(node->slot_);
    node->tree_ = nullptr;
    node->parent_ = node->first_child_ = node->last_child_ = node->prev_ = node->next_ = nullptr;
    node->children_ = 0;
    slots_[node->slot_].reset();  // may free the node; nothing reads it after this
  }
}

void Nodes::Clear() {
  // Runs while the nodes are still in place, before anything is taken apart.
  Owner().Clearing();
  std::vector<std::shared_ptr<Node>> old;
  // old keeps the nodes alive to the end of Clear, so none is destroyed until the collection is
  // empty and Changed has run.
  old.swap(slots_);
  for (const auto& node : old) {
    if (!node) continue;
    node->tree_ = nullptr;
    node->parent_ = node->first_child_ = node->last_child_ = node->prev_ = node->next_ = nullptr;
    node->children_ = 0;
  }
  keys_.clear();
  order_.Reset(0);
  first_root_ = last_root_ = nullptr;
  Owner().Changed();
}

void Nodes::Compact() {
  std::vector<std::shared_ptr<Node>> live;
  live.reserve(static_cast<size_t>(order_.live()));
  for (auto& node : slots_)
    if (node) {
      // Closes the gaps without changing the order: A, gap, C becomes A, C, and C's slot goes from
      // 2 to 1. Positions therefore stay the same.
      node->slot_ = static_cast<uint32_t>(live.size());
      live.push_back(std::move(node));
    }
  slots_ = std::move(live);
  order_.Reset(static_cast<int32_t>(slots_.size()));
}

void Nodes::SortRoots() {
  std::vector<Node*> roots;
  for (Node* n = first_root_; n; n = n->next_) roots.push_back(n);
  // Compares without regard to case; a stable sort keeps roots with equal text in their present
  // order.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Node* a, const Node* b) { return com::LCase(a->text_) < com::LCase(b->text_); });
  // Only the sibling links of the roots are rebuilt. slots_ is untouched, so positions and All
  // keep the order of adding, and each root keeps its children.
  first_root_ = last_root_ = nullptr;
  for (Node* n : roots) {
    n->prev_ = last_root_;
    n->next_ = nullptr;
    (last_root_ ? last_root_->next_ : first_root_) = n;
    last_root_ = n;
  }
  Owner().Changed();
}

}  // namespace comctl
