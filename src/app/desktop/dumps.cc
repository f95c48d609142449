/*
 * Writes the shell's state as text: DumpTree gives the tree view's nodes as tab-separated lines,
 * DumpIde gives the projects, active pane, tool windows, message boxes and status as one JSON
 * document. Both read the live objects and build the whole string in memory before returning it. A
 * missing tree gives an empty string, and a missing active project or pane gives null.
 */
#include "app/desktop/dumps.h"

#include <nlohmann/json.hpp>

#include "addin/engine/node_dump.h"
#include "addin/explorer/folders.h"
#include "app/desktop/code_window.h"
#include "app/desktop/shell.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/comctl/node.h"
#include "platform/comctl/nodes.h"
#include "platform/comctl/treeview.h"
#include "platform/ide/code_module.h"
#include "platform/ide/component.h"
#include "platform/ide/ide.h"
#include "platform/win32/window_api.h"

namespace desktop {
namespace {

const char* TypeName(vbide::vbext_ComponentType type) {
  switch (type) {
    case vbide::vbext_ct_StdModule: return "Module";
    case vbide::vbext_ct_ClassModule: return "Class";
    case vbide::vbext_ct_MSForm: return "MSForm";
    case vbide::vbext_ct_ResFile: return "ResFile";
    case vbide::vbext_ct_VBForm: return "Form";
    case vbide::vbext_ct_VBMDIForm: return "MDIForm";
    case vbide::vbext_ct_PropPage: return "PropertyPage";
    case vbide::vbext_ct_UserControl: return "UserControl";
    case vbide::vbext_ct_DocObject: return "UserDocument";
    case vbide::vbext_ct_RelatedDocument: return "RelatedDocument";
    case vbide::vbext_ct_ActiveXDesigner: return "Designer";
  }
  // Reached by a value outside the cases. The switch has no default, so a compiler can warn when
  // an enumerator is added without a name here.
  return "Unknown";
}

}  // namespace

std::string DumpTree(Shell& shell) {
  std::string out;
  comctl::TreeView* tree = shell.tree();
  if (tree == nullptr) return out;
  win32::RECT client{};
  win32::GetClientRect(tree->ClientWindow(), &client);
  // A lambda cannot name itself, so it receives itself as self. The loop handles siblings and only
  // children recurse, so the stack grows with the depth of the tree, not with its number of nodes.
  // Each node is written before its children.
  auto walk = [&](auto&& self, const comctl::Node* first, int depth) -> void {
    for (auto node = comctl::Ref(first); node; node = node->Next()) {
      gdi::RECT label = tree->LabelRect(*node);
      // A node counts as in view only when its whole label lies in the client area: with a client
      // height of 100, a label from 90 to 106 gives 0. A label rectangle without height gives 0
      // too.
      bool in_view = tree->Visible() && label.bottom > label.top && label.top >= client.top &&
                     label.bottom <= client.bottom;
      out += std::to_string(depth) + "\t";
      engine::AppendTsvField(out, node->Key());
      out += "\t";
      engine::AppendTsvField(out, node->Text());
      out += std::string("\t") + (node->Bold() ? "1" : "0") + "\t" + std::to_string(node->ForeColor()) + "\t" +
             (node->Expanded() ? "1" : "0") + "\t" + (in_view ? "1" : "0") + "\n";
      if (auto child = node->Child()) self(self, child.get(), depth + 1);
    }
  };
  walk(walk, tree->Nodes()->first_root(), 0);
  return out;
}

std::string DumpIde(Shell& shell, const std::vector<ShownBox>& message_boxes) {
  using nlohmann::ordered_json;
  ide::Ide& ide = shell.ide();
  // ordered_json keeps keys in the order they are added, so the order of the assignments below is
  // the order in the output.
  ordered_json doc;
  doc["version"] = 1;
  ordered_json projects = ordered_json::array();
  auto start = ide.start_project();
  for (const auto& project : ide.projects()) {
    ordered_json p;
    p["name"] = com::ToUtf8(project->Name());
    p["file"] = project->file().string();
    p["startup"] = project == start;
    p["dirty"] = project->IsDirty();
    ordered_json components = ordered_json::array();
    for (const auto& component : project->components()) {
      ordered_json c;
      c["name"] = com::ToUtf8(component->name());
      c["type"] = TypeName(component->Type());
      c["file"] = component->file().string();
      std::u16string folder;
      // A component whose property cannot be read keeps the empty folder and stays in the list.
      com::IgnoreErrors([&] { folder = component->FindProperty(std::u16string(explorer::kFolderProperty)).value_or(u""); });
      c["folder"] = com::ToUtf8(folder);
      c["dirty"] = component->IsDirty();
      components.push_back(std::move(c));
    }
    p["components"] = std::move(components);
    projects.push_back(std::move(p));
  }
  doc["projects"] = std::move(projects);
  auto active = ide.active_project();
  // Both arms are made JSON values, so a missing project comes out as null and not as a string.
  doc["active_project"] = active ? ordered_json(com::ToUtf8(active->Name())) : ordered_json(nullptr);
  if (auto pane = shell.active_pane()) {
    std::u16string name;
    // If the name cannot be read it stays empty, and the line numbers are still reported.
    com::IgnoreErrors([&] { name = pane->CodeModule()->Name(); });
    doc["active_code_pane"] = {{"component", com::ToUtf8(name)},
                               {"line", pane->selection().start_line},
                               {"top_line", shell.code_window().top_line()}};
  } else {
    doc["active_code_pane"] = nullptr;
  }
  ordered_json windows = ordered_json::array();
  for (const auto& window : ide.tool_windows()->windows())
    if (window->Visible()) windows.push_back(com::ToUtf8(window->Caption()));
  doc["tool_windows"] = std::move(windows);
  ordered_json boxes = ordered_json::array();
  for (const ShownBox& box : message_boxes)
    boxes.push_back({{"title", com::ToUtf8(box.title)}, {"text", com::ToUtf8(box.text)}});
  doc["message_boxes"] = std::move(boxes);
  doc["status"] = com::ToUtf8(shell.status());
  // Paths need not be UTF-8; what is not shows as U+FFFD.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace desktop
