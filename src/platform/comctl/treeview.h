// The tree-view control: a window of the Win32 layer holding a node
// collection, painting itself into a device context and raising the events
// a VB program handles. `hWnd` is the control's own window; the tree's
// client window inside it takes the input and sends `hWnd` its WM_NOTIFY
// custom-draw notifications, so a program that subclasses `hWnd` sees them.
//
// Every event may change the tree while it runs; the control re-reads its
// state after each one and never holds a node across a raise without a
// shared reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/event.h"
#include "platform/com/object.h"
#include "platform/comctl/data_object.h"
#include "platform/comctl/image_list.h"
#include "platform/comctl/layout.h"
#include "platform/comctl/node.h"
#include "platform/comctl/nodes.h"
#include "platform/gdi/wintypes.h"
#include "platform/session/session.h"
#include "platform/win32/line_edit.h"
#include "platform/win32/scroll_bar.h"
#include "platform/win32/types.h"

namespace comctl {

class TreeView : public com::Object {
 public:
  using NodeRef = std::shared_ptr<Node>;
  using DataRef = std::shared_ptr<DataObject>;

  // A child window of `parent` at (x, y) with the size given, in pixels.
  TreeView(win32::HWND parent, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id = 1);
  ~TreeView() override;
  TreeView(const TreeView&) = delete;
  TreeView& operator=(const TreeView&) = delete;
  std::u16string_view TypeName() const override { return u"TreeView"; }

  const std::shared_ptr<comctl::Nodes>& Nodes() const { return nodes_; }
  NodeRef SelectedItem() const { return selected_; }
  // Selecting from code raises no NodeClick; null clears the selection.
  void SelectedItem(const NodeRef& node);
  // The node whose icon or label is at (x, y), in twips from the
  // control's top left; nothing right of a label, in the indentation or
  // below the last row.
  NodeRef HitTest(float x, float y);
  bool Sorted() const { return sorted_; }
  void Sorted(bool sorted);  // True sorts the top level by text
  bool Visible() const { return visible_; }
  void Visible(bool visible);
  const std::u16string& ToolTipText() const { return tool_tip_text_; }
  void ToolTipText(std::u16string text) { tool_tip_text_ = std::move(text); }
  const std::shared_ptr<comctl::ImageList>& ImageList() const { return image_list_; }
  void ImageList(std::shared_ptr<comctl::ImageList> list);
  win32::HWND hWnd() const { return window_; }
  // Position and size in twips, in the parent's client area.
  float Left() const;
  void Left(float twips);
  float Top() const;
  void Top(float twips);
  float Width() const;
  void Width(float twips);
  float Height() const;
  void Height(float twips);
  int16_t LabelEdit() const { return label_edit_; }
  void LabelEdit(int16_t mode) { label_edit_ = mode; }
  // Opens the label of the selected node for editing (BeforeLabelEdit may
  // refuse).
  void StartLabelEdit();

  com::Event<int16_t&> BeforeLabelEdit;                  // Cancel
  com::Event<int16_t&, std::u16string&> AfterLabelEdit;  // Cancel, NewString
  com::Event<const NodeRef&> Collapse;
  com::Event<const NodeRef&> Expand;
  com::Event<const NodeRef&> NodeClick;
  com::Event<> Click;
  com::Event<> DblClick;
  com::Event<int16_t, int16_t, float, float> MouseDown;  // Button, Shift, x, y (twips)
  com::Event<int16_t, int16_t, float, float> MouseMove;
  com::Event<int16_t, int16_t, float, float> MouseUp;
  com::Event<const DataRef&, int32_t&> OLEStartDrag;  // Data, AllowedEffects
  // Data, Effect, Button, Shift, x, y, State
  com::Event<const DataRef&, int32_t&, int16_t, int16_t, float, float, int16_t> OLEDragOver;
  com::Event<const DataRef&, int32_t&, int16_t, int16_t, float, float> OLEDragDrop;

  // Ours, beyond the control's interface.

  // Paints the client area into `dc` (logical 0, 0 at the client's top
  // left), with the custom-draw notifications.
  void Paint(gdi::HDC dc);  // what WM_PAINT draws, into any device context
  // The expanded rows as text: two spaces per level, "+" / "-" for a
  // collapsed / expanded node with children, the text, and " [selected]",
  // " [bold]" marks; rows scrolled out of view above or below the client
  // area are prefixed with "~".
  std::string RowsText();
  // The client window, which takes mouse and keyboard messages.
  win32::HWND ClientWindow() const { return client_; }
  int32_t TopRow() { return layout_.top(); }
  void ScrollTo(int32_t row) { layout_.ScrollTo(row); }
  // The pixels of a node's label in the client area; empty when the node
  // is not in an expanded row.
  gdi::RECT LabelRect(const Node& node);
  // Whether a label is being edited, and its text so far.
  bool IsEditing() const { return editing_ != nullptr; }
  const std::u16string& EditText() const { return edit_.Text(); }
  // Ends the edit: accepted (AfterLabelEdit decides) or abandoned.
  void EndLabelEdit(bool accept);
  // A drop from outside the control (the desktop shell): one drag-over at
  // (x, y) in pixels, then the drop when the effect allows it. Returns the
  // effect.
  int32_t DropFromOutside(const DataRef& data, int32_t allowed, int32_t x, int32_t y, int16_t shift = 0);

 private:
  friend class Node;
  friend class comctl::Nodes;
  friend class Layout;

  // Called by the collection and the nodes.
  void Changed() {
    layout_.Invalidate();
    Redraw();
  }
  // Asks for a WM_PAINT of the whole client area.
  void Redraw();
  // The edited label's box, as drawn, and the character boundary in it
  // nearest to `x` (client pixels), or with `under` the start of the
  // character under it.
  gdi::RECT EditBox(gdi::HDC dc);
  void DrawEditMarks(gdi::HDC dc, const gdi::RECT& text_rect);
  bool InEditBox(int32_t x, int32_t y);
  template <class Measure>
  auto WithEditFont(Measure measure);
  int32_t EditBoundaryNear(int32_t x, bool under = false);
  void Removing(Node& top);
  void Clearing();
  void SetExpanded(Node& node, bool expanded);
  void EnsureVisible(Node& node);

  win32::LRESULT ClientProc(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam);
  void OnButtonDown(int16_t button, int16_t shift, int32_t x, int32_t y);
  void OnButtonUp(int16_t button, int16_t shift, int32_t x, int32_t y);
  void OnDoubleClick(int16_t shift, int32_t x, int32_t y);
  void OnMouseMove(int16_t button, int16_t shift, int32_t x, int32_t y);
  void OnKeyDown(int32_t vk);
  void OnChar(char16_t c);
  void OnScroll(int32_t code, int32_t position);
  // The scroll bar at the client's right, placed and set from the rows;
  // false (and no bar) while every row fits.
  bool UpdateBar();
  void SelectByPerson(const NodeRef& node);
  int32_t DragOver(const DataRef& data, int32_t allowed, int16_t button, int16_t shift, int32_t x, int32_t y,
                   int16_t state);
  int32_t Drop(const DataRef& data, int32_t effect, int16_t button, int16_t shift, int32_t x, int32_t y);
  void Place();  // moves the windows to the position in twips

  session::Ref session_;  // the session the windows and fonts belong to
  std::shared_ptr<comctl::Nodes> nodes_;
  Layout layout_;
  win32::HWND window_{};
  win32::HWND client_{};
  int32_t id_ = 1;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // twips
  NodeRef selected_;
  bool sorted_ = false;
  bool visible_ = true;
  std::u16string tool_tip_text_;
  std::shared_ptr<comctl::ImageList> image_list_;
  int16_t label_edit_ = 0;
  NodeRef editing_;
  // The label being edited, as an edit box keeps it (it opens with the
  // whole label selected), and whether the left button, pressed inside
  // it, is selecting.
  win32::LineEdit edit_;
  bool edit_selecting_ = false;

  // The press in progress.
  struct Press {
    int16_t button = 0;
    int32_t x = 0;
    int32_t y = 0;
    NodeRef node;          // pressed on this node's icon or label
    bool on_button = false;
    bool double_click = false;
    bool drag_refused = false;
    bool was_selected = false;  // a second click on the selected label edits it
  };
  Press press_;
  win32::VerticalScrollBar bar_;
  DataRef drag_data_;  // a drag started from a node is under way
  int32_t drag_allowed_ = 0;
  int32_t drag_effect_ = 0;
};

}  // namespace comctl
