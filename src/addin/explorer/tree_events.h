// The handlers of the tree's navigation, label-editing and drag-and-drop
// events and of the two view buttons, connected to the tool window's
// controls for as long as this object lives.
#pragma once

#include "addin/explorer/drag_drop.h"
#include "addin/explorer/navigation.h"
#include "addin/explorer/rename.h"
#include "platform/com/event.h"

namespace explorer {

class ProjectTree;

class TreeEvents {
 public:
  // Connects to the tree and buttons of the tree's state record, which
  // must outlive this object.
  explicit TreeEvents(ProjectTree& tree);
  ~TreeEvents();
  TreeEvents(const TreeEvents&) = delete;
  TreeEvents& operator=(const TreeEvents&) = delete;

  Navigation& navigation() { return navigation_; }
  Rename& rename() { return rename_; }
  DragDrop& drag_drop() { return drag_drop_; }

 private:
  toolwindow::DocState& doc_;
  Navigation navigation_;
  Rename rename_;
  DragDrop drag_drop_;
  // Last, so the handlers go before what they call.
  com::Connections tree_connections_;
  com::Connections button_connections_;
};

}  // namespace explorer
