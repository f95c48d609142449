// The tree's context menus: a right-click builds, in the tool window's one
// popup menu, the menu of the node under the pointer (a project, a folder,
// a component or a line of its code) and shows it there. Every menu ends
// with the "&Add" sub-menu, whose items mirror the IDE's own add commands
// as they are enabled at that moment and are left out when the IDE has no
// such command. The chosen item reaches CommandDispatch through the menu's
// Click, before the menu is shown to its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "addin/toolwindow/doc_state.h"

namespace commands {

// The "&Add" sub-menu's items: caption, command key, and the IDE's command
// of the "Project" menu it mirrors (empty: always enabled, the add-in's own).
struct AddItemSpec {
  std::u16string_view caption;
  std::u16string_view key;
  std::u16string_view host_command;
};
inline constexpr AddItemSpec kAddItems[] = {
    {u"&Form", u"AddForm", u"Add Form"},
    {u"MD&I Form", u"AddMDIForm", u"Add MDI Form"},
    {u"&Module", u"AddModule", u"Add Module"},
    {u"&Class Module", u"AddClass", u"Add Class Module"},
    {u"&User Control", u"AddUserControl", u"Add User Control"},
    {u"&Property Page", u"AddPropertyPage", u"Add Property Page"},
    {u"User &Document", u"AddUserDocument", u"Add User Document"},
    {u"&New Folder", u"AddFolder", u""},
};
inline constexpr std::u16string_view kAddParentKey = u"ProjectAdd";
inline constexpr std::u16string_view kGotoPrefix = u"Goto:";

class ContextMenus {
 public:
  explicit ContextMenus(toolwindow::DocState& doc) : doc_(doc) {}

  // The tree's MouseUp (positions in twips, relative to the tree): the
  // right button opens the menu, while the IDE has a project open.
  void treMain_MouseUp(int16_t Button, int16_t Shift, float x, float y);

 private:
  // Each clears the menu and fills it for the key; a failing lookup of the
  // node throws and no menu is shown.
  void BuildProjectMenu(const std::u16string& key);
  void BuildGroupMenu(const std::u16string& key);
  void BuildComponentMenu(const std::u16string& key);
  void BuildLineMenu(const std::u16string& key);
  // The "&Add" sub-menu's items; "&New Folder" acts on the node of
  // `folder_node_index`.
  void AddAddItems(int32_t folder_node_index);
  int32_t NodeIndex(const std::u16string& key);

  toolwindow::DocState& doc_;
};

}  // namespace commands
