/*
 * Builds the control from an outer window and a client window filling it, and keeps its selection,
 * label edit and position. Nodes and layout refer back to the control, which tells the layout what
 * to scroll to and asks it where rows are. Handlers may change the tree during an event, so state
 * is settled before Expand, Collapse and AfterLabelEdit are raised, and nodes needed afterwards
 * are held by shared references and checked for being live. Window work that can come after the
 * session's end goes through session_.Run.
 */
#include "platform/comctl/treeview.h"

#include <algorithm>
#include <cmath>

#include "platform/comctl/errors.h"
#include "platform/win32/context.h"
#include "platform/win32/painting.h"
#include "platform/win32/screen.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"

namespace comctl {

TreeView::TreeView(win32::HWND parent, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : nodes_(std::make_shared<comctl::Nodes>(*this)), layout_(*this), id_(id) {
  win32::WindowSpec outer;
  outer.parent = parent;
  outer.x = x;
  outer.y = y;
  outer.width = width;
  outer.height = height;
  outer.id = id;
  outer.style = win32::WS_VISIBLE;
  window_ = win32::NewWindow(outer);
  win32::WindowSpec inner;
  inner.parent = window_;
  inner.width = width;
  inner.height = height;
  inner.id = id;
  inner.style = win32::WS_VISIBLE;
  inner.proc = [this](win32::HWND hwnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
    // Until NewWindow returns, client_ does not hold this handle, so a message sent that early
    // gets the default handling instead of ClientProc.
    if (hwnd != client_) return win32::DefWindowProcA(hwnd, msg, wParam, lParam);
    return ClientProc(msg, wParam, lParam);
  };
  client_ = win32::NewWindow(inner);
  left_ = static_cast<float>(win32::PixelsToTwipsX(x));
  top_ = static_cast<float>(win32::PixelsToTwipsY(y));
  width_ = static_cast<float>(win32::PixelsToTwipsX(width));
  height_ = static_cast<float>(win32::PixelsToTwipsY(height));
}

TreeView::~TreeView() {
  // Comes first because a program may still hold the collection, whose calls must raise 35605
  // rather than reach a control being destroyed.
  nodes_->Detach();
  // Once the session has ended, the windows and fonts went with it.
  session_.Run([&] {
    if (win32::IsWindow(window_)) win32::DestroyWindow(window_);
    layout_.Release();
  });
}

void TreeView::SelectedItem(const NodeRef& node) {
  if (node && node->tree_ != this) RaiseNodeRemoved();
  if (node == selected_) return;
  // Ended without accepting, so the typed text is dropped and AfterLabelEdit is not raised.
  if (IsEditing()) EndLabelEdit(false);
  selected_ = node;
  Redraw();
}

void TreeView::Redraw() {
  // Nothing to paint once the session has ended (the tree is going).
  session_.Run([&] {
    if (win32::IsWindow(client_)) win32::InvalidateRect(client_, nullptr, 0);
  });
}

TreeView::NodeRef TreeView::HitTest(float x, float y) {
  // Floor keeps points just outside on their own side of zero: -0.5 becomes -1, where a plain cast
  // would give 0.
  int32_t px = win32::TwipsToPixelsX(static_cast<int32_t>(std::floor(x)), win32::TwipsRounding::kTruncate);
  int32_t py = win32::TwipsToPixelsY(static_cast<int32_t>(std::floor(y)), win32::TwipsRounding::kTruncate);
  Layout::Hit hit = layout_.At(px, py);
  return hit.part == Layout::Part::kItem ? Ref(hit.node) : nullptr;
}

void TreeView::Sorted(bool sorted) {
  sorted_ = sorted;
  // Each setting to true sorts again, even when it was true already; setting false leaves the
  // present order.
  if (sorted) nodes_->SortRoots();
}

void TreeView::Visible(bool visible) {
  visible_ = visible;
  session_.Run([&] {
    if (win32::IsWindow(window_)) win32::ShowWindow(window_, visible ? win32::SW_SHOW : win32::SW_HIDE);
  });
}

void TreeView::ImageList(std::shared_ptr<comctl::ImageList> list) {
  image_list_ = std::move(list);
  Changed();
}

float TreeView::Left() const { return left_; }
float TreeView::Top() const { return top_; }
float TreeView::Width() const { return width_; }
float TreeView::Height() const { return height_; }
// The twips are stored as given and rounded to pixels only in Place, so the property reads back
// unchanged.
void TreeView::Left(float twips) {
  left_ = twips;
  Place();
}
void TreeView::Top(float twips) {
  top_ = twips;
  Place();
}
void TreeView::Width(float twips) {
  width_ = twips;
  Place();
}
void TreeView::Height(float twips) {
  height_ = twips;
  Place();
}

void TreeView::Place() {
  auto px = [](float twips, bool horizontal) {
    auto t = static_cast<int32_t>(std::lround(twips));
    return horizontal ? win32::TwipsToPixelsX(t, win32::TwipsRounding::kNearest)
                      : win32::TwipsToPixelsY(t, win32::TwipsRounding::kNearest);
  };
  // A size below zero (a tool window shorter than the tree's top) leaves
  // the control empty rather than inverted.
  int32_t w = std::max(0, px(width_, true));
  int32_t h = std::max(0, px(height_, false));
  win32::MoveWindow(window_, px(left_, true), px(top_, false), w, h, 1);
  win32::MoveWindow(client_, 0, 0, w, h, 1);
  // Not a no-op: ScrollTo clamps again for the new height. With 13 rows and top 7, growing from 6
  // to 10 rows a page moves the top to 3.
  layout_.ScrollTo(layout_.top());
}

void TreeView::SetExpanded(Node& node, bool expanded) {
  if (node.expanded_ == expanded) return;
  node.expanded_ = expanded;
  if (!expanded && selected_) {
    // A selection inside the collapsed part moves up to the node.
    for (Node* p = selected_->parent_; p; p = p->parent_)
      if (p == &node) {
        selected_ = node.shared_from_this();
        break;
      }
  }
  Changed();
  // Keeps the node alive through the event, whose handler may remove it.
  NodeRef ref = node.shared_from_this();
  (expanded ? Expand : Collapse).Raise(ref);
}

void TreeView::EnsureVisible(Node& node) {
  NodeRef ref = node.shared_from_this();
  std::vector<NodeRef> ancestors;
  // Collected innermost first before any handler runs, then walked backwards: for Form2, P1
  // expands before Forms.
  for (Node* p = node.parent_; p; p = p->parent_) ancestors.push_back(Ref(p));
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    // Each Expand handler may change the tree; a node it removed is left alone.
    if ((*it)->IsLive() && !(*it)->expanded_) SetExpanded(**it, true);
    // With the target gone there is nothing to scroll to; ancestors already expanded stay so.
    if (!ref->IsLive()) return;
  }
  layout_.RequestVisible(ref);
  Changed();
}

// Needs the node still linked: the parent links tell what lies inside the subtree, and the sibling
// links give the next selection, which is null when the only root goes.
void TreeView::Removing(Node& top) {
  auto inside = [&top](const Node* n) {
    for (; n; n = n->parent_)
      if (n == &top) return true;
    return false;
  };
  if (editing_ && inside(editing_.get())) editing_.reset();
  if (press_.node && inside(press_.node.get())) press_.node.reset();
  if (selected_ && inside(selected_.get())) {
    // As the common control does: the next sibling, else the previous, else the parent.
    Node* next = top.next_ ? top.next_ : top.prev_ ? top.prev_ : top.parent_;
    selected_ = Ref(next);
  }
}

void TreeView::Clearing() {
  selected_.reset();
  editing_.reset();
  press_ = Press{};
}

gdi::RECT TreeView::LabelRect(const Node& node) {
  int32_t row = layout_.RowOf(node);
  if (row < 0) return {};
  return layout_.Of(node, row).label;
}

void TreeView::StartLabelEdit() {
  if (!visible_ || !selected_ || IsEditing()) return;
  // Held here because the handler may change the selection or remove the node; the edit is for the
  // node selected at the start.
  NodeRef node = selected_;
  int16_t cancel = 0;
  BeforeLabelEdit.Raise(cancel);
  if (cancel != 0 || !node->IsLive()) return;
  editing_ = node;
  edit_.SetText(node->text_);
  edit_.SelectAll();
  edit_selecting_ = false;
  Redraw();
}

void TreeView::EndLabelEdit(bool accept) {
  if (!editing_) return;
  // Cleared before the event, so a handler that ends the edit again returns at the check above.
  // During the event the node still has its old text.
  NodeRef node = std::move(editing_);
  editing_.reset();
  Redraw();
  if (!accept) return;
  int16_t cancel = 0;
  std::u16string new_string = edit_.Text();
  AfterLabelEdit.Raise(cancel, new_string);
  // A handler that rebuilt the tree has removed the node; its successor
  // already shows whatever the handler decided.
  if (cancel == 0 && node->IsLive()) node->Text(new_string);
}

}  // namespace comctl
