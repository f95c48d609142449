#include "addin/explorer/project_tree.h"

#include <algorithm>

#include "addin/explorer/folders.h"
#include "addin/explorer/host_lookup.h"
#include "addin/keys/node_key.h"
#include "addin/toolwindow/code_tree_loader.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/win32/dialogs.h"

namespace explorer {
namespace {

using comctl::Node;

// Lower-cased a against lower-cased b, by character code.
int CompareLower(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = com::LowerChar(a[i]), y = com::LowerChar(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr int32_t kErrKeyNotUnique = 35602;

}  // namespace

ProjectTree::ProjectTree(toolwindow::DocState& doc) : doc_(doc), sinks_(*this) {}

// Null until there is a tree control. Find turns that into a null node, so a routine that has
// found a node may use Nodes() unchecked.
comctl::Nodes* ProjectTree::Nodes() const {
  if (doc_.nodes) return doc_.nodes.get();
  return doc_.treMain ? doc_.treMain->Nodes().get() : nullptr;
}

std::shared_ptr<Node> ProjectTree::Find(std::u16string_view key) const {
  comctl::Nodes* nodes = Nodes();
  return nodes ? nodes->Find(key) : nullptr;
}

bool ProjectTree::NodeExists(std::u16string_view key) const {
  return Find(key) != nullptr;
}

std::shared_ptr<Node> ProjectTree::GetFolderNode(std::u16string_view projectName, std::u16string_view folderName) {
  std::shared_ptr<Node> project = Find(keys::ProjectKey(projectName));
  if (!project) return nullptr;
  std::u16string key = keys::FolderKey(folderName, projectName);
  std::shared_ptr<Node> found, before;
  com::IgnoreErrors([&] {
    for (auto child = project->Child(); child; child = child->Next()) {
      // The siblings are in name order, so the walk can stop at the first one not less than
      // folderName. With «Modules» as the only folder, «MIDDLE» stops there because "middle" <
      // "modules", and is inserted before it; «Zebra» finds no stop and goes last.
      int order = CompareLower(keys::ReadNodeKey(child->Key()).folder, folderName);
      if (order == 0) found = child;
      if (order >= 0) {
        before = child;
        return;
      }
    }
  });
  if (found) return found;
  std::shared_ptr<Node> node;
  try {
    node = before ? Nodes()->Add(before, comctl::tvwPrevious, key, std::u16string(folderName))
                  : Nodes()->Add(project, comctl::tvwChild, key, std::u16string(folderName));
  } catch (const com::Error& e) {
    // The key may be taken although the walk found no such folder; the node that holds it is then
    // the answer. After another error node stays null.
    if (e.number() == kErrKeyNotUnique) node = Find(key);
  }
  return node;
}

bool ProjectTree::AddComponentNode(std::u16string_view text, std::u16string_view folderName,
                                   std::u16string_view projectName) {
  if (text.empty()) return false;  // a component the IDE tells nothing about
  std::u16string key = keys::ComponentKey(text, projectName);
  std::shared_ptr<Node> folder = Find(keys::FolderKey(folderName, projectName));
  if (!folder) {
    folder = GetFolderNode(projectName, folderName);
    if (doc_.VBInstance) {
      if (auto project = FindProject(*doc_.VBInstance, projectName)) {
        if (listing_ && listing_->project == project.get()) {
          listing_->folders.emplace_back(folderName);
        } else {
          AddFolderToList(*project, folderName);
        }
      }
    }
  }
  if (!folder) return false;
  std::shared_ptr<Node> node = Find(key);
  bool added = false;
  com::IgnoreErrors([&] {
    if (node) return;
    // Components mostly come in name order, so the last child is looked
    // at first; otherwise the first greater sibling, in one walk.
    std::shared_ptr<Node> last = folder->Child() ? folder->Child()->LastSibling() : nullptr;
    std::shared_ptr<Node> before;
    if (last && CompareLower(last->Key(), key) > 0) {
      for (auto child = folder->Child(); child; child = child->Next()) {
        if (CompareLower(child->Key(), key) > 0) {
          before = child;
          break;
        }
      }
    }
    node = before ? Nodes()->Add(before, comctl::tvwPrevious, key, std::u16string(text), toolwindow::kImageComponent,
                                 toolwindow::kImageComponent)
                  : Nodes()->Add(folder, comctl::tvwChild, key, std::u16string(text), toolwindow::kImageComponent,
                                 toolwindow::kImageComponent);
    added = true;
  });
  if (!node) return false;
  // An expanded component holds its code tree, not a placeholder.
  bool whole = com::IgnoreErrors([&] {
    std::u16string placeholder = keys::PlaceholderKey(key);
    if (node->Children() == 0 && !Find(placeholder)) Nodes()->Add(node, comctl::tvwChild, placeholder, std::u16string(toolwindow::kPlaceholderText));
  });
  if (whole) return true;
  // Without its placeholder the component could never be expanded.
  if (added) com::IgnoreErrors([&] { Nodes()->Remove(node); });
  return !added;
}

void ProjectTree::RemoveComponentNode(std::u16string_view componentName, std::u16string_view projectName) {
  std::u16string key = keys::ComponentKey(componentName, projectName);
  if (auto node = Find(key)) com::IgnoreErrors([&] { Nodes()->Remove(node); });
  doc_.d_components.erase(key);
  // nodeRoot may have been inside the removed branch, which shows only after the removal.
  if (doc_.nodeRoot && !doc_.nodeRoot->IsLive()) doc_.nodeRoot.reset();
}

void ProjectTree::RemoveProjectNode(std::u16string_view projectName) {
  if (auto node = Find(keys::ProjectKey(projectName))) com::IgnoreErrors([&] { Nodes()->Remove(node); });
  ForgetProject(projectName);
  if (doc_.nodeRoot && !doc_.nodeRoot->IsLive()) doc_.nodeRoot.reset();
}

void ProjectTree::AddProjectNode(vbide::VBProject& project) {
  std::vector<std::u16string> folders = ReadFolderList(project);
  std::u16string name = ProjectName(project);
  std::u16string key = keys::ProjectKey(name);
  std::shared_ptr<Node> node = Find(key);
  if (!node && Nodes()) {
    com::IgnoreErrors([&] {
      node = Nodes()->Add({}, comctl::tvwLast, key, name, toolwindow::kImageProject, toolwindow::kImageProject);
    });
  }
  for (const std::u16string& folder : folders) GetFolderNode(name, folder);
  // The folders its components add to the project's list are written
  // there once, after the last.
  listing_ = Listing{&project, {}};
  struct Done {
    std::optional<Listing>& listing;
    ~Done() { listing.reset(); }
  } done{listing_};
  com::IgnoreErrors([&] {
    auto components = project.VBComponents();
    int32_t count = components->Count();
    for (int32_t i = 1; i <= count; ++i) {
      std::shared_ptr<vbide::VBComponent> component;
      if (!com::IgnoreErrors([&] { component = components->Item(i); }) || !component) continue;
      if (!AddComponentNode(ComponentDisplayName(*component), GetComponentFolder(*component), name)) ++left_out_;
    }
  });
  std::vector<std::u16string> folders_added = std::move(listing_->folders);
  listing_.reset();
  AddFoldersToList(project, folders_added);
  com::IgnoreErrors([&] {
    if (!node || !doc_.VBInstance) return;
    auto start = doc_.VBInstance->VBProjects()->StartProject();
    if (start && start->Name() == name) node->Bold(true);
  });
}

void ProjectTree::CreateFolder(vbide::VBProject& project, std::u16string_view folderName) {
  GetFolderNode(ProjectName(project), folderName);
  AddFolderToList(project, folderName);
}

void ProjectTree::NewFolder(std::u16string_view nodeKey) {
  if (nodeKey.empty()) {
    win32::Beep();
    return;
  }
  std::shared_ptr<Node> node = Find(nodeKey);
  // Climbs to the project from whatever node was given: "SmodA~App~@2", "modA~App~", the folder,
  // then "Project~App". An unknown key leaves node null and ends the call without a dialog.
  com::IgnoreErrors([&] {
    while (node && keys::KindOf(node->Key()) != keys::NodeKind::kProject) node = node->Parent();
  });
  if (!node) return;
  std::u16string project_name = keys::ReadNodeKey(node->Key()).project;
  std::u16string typed = u"New Folder";
  std::u16string name;
  for (;;) {
    // A refused text is offered again for correction; an empty answer, which is also what Cancel
    // gives, ends the call.
    typed = win32::InputBox(u"Enter the name of the new folder you want to add:", u"Enter Folder Name", typed);
    if (typed.empty()) return;
    // Outer spaces would not survive the folder list, which is read trimmed.
    name = com::Trim(typed);
    if (IsValidName(name)) break;
    win32::MsgBox(u"Not a valid folder name, please try again.", win32::vbOKOnly | win32::vbInformation,
                  u"Invalid Folder Name");
  }
  if (!doc_.VBInstance) return;
  if (auto project = FindProject(*doc_.VBInstance, project_name)) CreateFolder(*project, name);
}

std::shared_ptr<vbide::VBComponent> ProjectTree::CachedComponent(const std::u16string& key) {
  auto it = doc_.d_components.find(key);
  if (it == doc_.d_components.end()) return nullptr;
  keys::NodeKey read = keys::ReadNodeKey(key);
  // Stays false when a call on the component raises, so an entry that can no longer be asked
  // counts as stale. The project is compared as an object as well as by name, because another one
  // may have been opened under the same name.
  bool current = false;
  com::IgnoreErrors([&] {
    auto& component = *it->second;
    auto project = ComponentProject(component);
    current = project && doc_.VBInstance && project == FindProject(*doc_.VBInstance, read.project) &&
              project->Name() == read.project && ComponentDisplayName(component) == read.component;
  });
  if (current) return it->second;
  doc_.d_components.erase(it);
  return nullptr;
}

void ProjectTree::ForgetProject(std::u16string_view projectName) {
  std::erase_if(doc_.d_components,
                [&](const auto& entry) { return keys::ReadNodeKey(entry.first).project == projectName; });
}

void ProjectTree::Reload() {
  if (!doc_.nodes && doc_.treMain) doc_.nodes = doc_.treMain->Nodes();
  auto connection = doc_.Connect.lock();
  if (!connection || !connection->mdocAddIn() || !doc_.treMain) return;
  if (doc_.VBInstance) sinks_.Connect(*doc_.VBInstance);
  doc_.treMain->Visible(false);
  // The insertion routines choose each node's position themselves, which only holds while the
  // control does not sort.
  doc_.treMain->Sorted(false);
  doc_.d_components.clear();
  doc_.nodeRoot.reset();
  left_out_ = 0;
  try {
    if (doc_.VBInstance) {
      Nodes()->Clear();
      auto projects = doc_.VBInstance->VBProjects();
      int32_t count = projects->Count();
      for (int32_t i = 1; i <= count; ++i) {
        std::shared_ptr<vbide::VBProject> project;
        // One project that cannot be fetched does not keep the others out; an error in Clear or in
        // the counting ends in the catch instead.
        if (com::IgnoreErrors([&] { project = projects->Item(i); }) && project) AddProjectNode(*project);
      }
    }
  } catch (const com::Error&) {
    // What was filled stays; the tree is shown again below.
  }
  // Reached after a COM error as well, so the control does not stay hidden. The message comes
  // later, with the partly filled tree already in view.
  doc_.treMain->Visible(true);
  if (left_out_ > 0) {
    win32::MsgBox(u"The tree cannot hold every component: " + com::DecimalText(left_out_) + u" are not shown.",
                  win32::vbOKOnly | win32::vbExclamation);
  }
}

}  // namespace explorer
