// The tree as a way around the IDE: selecting a node sets the two view
// buttons, double-clicking it (or View Code) opens the component's code and
// puts the cursor on a code line's source line, View Object shows the
// designer. Expanding a component loads its code tree on demand; collapsing
// it puts a fresh node with its placeholder in its place, so the code tree
// goes in one removal.
#pragma once

#include <cstdint>
#include <memory>

#include "addin/toolwindow/doc_state.h"
#include "platform/comctl/node.h"

namespace explorer {

class ProjectTree;

// Sets the buttons for the node and, with showCode, opens the component's
// code; on a code line the cursor goes to its source line when the IDE's
// active code pane shows that component. Never fails. The commands "code"
// and "Goto:" call it too.
void ActivateNode(toolwindow::DocState& doc, const std::shared_ptr<comctl::Node>& node, bool showCode);
// View Object on a node: the designer of the component the node lies
// under (its code, for a component without one). Nothing for nodes above
// a component. Never fails.
void ViewObject(toolwindow::DocState& doc, const std::shared_ptr<comctl::Node>& node);

class Navigation {
 public:
  explicit Navigation(ProjectTree& tree);

  void treMain_NodeClick(const std::shared_ptr<comctl::Node>& node);
  void treMain_Click();
  void treMain_DblClick();
  void treMain_Expand(const std::shared_ptr<comctl::Node>& node);
  void treMain_Collapse(const std::shared_ptr<comctl::Node>& node);
  void treMain_MouseMove(int16_t Button, int16_t Shift, float x, float y);
  // Every mouse-up: the place a following Click and DblClick use.
  void treMain_MouseUp(int16_t Button, int16_t Shift, float x, float y);
  void cmdCode_Click();
  void cmdForm_Click();

 private:
  void CollapseFolder(const std::shared_ptr<comctl::Node>& folder);
  void CollapseComponent(const std::shared_ptr<comctl::Node>& node);

  ProjectTree& tree_;
  toolwindow::DocState& doc_;
};

}  // namespace explorer
