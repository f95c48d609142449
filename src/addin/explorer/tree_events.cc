/*
 * Routes the tree's events and the clicks of two buttons to three handler objects built on the
 * same ProjectTree. Navigation, label editing and dragging each take their own events. Arguments
 * such as cancel pass through by reference, so what a handler writes reaches whoever raised the
 * event. How the connections end depends on whether the tree still exists by then.
 */
#include "addin/explorer/tree_events.h"

#include "addin/explorer/project_tree.h"

namespace explorer {

TreeEvents::TreeEvents(ProjectTree& tree)
    : doc_(tree.doc()), navigation_(tree), rename_(tree), drag_drop_(tree) {
  // With no tree the buttons stay unconnected as well.
  if (!doc_.treMain) return;
  comctl::TreeView& t = *doc_.treMain;
  using NodeRef = comctl::TreeView::NodeRef;
  using DataRef = comctl::TreeView::DataRef;
  // The lambdas may capture n by reference and outlive this constructor, because n itself refers
  // to the member navigation_.
  Navigation& n = navigation_;
  tree_connections_.Add(t.Expand, [&n](const NodeRef& node) { n.treMain_Expand(node); });
  tree_connections_.Add(t.Collapse, [&n](const NodeRef& node) { n.treMain_Collapse(node); });
  tree_connections_.Add(t.NodeClick, [&n](const NodeRef& node) { n.treMain_NodeClick(node); });
  tree_connections_.Add(t.Click, [&n] { n.treMain_Click(); });
  tree_connections_.Add(t.DblClick, [&n] { n.treMain_DblClick(); });
  tree_connections_.Add(t.MouseMove, [&n](int16_t b, int16_t s, float x, float y) { n.treMain_MouseMove(b, s, x, y); });
  tree_connections_.Add(t.MouseUp, [&n](int16_t b, int16_t s, float x, float y) { n.treMain_MouseUp(b, s, x, y); });
  tree_connections_.Add(t.BeforeLabelEdit, [this](int16_t& cancel) { rename_.treMain_BeforeLabelEdit(cancel); });
  tree_connections_.Add(t.AfterLabelEdit,
                        [this](int16_t& cancel, std::u16string& text) { rename_.treMain_AfterLabelEdit(cancel, text); });
  tree_connections_.Add(t.MouseDown,
                        [this](int16_t b, int16_t s, float x, float y) { drag_drop_.treMain_MouseDown(b, s, x, y); });
  tree_connections_.Add(t.OLEStartDrag, [this](const DataRef& data, int32_t& allowed) {
    drag_drop_.treMain_OLEStartDrag(data, allowed);
  });
  tree_connections_.Add(t.OLEDragOver, [this](const DataRef& data, int32_t& effect, int16_t b, int16_t s, float x,
                                              float y, int16_t state) {
    drag_drop_.treMain_OLEDragOver(data, effect, b, s, x, y, state);
  });
  tree_connections_.Add(t.OLEDragDrop, [this](const DataRef& data, int32_t& effect, int16_t b, int16_t s, float x,
                                              float y) { drag_drop_.treMain_OLEDragDrop(data, effect, b, s, x, y); });
  // Kept apart from the tree's connections, so that the destructor can forget those without giving
  // up the buttons' connections.
  button_connections_.Add(doc_.cmdCode.Click, [&n] { n.cmdCode_Click(); });
  button_connections_.Add(doc_.cmdForm.Click, [&n] { n.cmdForm_Click(); });
}

// This body runs before the members are destroyed, so Forget comes ahead of the connections' own
// destruction. It reads doc_, which must therefore still exist.
TreeEvents::~TreeEvents() {
  if (!doc_.treMain) tree_connections_.Forget();  // the tree went first, and its events with it
}

}  // namespace explorer
