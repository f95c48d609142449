/*
 * Handles dragging in the project tree: a component node onto another folder, or files from
 * outside onto a folder or project. Mouse-down remembers the node, the drag start puts its key
 * into the data object as text, and drag-over and drop look the node up again from that text. A
 * drop then either moves the component, updating its stored folder and the tree together, or adds
 * the files to the project through the IDE.
 */
#include "addin/explorer/drag_drop.h"

#include <algorithm>
#include <vector>

#include "addin/explorer/folders.h"
#include "addin/explorer/host_lookup.h"
#include "addin/explorer/project_tree.h"
#include "addin/keys/node_key.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/vbide/constants.h"
#include "platform/win32/dialogs.h"

namespace explorer {
namespace {

using comctl::Node;
using keys::NodeKind;

struct ExtensionRule {
  std::u16string_view extension;
  std::u16string_view source;  // the file added in its place; empty: the file itself
};
// Extensions are matched after lower-casing the path's, so entries must be lower case. Companion
// files map to the source file they belong to.
constexpr ExtensionRule kComponentExtensions[] = {
    {u".bas", u""},     {u".cls", u""},     {u".frm", u""},     {u".dob", u""},     {u".dsr", u""},
    {u".ctl", u""},     {u".pag", u""},     {u".frx", u".frm"}, {u".dox", u".dob"}, {u".vbd", u".dob"},
    {u".dsx", u".dsr"}, {u".dca", u".dsr"}, {u".ctx", u".ctl"}, {u".pgx", u".pag"},
};

// Stays kUnknown for a null node or when reading the key fails, so callers can compare kinds
// without their own checks.
NodeKind KindOfNode(const std::shared_ptr<Node>& node) {
  NodeKind kind = NodeKind::kUnknown;
  if (node) com::IgnoreErrors([&] { kind = keys::KindOf(node->Key()); });
  return kind;
}

// A node whose parent is a folder: a component node.
bool IsComponentNode(const std::shared_ptr<Node>& node) {
  bool is = false;
  if (node) com::IgnoreErrors([&] { is = node->IsLive() && KindOfNode(node->Parent()) == NodeKind::kFolder; });
  return is;
}

}  // namespace

// Form1.FRX becomes Form1.frm with the flag off, while notes.txt keeps its path and is flagged as
// a related document. A dot in a directory name does no harm: in a.b\readme the "extension" is
// .b\readme, which matches no rule.
DroppedFile MapDroppedFile(std::u16string_view path) {
  size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos) return {std::u16string(path), true};
  std::u16string extension = com::LCase(path.substr(dot));
  for (const ExtensionRule& rule : kComponentExtensions) {
    if (extension != rule.extension) continue;
    if (rule.source.empty()) return {std::u16string(path), false};
    return {std::u16string(path.substr(0, dot)) + std::u16string(rule.source), false};
  }
  return {std::u16string(path), true};
}

std::shared_ptr<Node> DragDrop::NodeAt(float x, float y) {
  std::shared_ptr<Node> node;
  toolwindow::DocState& doc = tree_.doc();
  if (doc.treMain) com::IgnoreErrors([&] { node = doc.treMain->HitTest(x, y); });
  return node;
}

// The text may come from any program, so it counts only if it is the key of a node in this tree
// and that node sits in a folder.
std::shared_ptr<Node> DragDrop::DraggedComponent(const comctl::DataObject& data) {
  std::shared_ptr<Node> node;
  com::IgnoreErrors([&] {
    // Text dragged in from elsewhere names no node, or not a component.
    if (!data.GetFormat(comctl::vbCFText)) return;
    std::u16string key = data.GetData(comctl::vbCFText).ToText();
    if (key.empty()) return;
    node = tree_.Find(key);
  });
  return IsComponentNode(node) ? node : nullptr;
}

// A press on anything but a component clears the node remembered from an earlier press.
void DragDrop::treMain_MouseDown(int16_t, int16_t, float x, float y) {
  std::shared_ptr<Node> node = NodeAt(x, y);
  drag_source_ = IsComponentNode(node) ? node : nullptr;
}

void DragDrop::treMain_OLEStartDrag(const std::shared_ptr<comctl::DataObject>& Data, int32_t& AllowedEffects) {
  // The node may have been removed from the tree between the press and the start of the drag.
  if (drag_source_ && !drag_source_->IsLive()) drag_source_.reset();
  if (!drag_source_ || !Data) {
    AllowedEffects = comctl::vbDropEffectNone;
    return;
  }
  AllowedEffects = comctl::vbDropEffectMove;
  com::IgnoreErrors([&] { Data->SetData(com::Variant(drag_source_->Key()), comctl::vbCFText); });
  // One press serves one drag; the key in the data object now stands for the node.
  drag_source_.reset();
}

void DragDrop::treMain_OLEDragOver(const std::shared_ptr<comctl::DataObject>& Data, int32_t& Effect, int16_t,
                                   int16_t, float x, float y, int16_t) {
  // Set first, so that a failed check or an error below leaves the drop refused.
  Effect = comctl::vbDropEffectNone;
  if (!Data) return;
  std::shared_ptr<Node> target = NodeAt(x, y);
  NodeKind kind = KindOfNode(target);
  com::IgnoreErrors([&] {
    if (Data->GetFormat(comctl::vbCFText)) {
      std::shared_ptr<Node> dragged = DraggedComponent(*Data);
      // The component's present folder is no target, as the move would change nothing.
      if (kind == NodeKind::kFolder && dragged && dragged->Parent() != target) Effect = comctl::vbDropEffectMove;
    } else if (Data->GetFormat(comctl::vbCFFiles)) {
      if (kind == NodeKind::kFolder || kind == NodeKind::kProject) Effect = comctl::vbDropEffectMove;
    }
  });
}

// Repeats the checks of drag-over before acting. Effect stays at none even after a successful
// drop, because the handler does the whole move itself.
void DragDrop::treMain_OLEDragDrop(const std::shared_ptr<comctl::DataObject>& Data, int32_t& Effect, int16_t,
                                   int16_t, float x, float y) {
  Effect = comctl::vbDropEffectNone;
  std::shared_ptr<Node> target = NodeAt(x, y);
  if (!target || !Data) return;
  if (Data->GetFormat(comctl::vbCFText)) {
    std::shared_ptr<Node> dragged = DraggedComponent(*Data);
    if (!dragged || KindOfNode(target) != NodeKind::kFolder) return;
    std::shared_ptr<Node> folder;
    com::IgnoreErrors([&] { folder = dragged->Parent(); });
    if (folder == target) return;
    MoveComponent(dragged, target);
  } else if (Data->GetFormat(comctl::vbCFFiles)) {
    AddFiles(*Data, target);
  }
}

void DragDrop::MoveComponent(const std::shared_ptr<Node>& dragged, const std::shared_ptr<Node>& target) {
  toolwindow::DocState& doc = tree_.doc();
  // Both keys are read before any node is removed, since the steps below need their names
  // afterwards.
  keys::NodeKey key = keys::ReadNodeKey(dragged->Key());
  std::u16string folder_name = keys::ReadNodeKey(target->Key()).folder;
  std::shared_ptr<vbide::VBComponent> component;
  if (doc.VBInstance) component = FindComponent(*doc.VBInstance, key.project, key.component);
  // A component found under the key counts only if its display name is exactly the key's;
  // otherwise the user is told and nothing changes.
  if (component && ComponentDisplayName(*component) != key.component) component.reset();
  if (!component) {
    win32::MsgBox(kCannotMoveText, win32::vbOKOnly | win32::vbInformation, kCannotMoveTitle);
    return;
  }
  com::IgnoreErrors([&] {
    std::shared_ptr<Node> folder = dragged->Parent();
    if (folder->Children() < 2) {
      // The folder is about to be empty: it goes, and the component with it.
      if (auto project = FindProject(*doc.VBInstance, key.project)) {
        RemoveFolderFromList(*project, keys::ReadNodeKey(folder->Key()).folder);
      }
      doc.treMain->Nodes()->Remove(folder);
      // The removed folder may have taken the remembered root node with it, so a dead reference is
      // dropped.
      if (doc.nodeRoot && !doc.nodeRoot->IsLive()) doc.nodeRoot.reset();
    } else {
      tree_.RemoveComponentNode(key.component, key.project);
    }
  });
  // The component and its new node get the same folder name, the one read from the target's key.
  SetComponentFolder(*component, folder_name);
  tree_.AddComponentNode(key.component, folder_name, key.project);
}

void DragDrop::AddFiles(const comctl::DataObject& data, const std::shared_ptr<Node>& target) {
  toolwindow::DocState& doc = tree_.doc();
  keys::NodeKey key = keys::ReadNodeKey(target->Key());
  if (key.kind != NodeKind::kFolder && key.kind != NodeKind::kProject) return;
  if (!doc.VBInstance) return;
  auto project = FindProject(*doc.VBInstance, key.project);
  std::shared_ptr<vbide::VBComponents> components;
  if (project) com::IgnoreErrors([&] { components = project->VBComponents(); });
  if (!components) return;

  // A source file and its companion map to the same file: it is added once.
  std::vector<DroppedFile> done;
  for (const std::u16string& path : data.Files()) {
    DroppedFile file = MapDroppedFile(path);
    if (std::find(done.begin(), done.end(), file) != done.end()) continue;
    // Recorded before the attempt, so a file that fails is not tried, or reported, a second time
    // through its companion: Main.frm and Main.frx both map to Main.frm.
    done.push_back(file);
    std::shared_ptr<vbide::VBComponent> added;
    try {
      added = components->AddFile(file.path, file.related_document);
    } catch (const com::Error& e) {
      // A file that cannot be added gets its own message, and the loop goes on with the rest.
      if (e.number() == vbide::kErrFileAlreadyInProject) {
        win32::MsgBox(file.path + u" is already part of " + key.project, win32::vbOKOnly | win32::vbInformation,
                      kExistingFileTitle);
      } else {
        std::u16string text = e.description().empty() ? u"The file " + file.path + u" could not be added."
                                                      : std::u16string(e.description());
        win32::MsgBox(text, win32::vbOKOnly | win32::vbCritical, kCannotAddTitle);
      }
      continue;
    }
    // Files dropped on a project, and related documents, stay where the IDE's event put them.
    if (key.kind != NodeKind::kFolder || file.related_document || !added) continue;
    // The IDE's ItemAdded has put it in its type group; it moves to the folder.
    SetComponentFolder(*added, key.folder);
    std::u16string name = ComponentDisplayName(*added);
    tree_.RemoveComponentNode(name, key.project);
    // The folder is read back from the component, so the node goes where the component itself says
    // it belongs.
    tree_.AddComponentNode(name, GetComponentFolder(*added), key.project);
  }
}

}  // namespace explorer
