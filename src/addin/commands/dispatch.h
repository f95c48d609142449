// The tool window's one command dispatcher: the handler of the popup
// menu's Click, for the tree's context menus and the window's background
// menu alike. A command reads the chosen item's key and item data (the
// Index of the node it acts on) and is carried out through the IDE's
// object model, the IDE's own menu commands or the add-in's routines.
//
// A lookup that finds nothing (the menu bar or a command of it, the node,
// the project or the component) ends the command quietly where it failed;
// what was done stays done. When the IDE refuses a change the person asked
// for (saving, setting the start-up project, removing a component), its
// error's description is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "addin/explorer/project_tree.h"
#include "addin/toolwindow/doc_state.h"
#include "platform/com/event.h"
#include "platform/comctl/node.h"
#include "platform/forms/form.h"
#include "platform/vbide/command_bars.h"

namespace commands {

// What the commands need of the tree's navigation.
class Navigator {
 public:
  virtual ~Navigator() = default;
  // Sets the view buttons for the node and, with showCode, opens its
  // component's code (at its source line, for a code line).
  virtual void ActivateNode(const std::shared_ptr<comctl::Node>& node, bool showCode) = 0;
  // The designer of the component the node lies under.
  virtual void ViewObject(const std::shared_ptr<comctl::Node>& node) = 0;
};

inline constexpr std::u16string_view kMustBeSaved = u"Must Be Saved First.";
inline constexpr std::u16string_view kNoSuchItem = u"No such item: ";

class CommandDispatch {
 public:
  CommandDispatch(explorer::ProjectTree& tree, Navigator& navigator);

  void c_menu_Click(int32_t ItemNumber);

  // Ours: a dialog the commands show (About, the display options), raised
  // once it is loaded and before it is shown modally.
  com::Event<forms::Form&> DialogLoaded;

 private:
  void Run(const std::u16string& key, const std::u16string& stored_key, int32_t data,
           const std::shared_ptr<vbide::CommandBar>& menuBar);
  void SetStartup(int32_t data);
  void Remove(int32_t data);
  std::shared_ptr<comctl::Node> NodeAt(int32_t index);
  std::shared_ptr<comctl::Node> NodeOf(const std::u16string& key);

  explorer::ProjectTree& tree_;
  toolwindow::DocState& doc_;
  Navigator& navigator_;
};

}  // namespace commands
