#include "addin/explorer/rename.h"

#include <memory>
#include <vector>

#include "addin/explorer/folders.h"
#include "addin/explorer/host_lookup.h"
#include "addin/explorer/project_tree.h"
#include "addin/keys/node_key.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/win32/dialogs.h"

namespace explorer {
namespace {

using comctl::Node;
using keys::NodeKind;

void Refuse(std::u16string_view text, int32_t icon) {
  win32::MsgBox(text, win32::vbOKOnly | icon, kInvalidNameTitle);
}

}  // namespace

void Rename::treMain_BeforeLabelEdit(int16_t& Cancel) {
  toolwindow::DocState& doc = tree_.doc();
  std::shared_ptr<Node> node = doc.treMain ? doc.treMain->SelectedItem() : nullptr;
  // A folder named "@Tools" is still a folder; only code lines are refused.
  if (node && keys::KindOf(node->Key()) == NodeKind::kCodeLine) Cancel = -1;
}

void Rename::treMain_AfterLabelEdit(int16_t& Cancel, std::u16string& NewString) {
  toolwindow::DocState& doc = tree_.doc();
  std::shared_ptr<Node> node = doc.treMain ? doc.treMain->SelectedItem() : nullptr;
  std::u16string key = node ? node->Key() : std::u16string();
  NodeKind kind = keys::KindOf(key);
  // Folder names are stored and read trimmed, so they are checked trimmed.
  std::u16string name(kind == NodeKind::kFolder ? com::Trim(NewString) : std::u16string_view(NewString));
  if (!IsValidName(name)) {
    Cancel = -1;
    Refuse(kNotValidName, win32::vbInformation);
    return;
  }
  if (!node) {
    Cancel = -1;
    return;
  }
  std::shared_ptr<Node> parent;
  com::IgnoreErrors([&] { parent = node->Parent(); });
  bool renamed = false;
  if (kind == NodeKind::kProject && !parent) {
    renamed = RenameProject(key, name);
  } else if (kind == NodeKind::kComponent && parent && keys::KindOf(parent->Key()) == NodeKind::kFolder) {
    renamed = RenameComponent(key, name);
  } else if (kind == NodeKind::kFolder) {
    renamed = RenameFolder(key, name);
  }
  // A rename that rebuilt the node leaves the edited one gone; the new
  // node already carries the new name.
  if (!renamed || !node->IsLive()) {
    Cancel = -1;
    return;
  }
  NewString = name;
}

bool Rename::RenameProject(const std::u16string& key, const std::u16string& name) {
  toolwindow::DocState& doc = tree_.doc();
  if (!doc.VBInstance) return false;
  auto project = FindProject(*doc.VBInstance, keys::ReadNodeKey(key).project);
  if (tree_.NodeExists(keys::ProjectKey(name))) {
    Refuse(kProjectExists, win32::vbExclamation);
    return false;
  }
  if (!project) return false;
  try {
    project->Name(name);
  } catch (const com::Error& e) {
    Refuse(e.description(), win32::vbExclamation);
    return false;
  }
  tree_.Reload();
  return true;
}

bool Rename::RenameComponent(const std::u16string& key, const std::u16string& name) {
  toolwindow::DocState& doc = tree_.doc();
  if (!doc.VBInstance) return false;
  keys::NodeKey read = keys::ReadNodeKey(key);
  auto project = FindProject(*doc.VBInstance, read.project);
  if (!project) return false;
  std::u16string project_name = ProjectName(*project);
  auto component = FindComponent(*doc.VBInstance, read.project, read.component);
  // The IDE compares names without regard to case: a component "FORM2"
  // is the one named "Form2".
  auto namesake = FindComponent(*doc.VBInstance, read.project, name);
  if (tree_.NodeExists(keys::ComponentKey(name, project_name)) || (namesake && namesake != component)) {
    Refuse(kObjectExists, win32::vbExclamation);
    return false;
  }
  if (!component) return false;
  try {
    component->Name(name);
  } catch (const com::Error& e) {
    Refuse(e.description(), win32::vbExclamation);
    return false;
  }
  // The IDE's ItemRenamed has moved the node, unless nothing listens to
  // this project's components; then the tree follows here.
  if (tree_.NodeExists(key)) {
    tree_.RemoveComponentNode(read.component, project_name);
    tree_.AddComponentNode(ComponentDisplayName(*component), GetComponentFolder(*component), project_name);
  }
  return true;
}

bool Rename::RenameFolder(const std::u16string& key, const std::u16string& name) {
  toolwindow::DocState& doc = tree_.doc();
  if (!doc.VBInstance) return false;
  keys::NodeKey read = keys::ReadNodeKey(key);
  const std::u16string& old_name = read.folder;
  if (name == old_name) return true;
  auto project = FindProject(*doc.VBInstance, read.project);
  if (!project) return false;
  bool case_only = com::EqualsNoCase(name, old_name);

  // Every member, whatever the case its folder is spelt in, as every other
  // folder lookup ignores case.
  std::vector<std::shared_ptr<vbide::VBComponent>> members;
  com::IgnoreErrors([&] {
    auto components = project->VBComponents();
    int32_t count = components->Count();
    for (int32_t i = 1; i <= count; ++i) {
      std::shared_ptr<vbide::VBComponent> component;
      com::IgnoreErrors([&] { component = components->Item(i); });
      if (component && com::EqualsNoCase(GetComponentFolder(*component), old_name)) members.push_back(component);
    }
  });
  for (const auto& component : members) {
    if (case_only) {
      // SetComponentFolder takes a name differing only in case as no change.
      com::IgnoreErrors([&] { component->WriteProperty(std::u16string(kFolderProperty), name); });
    } else {
      SetComponentFolder(*component, name);
    }
  }
  for (const std::u16string& listed : ReadFolderList(*project)) {
    if (com::EqualsNoCase(listed, old_name)) RemoveFolderFromList(*project, listed);
  }
  AddFolderToList(*project, name);

  bool expanded = false;
  if (auto node = tree_.Find(key)) com::IgnoreErrors([&] { expanded = node->Expanded(); });
  std::u16string project_name = ProjectName(*project);
  tree_.Reload();
  com::IgnoreErrors([&] {
    auto project_node = tree_.Find(keys::ProjectKey(project_name));
    if (!project_node) return;
    project_node->Expanded(true);
    // The folder merged into one of another case keeps that one's name.
    if (auto folder = tree_.GetFolderNode(project_name, name)) folder->Expanded(expanded);
  });
  return true;
}

}  // namespace explorer
