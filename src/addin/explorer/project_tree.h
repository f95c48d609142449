// The tree of projects, folders and components in the tool window: the
// routines that add and remove their nodes, and Reload, which rebuilds the
// whole tree and connects the IDE's events so that it then follows the IDE
// piece by piece. Nodes are found by key (addin/keys); the tree itself is
// the only state kept between calls, so the routines may run nested.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addin/explorer/event_sinks.h"
#include "addin/toolwindow/doc_state.h"

namespace explorer {

class ProjectTree {
 public:
  explicit ProjectTree(toolwindow::DocState& doc);
  ProjectTree(const ProjectTree&) = delete;
  ProjectTree& operator=(const ProjectTree&) = delete;

  bool NodeExists(std::u16string_view key) const;
  // The node of a key, or null.
  std::shared_ptr<comctl::Node> Find(std::u16string_view key) const;
  // Finds the project's folder node (case ignored) or inserts it among the
  // project's folders in name order; null without the project node.
  std::shared_ptr<comctl::Node> GetFolderNode(std::u16string_view projectName, std::u16string_view folderName);
  // The project's node at the end of the top level, its listed folders and
  // its components in the IDE's order.
  void AddProjectNode(vbide::VBProject& project);
  // The component's node in name order in its folder, with its code
  // placeholder while it has no children; the folder is made (and listed
  // in the project) when missing. A component is added whole or not at all
  // (the tree holds at most 32,767 nodes): false when it is not shown.
  bool AddComponentNode(std::u16string_view text, std::u16string_view folderName, std::u16string_view projectName);
  void RemoveComponentNode(std::u16string_view componentName, std::u16string_view projectName);
  // Removes a project's node and forgets its cached components.
  void RemoveProjectNode(std::u16string_view projectName);
  // Shows the folder under its project and records it in the project.
  void CreateFolder(vbide::VBProject& project, std::u16string_view folderName);
  // Asks for a folder name and creates it in the project of the node.
  void NewFolder(std::u16string_view nodeKey);
  // Rebuilds the tree. When the tree cannot hold every component, the
  // person is told how many are not shown.
  void Reload();

  // The cached component of a component key, while it still is that
  // project's component; a stale entry (its project closed, or renamed) is
  // dropped.
  std::shared_ptr<vbide::VBComponent> CachedComponent(const std::u16string& key);
  // Forgets the cached components of a project.
  void ForgetProject(std::u16string_view projectName);

  toolwindow::DocState& doc() { return doc_; }
  EventSinks& sinks() { return sinks_; }

 private:
  comctl::Nodes* Nodes() const;

  toolwindow::DocState& doc_;
  EventSinks sinks_;
  int32_t left_out_ = 0;  // components AddProjectNode could not show
  // While AddProjectNode adds a project's components: the folders they
  // add to its list, in order.
  struct Listing {
    vbide::VBProject* project;
    std::vector<std::u16string> folders;
  };
  std::optional<Listing> listing_;
};

}  // namespace explorer
