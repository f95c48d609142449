/*
 * Implements the node's properties as thin accessors guarded by Tree, which raises an error once
 * the node has left its collection. Setters that affect painting store the value and ask the tree
 * to redraw. Changes that involve more than one node, such as keys, expansion and selection, are
 * handed to the collection or the tree, which hold the shared state.
 */
#include "platform/comctl/node.h"

#include "platform/comctl/errors.h"
#include "platform/comctl/nodes.h"
#include "platform/comctl/treeview.h"

namespace comctl {

std::shared_ptr<Node> Ref(const Node* node) {
  // shared_from_this works only for a node already held by a shared_ptr, as those made in
  // Nodes::Add are.
  return node ? const_cast<Node*>(node)->shared_from_this() : nullptr;
}

TreeView& Node::Tree() const {
  // A null tree_ is the mark of removal, set by the collection when the node is removed, cleared
  // or detached.
  if (!tree_) RaiseNodeRemoved();
  return *tree_;
}

const std::u16string& Node::Key() const {
  Tree();
  return key_;
}

// The collection does the change because its key index has to move together with key_.
void Node::Key(const std::u16string& key) { Tree().Nodes()->Rekey(*this, key); }

const std::u16string& Node::Text() const {
  Tree();
  return text_;
}

void Node::Text(std::u16string text) {
  // Fetching the tree first means a removed node raises before its text is touched.
  TreeView& tree = Tree();
  text_ = std::move(text);
  tree.Redraw();
}

const com::Variant& Node::Tag() const {
  Tree();
  return tag_;
}

void Node::Tag(com::Variant tag) {
  Tree();
  tag_ = std::move(tag);
}

int16_t Node::Index() const { return Tree().Nodes()->IndexOf(*this); }

// The comma operator runs Tree just for its check and drops the result, here and in the getters
// below.
std::shared_ptr<Node> Node::Parent() const { return Tree(), Ref(parent_); }
std::shared_ptr<Node> Node::Child() const { return Tree(), Ref(first_child_); }
int16_t Node::Children() const { return Tree(), static_cast<int16_t>(children_); }
std::shared_ptr<Node> Node::Next() const { return Tree(), Ref(next_); }
std::shared_ptr<Node> Node::Previous() const { return Tree(), Ref(prev_); }

std::shared_ptr<Node> Node::Root() const {
  Tree();
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return Ref(n);
}

std::shared_ptr<Node> Node::FirstSibling() const {
  TreeView& tree = Tree();
  // Roots have no parent to hold the ends of their list, so the collection keeps them.
  return Ref(parent_ ? parent_->first_child_ : tree.Nodes()->first_root_);
}

std::shared_ptr<Node> Node::LastSibling() const {
  TreeView& tree = Tree();
  return Ref(parent_ ? parent_->last_child_ : tree.Nodes()->last_root_);
}

bool Node::Expanded() const { return Tree(), expanded_; }
void Node::Expanded(bool expanded) { Tree().SetExpanded(*this, expanded); }

bool Node::Bold() const { return Tree(), bold_; }
void Node::Bold(bool bold) {
  TreeView& tree = Tree();
  bold_ = bold;
  tree.Redraw();
}

bool Node::Selected() const { return Tree().selected_.get() == this; }
void Node::Selected(bool selected) {
  TreeView& tree = Tree();
  if (selected)
    tree.SelectedItem(shared_from_this());
  else if (tree.selected_.get() == this)
    tree.SelectedItem(nullptr);
}

gdi::OLE_COLOR Node::ForeColor() const { return Tree(), fore_color_; }
void Node::ForeColor(gdi::OLE_COLOR color) {
  TreeView& tree = Tree();
  fore_color_ = color;
  tree.Redraw();
}

int16_t Node::Image() const { return Tree(), image_; }
void Node::Image(int16_t image) {
  TreeView& tree = Tree();
  image_ = image;
  tree.Redraw();
}

int16_t Node::SelectedImage() const { return Tree(), selected_image_; }
void Node::SelectedImage(int16_t image) {
  TreeView& tree = Tree();
  selected_image_ = image;
  tree.Redraw();
}

void Node::EnsureVisible() { Tree().EnsureVisible(*this); }

}  // namespace comctl
