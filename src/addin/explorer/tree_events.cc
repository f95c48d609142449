#include "addin/explorer/tree_events.h"

#include "addin/explorer/project_tree.h"

namespace explorer {

TreeEvents::TreeEvents(ProjectTree& tree)
    : doc_(tree.doc()), navigation_(tree), rename_(tree), drag_drop_(tree) {
  if (!doc_.treMain) return;
  comctl::TreeView& t = *doc_.treMain;
  using NodeRef = comctl::TreeView::NodeRef;
  using DataRef = comctl::TreeView::DataRef;
  Navigation& n = navigation_;
  // In the order the slots are read back when disconnecting.
  ids_ = {
      t.Expand.Connect([&n](const NodeRef& node) { n.treMain_Expand(node); }),
      t.Collapse.Connect([&n](const NodeRef& node) { n.treMain_Collapse(node); }),
      t.NodeClick.Connect([&n](const NodeRef& node) { n.treMain_NodeClick(node); }),
      t.Click.Connect([&n] { n.treMain_Click(); }),
      t.DblClick.Connect([&n] { n.treMain_DblClick(); }),
      t.MouseMove.Connect([&n](int16_t b, int16_t s, float x, float y) { n.treMain_MouseMove(b, s, x, y); }),
      t.MouseUp.Connect([&n](int16_t b, int16_t s, float x, float y) { n.treMain_MouseUp(b, s, x, y); }),
      t.BeforeLabelEdit.Connect([this](int16_t& cancel) { rename_.treMain_BeforeLabelEdit(cancel); }),
      t.AfterLabelEdit.Connect(
          [this](int16_t& cancel, std::u16string& text) { rename_.treMain_AfterLabelEdit(cancel, text); }),
      t.MouseDown.Connect(
          [this](int16_t b, int16_t s, float x, float y) { drag_drop_.treMain_MouseDown(b, s, x, y); }),
      t.OLEStartDrag.Connect(
          [this](const DataRef& data, int32_t& allowed) { drag_drop_.treMain_OLEStartDrag(data, allowed); }),
      t.OLEDragOver.Connect([this](const DataRef& data, int32_t& effect, int16_t b, int16_t s, float x, float y,
                                   int16_t state) { drag_drop_.treMain_OLEDragOver(data, effect, b, s, x, y, state); }),
      t.OLEDragDrop.Connect([this](const DataRef& data, int32_t& effect, int16_t b, int16_t s, float x, float y) {
        drag_drop_.treMain_OLEDragDrop(data, effect, b, s, x, y);
      }),
      doc_.cmdCode.Click.Connect([&n] { n.cmdCode_Click(); }),
      doc_.cmdForm.Click.Connect([&n] { n.cmdForm_Click(); }),
  };
}

TreeEvents::~TreeEvents() {
  if (ids_.empty()) return;
  doc_.cmdCode.Click.Disconnect(ids_[13]);
  doc_.cmdForm.Click.Disconnect(ids_[14]);
  if (!doc_.treMain) return;  // the tree went first, and its events with it
  comctl::TreeView& t = *doc_.treMain;
  t.Expand.Disconnect(ids_[0]);
  t.Collapse.Disconnect(ids_[1]);
  t.NodeClick.Disconnect(ids_[2]);
  t.Click.Disconnect(ids_[3]);
  t.DblClick.Disconnect(ids_[4]);
  t.MouseMove.Disconnect(ids_[5]);
  t.MouseUp.Disconnect(ids_[6]);
  t.BeforeLabelEdit.Disconnect(ids_[7]);
  t.AfterLabelEdit.Disconnect(ids_[8]);
  t.MouseDown.Disconnect(ids_[9]);
  t.OLEStartDrag.Disconnect(ids_[10]);
  t.OLEDragOver.Disconnect(ids_[11]);
  t.OLEDragDrop.Disconnect(ids_[12]);
}

}  // namespace explorer
