// A node of the tree-view control. The collection owns it; a program keeps
// shared references, and reading a node after it was removed raises error
// 35605 instead of touching what is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/gdi/wintypes.h"

namespace comctl {

class TreeView;
class Nodes;

// The default foreground: the system's window text colour.
inline constexpr gdi::OLE_COLOR kWindowTextColor = 0x80000008;

class Node : public com::Object, public std::enable_shared_from_this<Node> {
 public:
  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  std::u16string_view TypeName() const override { return u"Node"; }

  const std::u16string& Key() const;
  void Key(const std::u16string& key);  // 35602 when another node has it
  const std::u16string& Text() const;
  void Text(std::u16string text);
  const com::Variant& Tag() const;
  void Tag(com::Variant tag);
  int16_t Index() const;  // position in the collection's order, from 1

  std::shared_ptr<Node> Parent() const;
  std::shared_ptr<Node> Child() const;  // the first child
  int16_t Children() const;
  std::shared_ptr<Node> Next() const;
  std::shared_ptr<Node> Previous() const;
  std::shared_ptr<Node> Root() const;
  std::shared_ptr<Node> FirstSibling() const;
  std::shared_ptr<Node> LastSibling() const;

  // Setting raises Expand or Collapse when the state changes, as a person's
  // toggle does.
  bool Expanded() const;
  void Expanded(bool expanded);
  bool Bold() const;
  void Bold(bool bold);
  bool Selected() const;
  void Selected(bool selected);
  gdi::OLE_COLOR ForeColor() const;
  void ForeColor(gdi::OLE_COLOR color);
  int16_t Image() const;  // 1-based in the control's image list; 0 none
  void Image(int16_t image);
  int16_t SelectedImage() const;
  void SelectedImage(int16_t image);

  // Expands the ancestors, outermost first (raising Expand for each that
  // was collapsed), and scrolls the node into view at the next layout.
  void EnsureVisible();

  // Ours: whether the node is still in a tree.
  bool IsLive() const { return tree_ != nullptr; }

 private:
  friend class Nodes;
  friend class TreeView;
  friend class Layout;

  TreeView& Tree() const;  // raises 35605 once removed

  TreeView* tree_ = nullptr;
  uint32_t slot_ = 0;  // place in the collection's order
  std::u16string key_;
  std::u16string text_;
  com::Variant tag_;
  bool expanded_ = false;
  bool bold_ = false;
  gdi::OLE_COLOR fore_color_ = kWindowTextColor;
  int16_t image_ = 0;
  int16_t selected_image_ = 0;
  int32_t children_ = 0;
  int32_t row_ = -1;  // row in the last layout; checked against it before use
  // Links; each node is owned by the collection, so plain pointers.
  Node* parent_ = nullptr;
  Node* first_child_ = nullptr;
  Node* last_child_ = nullptr;
  Node* prev_ = nullptr;
  Node* next_ = nullptr;
};

// A shared reference to a linked node (null stays null).
std::shared_ptr<Node> Ref(const Node* node);

}  // namespace comctl
