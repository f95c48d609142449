/*
 * Turns tree events into actions in the IDE and keeps the code under component nodes loaded on
 * demand. Clicks, double clicks and View Code meet in ActivateNode, which climbs from the node to
 * its component, sets the two buttons and may open code and move the cursor. Expanding a component
 * empties its node, finds the component and hands its text to the loader; collapsing swaps the
 * node for a fresh one with a placeholder. Nodes can be removed along the way, so the code works
 * from copied keys and checks IsLive again after calls that may change the tree.
 */
#include "addin/explorer/navigation.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "addin/explorer/host_lookup.h"
#include "addin/explorer/project_tree.h"
#include "addin/keys/node_key.h"
#include "addin/toolwindow/code_tree_loader.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"

namespace explorer {
namespace {

using comctl::Node;
using keys::NodeKind;

// Everything StartLoad is given: the whole module.
constexpr int32_t kAllLines = 9999999;

bool IsProjectOrFolder(NodeKind kind) { return kind == NodeKind::kProject || kind == NodeKind::kFolder; }

// A key that cannot be read counts as kUnknown, so callers need not guard against errors.
NodeKind KindOfNode(const Node& node) {
  NodeKind kind = NodeKind::kUnknown;
  com::IgnoreErrors([&] { kind = keys::KindOf(node.Key()); });
  return kind;
}

// The component node a node lies under (the node itself for a component):
// the node whose parent is a folder. Null above the components, or when
// the walk reaches a node without a parent first.
std::shared_ptr<Node> ComponentNodeOf(const std::shared_ptr<Node>& node) {
  std::shared_ptr<Node> result;
  com::IgnoreErrors([&] {
    for (std::shared_ptr<Node> at = node; at;) {
      std::shared_ptr<Node> parent = at->Parent();
      // Leaves only the lambda; the result is still null.
      if (!parent) return;
      NodeKind kind = KindOfNode(*parent);
      if (kind == NodeKind::kFolder) {
        result = at;
        return;
      }
      // Reached when the walk starts at a folder, which has no component above it.
      if (kind == NodeKind::kProject) return;
      at = parent;
    }
  });
  return result;
}

// The defaults are the rule for a user folder: both buttons on, and no designer until the
// component's type shows one.
struct ButtonRule {
  bool form = true;
  bool code = true;
  bool designer = false;
};

// The view buttons for a component in this folder. A user folder says
// nothing about the component's kind; it has a designer by its type.
ButtonRule RuleFor(std::u16string_view folder, vbide::VBComponent* component) {
  // Folder names are matched without regard to case, as SetComponentFolder also treats them. The
  // names are those TypeGroupName returns.
  std::u16string name = com::LCase(folder);
  if (name == u"unknown" || name == u"related documents") return {false, false, false};
  if (name == u"class modules" || name == u"modules") return {false, true, false};
  if (name == u"forms" || name == u"user documents" || name == u"property pages" || name == u"user controls" ||
      name == u"designers")
    return {true, true, true};
  if (name == u"resource files") return {true, true, false};
  ButtonRule rule;
  if (component) com::IgnoreErrors([&] { rule.designer = vbide::HasDesigner(component->Type()); });
  return rule;
}

// Null without an IDE, for a key that is not a component's, or when the IDE has no such component.
std::shared_ptr<vbide::VBComponent> HostComponent(toolwindow::DocState& doc, const Node& component_node) {
  if (!doc.VBInstance) return nullptr;
  keys::NodeKey key = keys::ReadNodeKey(component_node.Key());
  if (key.kind != NodeKind::kComponent) return nullptr;
  auto component = FindComponent(*doc.VBInstance, key.project, key.component);
  // A lookup by name that found another component (a related document's
  // shown name) is no answer.
  if (component && ComponentDisplayName(*component) != key.component) return nullptr;
  return component;
}

}  // namespace

void ActivateNode(toolwindow::DocState& doc, const std::shared_ptr<Node>& node, bool showCode) {
  if (!node || !node->IsLive()) return;
  if (IsProjectOrFolder(KindOfNode(*node))) {
    // A project or folder has no code or designer of its own, so both buttons go off.
    doc.cmdCode.Enabled(false);
    doc.cmdForm.Enabled(false);
    return;
  }
  std::optional<int32_t> line = keys::SourceLine(node->Key());
  std::shared_ptr<Node> component_node = ComponentNodeOf(node);
  if (!component_node) {
    doc.cmdCode.Enabled(false);
    doc.cmdForm.Enabled(false);
    return;
  }
  std::u16string folder;
  // A component key such as "modA~App~" does not hold the folder; the parent's key, such as
  // "Type~Modules~App", does.
  com::IgnoreErrors([&] { folder = keys::ReadNodeKey(component_node->Parent()->Key()).folder; });
  std::shared_ptr<vbide::VBComponent> component = HostComponent(doc, *component_node);
  ButtonRule rule = RuleFor(folder, component.get());
  doc.cmdCode.Enabled(rule.code);
  doc.cmdForm.Enabled(rule.form);
  // The buttons are already set from the folder, so a component the IDE cannot find still gets
  // them, but nothing is opened.
  if (!component) return;

  if (showCode) {
    com::IgnoreErrors([&] {
      // Activate brings up the designer of a component that has one, so its code pane has to be
      // shown explicitly. For the others Activate opens the code.
      if (rule.designer) {
        component->CodeModule()->CodePane()->Show();
      } else {
        component->Activate();
      }
    });
  }
  // The largest value is no place to go to, and adding 1 to it below would overflow.
  if (!line || *line == std::numeric_limits<int32_t>::max()) return;
  com::IgnoreErrors([&] {
    // The very module, not one of the same name in another project.
    std::shared_ptr<vbide::CodePane> pane = doc.VBInstance->ActiveCodePane();
    std::shared_ptr<vbide::CodeModule> module = component->CodeModule();
    if (!pane || !module || pane->CodeModule() != module) return;
    pane->SetSelection(*line + 1, 1, *line + 1, 1);
  });
}

void ViewObject(toolwindow::DocState& doc, const std::shared_ptr<Node>& node) {
  if (!node || !node->IsLive()) return;
  std::shared_ptr<Node> component_node = ComponentNodeOf(node);
  if (!component_node) return;
  if (auto component = HostComponent(doc, *component_node)) com::IgnoreErrors([&] { component->Activate(); });
}

// Keeps references only, so the tree and its state must outlive this object.
Navigation::Navigation(ProjectTree& tree) : tree_(tree), doc_(tree.doc()) {}

void Navigation::treMain_NodeClick(const std::shared_ptr<Node>& node) { ActivateNode(doc_, node, false); }

void Navigation::cmdCode_Click() {
  // With nothing selected ActivateNode gets a null node and returns.
  if (doc_.treMain) ActivateNode(doc_, doc_.treMain->SelectedItem(), true);
}

void Navigation::cmdForm_Click() {
  if (doc_.treMain) ViewObject(doc_, doc_.treMain->SelectedItem());
}

void Navigation::treMain_MouseUp(int16_t, int16_t, float x, float y) {
  doc_.last_x = x;
  doc_.last_y = y;
}

// A Click carries no position of its own, so it takes the one from the last mouse-up and arms the
// double click.
void Navigation::treMain_Click() {
  doc_.click_x = doc_.last_x;
  doc_.click_y = doc_.last_y;
  doc_.click_pending = true;
}

void Navigation::treMain_DblClick() {
  if (!doc_.click_pending || !doc_.treMain) return;
  // Each Click allows one double click; another one without a new Click does nothing.
  doc_.click_pending = false;
  std::shared_ptr<Node> node;
  com::IgnoreErrors([&] { node = doc_.treMain->HitTest(doc_.click_x, doc_.click_y); });
  if (!node) return;
  // The code is opened before the project is made active, and the node is checked again afterwards
  // because this call goes through the IDE.
  ActivateNode(doc_, node, true);
  if (!doc_.VBInstance || !node->IsLive()) return;
  com::IgnoreErrors([&] {
    // The top node of each branch is the project, and its text is the name compared with the
    // IDE's.
    std::u16string project_name = node->Root()->Text();
    auto active = doc_.VBInstance->ActiveVBProject();
    if (active && active->Name() == project_name) return;
    auto projects = doc_.VBInstance->VBProjects();
    int32_t count = projects->Count();
    // The collection counts from 1; the first project of that name is taken.
    for (int32_t i = 1; i <= count; ++i) {
      auto project = projects->Item(i);
      if (project && project->Name() == project_name) {
        doc_.VBInstance->ActiveVBProject(project);
        return;
      }
    }
  });
}

void Navigation::treMain_MouseMove(int16_t, int16_t, float x, float y) {
  if (!doc_.treMain) return;
  // Stays empty over blank space and over nodes without a string tag, which clears the tip of the
  // node hovered before.
  std::u16string tip;
  com::IgnoreErrors([&] {
    std::shared_ptr<Node> node = doc_.treMain->HitTest(x, y);
    if (node && node->Tag().IsString()) tip = node->Tag().String();
  });
  doc_.treMain->ToolTipText(std::move(tip));
}

void Navigation::treMain_Expand(const std::shared_ptr<Node>& node) {
  if (!node || !node->IsLive() || !doc_.treMain) return;
  // Only a component loads code; the node StartLoad is filling is left
  // alone when the control expands it on the way to an error line.
  if (KindOfNode(*node) != NodeKind::kComponent || node->Key() == doc_.loading_key) return;
  // Copied, because the key is still needed for the cache and the loader after the tree has
  // changed.
  std::u16string key = node->Key();
  // Takes out the placeholder or code from an earlier load, so nothing shows twice. Child is asked
  // anew each time, as every removal makes another node the first.
  com::IgnoreErrors([&] {
    while (std::shared_ptr<Node> child = node->Child()) doc_.treMain->Nodes()->Remove(child);
  });
  keys::NodeKey read = keys::ReadNodeKey(key);
  std::shared_ptr<vbide::VBComponent> component = tree_.CachedComponent(key);
  bool activated = false;
  if (doc_.VBInstance) {
    // Also true when the project was active already, since the early return is no error.
    activated = com::IgnoreErrors([&] {
      auto active = doc_.VBInstance->ActiveVBProject();
      if (active && active->Name() == read.project) return;
      auto project = doc_.VBInstance->VBProjects()->Item(read.project);
      doc_.VBInstance->ActiveVBProject(project);
    });
  }
  // The cached component is trusted only while its project is active. Otherwise the IDE is asked
  // by name, with the same check of the shown name as in HostComponent, and a match replaces the
  // cached one.
  if ((!component || !activated) && doc_.VBInstance) {
    component = FindComponent(*doc_.VBInstance, read.project, read.component);
    if (component && ComponentDisplayName(*component) != read.component) component.reset();
    if (component) doc_.d_components[key] = component;
  }
  // Switching projects may have changed the tree under this node.
  if (!node->IsLive()) return;
  doc_.nodeRoot = node;
  // Lives to the end of the method, the early return included, so it has to be declared before the
  // load starts.
  toolwindow::HiddenTree hidden(doc_.treMain.get());
  std::shared_ptr<vbide::CodeModule> module;
  if (component) com::IgnoreErrors([&] { module = component->CodeModule(); });
  std::u16string code;
  // On failure the node stays without children. CollapseFolder looks for such nodes and gives them
  // a placeholder again.
  if (!module || !com::IgnoreErrors([&] { code = module->Lines(1, kAllLines); })) return;
  toolwindow::CodeTreeLoader(doc_).StartLoad(key, code);
}

void Navigation::treMain_Collapse(const std::shared_ptr<Node>& node) {
  if (!node || !node->IsLive()) return;
  std::shared_ptr<Node> parent;
  com::IgnoreErrors([&] { parent = node->Parent(); });
  // A project node has no parent, and collapsing it changes nothing below it.
  if (!parent) return;
  if (KindOfNode(*node) == NodeKind::kFolder) {
    CollapseFolder(node);
  } else if (KindOfNode(*parent) == NodeKind::kFolder) {
    CollapseComponent(node);
  }
}

// Collapses the expanded components one by one and rebuilds the childless ones, so that each of
// them can be expanded and loaded again.
void Navigation::CollapseFolder(const std::shared_ptr<Node>& folder) {
  std::u16string folder_name = keys::ReadNodeKey(folder->Key()).folder;
  std::vector<std::u16string> empty;
  // Collapsing a child replaces it, so the walk goes on from the key of
  // the sibling taken before.
  std::shared_ptr<Node> child;
  com::IgnoreErrors([&] { child = folder->Child(); });
  while (child) {
    std::u16string next_key;
    com::IgnoreErrors([&] {
      // Read before the child is collapsed, because afterwards the old node can no longer lead to
      // its sibling.
      if (auto next = child->Next()) next_key = next->Key();
      if (child->Expanded()) {
        child->Expanded(false);
      } else if (child->Children() == 0) {
        // Only noted here; rebuilding at once would alter the row of siblings being walked.
        empty.push_back(child->Key());
      }
    });
    child = next_key.empty() ? nullptr : tree_.Find(next_key);
  }
  for (const std::u16string& key : empty) {
    keys::NodeKey read = keys::ReadNodeKey(key);
    if (read.kind != NodeKind::kComponent) continue;
    tree_.RemoveComponentNode(read.component, read.project);
    tree_.AddComponentNode(read.component, folder_name, read.project);
  }
}

// Replaces the node instead of removing its code lines one at a time. Everything needed to rebuild
// it is read first, since the removed node can no longer be asked, and any failure in that step
// ends the method.
void Navigation::CollapseComponent(const std::shared_ptr<Node>& node) {
  comctl::Nodes* nodes = doc_.treMain ? doc_.treMain->Nodes().get() : nullptr;
  if (!nodes) return;
  std::u16string key, text, previous_key, next_key, folder_key;
  bool was_selected = false;
  if (!com::IgnoreErrors([&] {
        key = node->Key();
        text = node->Text();
        if (auto previous = node->Previous()) previous_key = previous->Key();
        if (auto next = node->Next()) next_key = next->Key();
        folder_key = node->Parent()->Key();
        // Asked before the removal, which takes the selection away from this node.
        was_selected = doc_.treMain->SelectedItem() == node;
        nodes->Remove(node);
      }))
    return;
  // Drops the reference to the last loaded component if it was the node just removed.
  if (doc_.nodeRoot && !doc_.nodeRoot->IsLive()) doc_.nodeRoot.reset();
  com::IgnoreErrors([&] {
    std::shared_ptr<Node> fresh = tree_.Find(key);
    if (!fresh) {
      std::shared_ptr<Node> previous = previous_key.empty() ? nullptr : tree_.Find(previous_key);
      std::shared_ptr<Node> next = next_key.empty() ? nullptr : tree_.Find(next_key);
      using toolwindow::kImageComponent;
      // Keeps the old place among the siblings. With modA and modB in a folder, modA has no
      // previous sibling and goes in before modB, while modB goes in after modA; an only child is
      // added under its folder.
      if (previous) {
        fresh = nodes->Add(previous, comctl::tvwNext, key, text, kImageComponent, kImageComponent);
      } else if (next) {
        fresh = nodes->Add(next, comctl::tvwPrevious, key, text, kImageComponent, kImageComponent);
      } else if (auto folder = tree_.Find(folder_key)) {
        fresh = nodes->Add(folder, comctl::tvwChild, key, text, kImageComponent, kImageComponent);
      }
    }
    if (!fresh) return;
    // A node without children cannot be expanded, so the placeholder is what lets the next
    // expansion load the code.
    std::u16string placeholder = keys::PlaceholderKey(key);
    if (!tree_.Find(placeholder)) nodes->Add(fresh, comctl::tvwChild, placeholder, std::u16string(toolwindow::kPlaceholderText));
    // The selection stays on the component rather than moving to a sibling.
    if (was_selected) doc_.treMain->SelectedItem(fresh);
  });
}

}  // namespace explorer
