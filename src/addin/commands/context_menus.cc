#include "addin/commands/context_menus.h"

#include <cmath>

#include "addin/commands/host_commands.h"
#include "addin/keys/node_key.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/forms/screen_object.h"
#include "platform/win32/window_api.h"

namespace commands {
namespace {

void Add(popupmenu::cPopupMenu& menu, std::u16string_view caption, int32_t data, std::u16string_view key,
         bool enabled = true, int32_t parent = 0) {
  menu.AddItem(caption, u"", data, parent, -1, false, enabled, key);
}
void Separator(popupmenu::cPopupMenu& menu) { Add(menu, u"-", 0, u""); }

int32_t NearestPixel(float twips, float twips_per_pixel) {
  return static_cast<int32_t>(std::nearbyint(twips / twips_per_pixel));
}

}  // namespace

int32_t ContextMenus::NodeIndex(const std::u16string& key) {
  return Require(Require(doc_.treMain->Nodes()).Item(com::Variant(key))).Index();
}

void ContextMenus::treMain_MouseUp(int16_t Button, int16_t /*Shift*/, float x, float y) {
  if (!doc_.VBInstance || !doc_.treMain || !doc_.c_menu) return;
  // A failing call up to the menu's items leaves the right-click without
  // a menu, and nothing is said.
  try {
    if (Require(doc_.VBInstance->VBProjects()).Count() < 1) return;
    if (Button != comctl::vbRightButton) return;
    popupmenu::cPopupMenu& menu = *doc_.c_menu;
    menu.Clear();

    // The node under the pointer; right of a short label the row still
    // counts, and below the last row the selected node does.
    comctl::TreeView& tree = *doc_.treMain;
    std::shared_ptr<comctl::Node> node = tree.HitTest(x, y);
    if (!node) node = tree.HitTest(tree.Width() / 2, y);
    if (!node) node = tree.HitTest(tree.Width() / 4, y);
    if (!node) node = tree.SelectedItem();
    const std::u16string key = node ? node->Key() : std::u16string();

    // "&New Folder" acts on the node clicked, or on the project whose
    // menu stands for no node.
    int32_t folder_node = 0;
    // A node of no kind the tree knows counts as no node: the menu of the
    // IDE's active project.
    switch (keys::KindOf(key)) {
      case keys::NodeKind::kUnknown: {
        const std::u16string project = keys::ProjectKey(Require(doc_.VBInstance->ActiveVBProject()).Name());
        BuildProjectMenu(project);
        folder_node = NodeIndex(project);
        break;
      }
      case keys::NodeKind::kProject: BuildProjectMenu(key); break;
      case keys::NodeKind::kFolder: BuildGroupMenu(key); break;
      case keys::NodeKind::kCodeLine: BuildLineMenu(key); break;
      // The "Code List" stand-in under a component offers its component.
      case keys::NodeKind::kCodePlaceholder: BuildComponentMenu(keys::ReadNodeKey(key).ComponentKey()); break;
      case keys::NodeKind::kComponent: BuildComponentMenu(key); break;
    }
    if (node && folder_node == 0) folder_node = node->Index();

    AddAddItems(folder_node);

    win32::POINT point{NearestPixel(x, forms::Screen().TwipsPerPixelX()),
                       NearestPixel(y, forms::Screen().TwipsPerPixelY())};
    win32::ClientToScreen(tree.hWnd(), &point);
    menu.ShowPopupAbsolute(point.x, point.y, 0, true);
  } catch (const com::Error&) {
  }
}

// Each item on its own: a missing "Project" menu or a missing command
// leaves only the items that mirror it out.
void ContextMenus::AddAddItems(int32_t folder_node_index) {
  popupmenu::cPopupMenu& menu = *doc_.c_menu;
  std::shared_ptr<vbide::CommandBarControls> project_menu;
  com::IgnoreErrors([&] { project_menu = HostMenu(*MenuBar(*doc_.VBInstance), kProjectMenu); });
  int32_t parent = 0;
  com::IgnoreErrors([&] { parent = menu.IndexForKey(com::Variant(std::u16string(kAddParentKey))); });
  for (const AddItemSpec& item : kAddItems) {
    com::IgnoreErrors([&] {
      if (item.host_command.empty()) {
        Add(menu, item.caption, folder_node_index, item.key, true, parent);
        return;
      }
      if (!project_menu) return;
      const bool enabled = HostCommand(*project_menu, item.host_command)->Enabled();
      Add(menu, item.caption, 0, item.key, enabled, parent);
    });
  }
}

void ContextMenus::BuildProjectMenu(const std::u16string& key) {
  popupmenu::cPopupMenu& menu = *doc_.c_menu;
  menu.Clear();
  const int32_t node = NodeIndex(key);
  if (key.starts_with(keys::ProjectKey(u""))) {
    Add(menu, u"Set As Start &Up", node, u"ProjectSetStartup");
    Separator(menu);
  }
  Add(menu, u"Sa&ve Project", node, u"ProjectSave");
  Separator(menu);
  Add(menu, u"&Add", 0, kAddParentKey);
  Separator(menu);
  Add(menu, u"&Hide", 0, u"Hide");
}

// A folder's key begins "Type~", so it gets the project menu without the
// start-up item.
void ContextMenus::BuildGroupMenu(const std::u16string& key) {
  doc_.c_menu->Clear();
  BuildProjectMenu(key);
}

void ContextMenus::BuildComponentMenu(const std::u16string& key) {
  popupmenu::cPopupMenu& menu = *doc_.c_menu;
  menu.Clear();
  const int32_t node = NodeIndex(key);
  // The view items follow the IDE's own, which go by the IDE's selection;
  // one the IDE lacks is left out.
  std::shared_ptr<vbide::CommandBarControls> view_menu;
  com::IgnoreErrors([&] { view_menu = HostMenu(*MenuBar(*doc_.VBInstance), kViewMenu); });
  if (view_menu) {
    com::IgnoreErrors([&] { Add(menu, u"View O&bject", node, u"Object", HostCommand(*view_menu, kViewObject)->Enabled()); });
    com::IgnoreErrors([&] { Add(menu, u"View C&ode", node, u"Code", HostCommand(*view_menu, kViewCode)->Enabled()); });
  }
  Separator(menu);
  Add(menu, u"&Add", 0, kAddParentKey);
  Separator(menu);
  Add(menu, u"&Remove " + keys::ReadNodeKey(key).component, node, u"Remove");
  Separator(menu);
  Add(menu, u"&Hide", 0, u"Hide");
}

// The component's menu, with "&Goto Line " and the line's one-based number
// between separators after the view items. A line without a source line
// (an error about the whole component) has no Goto.
void ContextMenus::BuildLineMenu(const std::u16string& key) {
  popupmenu::cPopupMenu& menu = *doc_.c_menu;
  BuildComponentMenu(keys::ReadNodeKey(key).ComponentKey());
  const std::optional<int32_t> line = keys::SourceLine(key);
  if (!line) return;
  const std::u16string goto_key = std::u16string(kGotoPrefix) + key;
  menu.InsertItem(u"&Goto Line " + com::DecimalText(int64_t{*line} + 1), com::Variant(std::u16string()), u"", 0, -1,
                  false, true, goto_key);
  menu.InsertItem(u"-", com::Variant(goto_key), u"", 0, -1, false, true, u"");
}

}  // namespace commands
