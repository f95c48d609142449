// The tree follows the IDE: project events add, remove and rename project
// nodes; component events add, remove, rename, select and reload component
// nodes. Every open project's components are listened to (not only the
// project that was active at the last rebuild), so a change in any project
// reaches the tree at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/event.h"
#include "platform/vbide/vbe.h"

namespace explorer {

class ProjectTree;

class EventSinks {
 public:
  explicit EventSinks(ProjectTree& tree) : tree_(tree) {}
  ~EventSinks();
  EventSinks(const EventSinks&) = delete;
  EventSinks& operator=(const EventSinks&) = delete;

  // Drops every connection, then listens to the IDE's projects and to the
  // components of each open project. Failures are ignored.
  void Connect(vbide::VBE& vbe);
  void Disconnect();

  // The project event handlers.
  void projEvents_ItemAdded(const std::shared_ptr<vbide::VBProject>& project);
  void projEvents_ItemRemoved(const std::shared_ptr<vbide::VBProject>& project);
  void projEvents_ItemRenamed(const std::shared_ptr<vbide::VBProject>& project, const std::u16string& oldName);
  void projEvents_ItemActivated(const std::shared_ptr<vbide::VBProject>& project);
  // The component event handlers.
  void compEvents_ItemAdded(const std::shared_ptr<vbide::VBComponent>& component);
  void compEvents_ItemRemoved(const std::shared_ptr<vbide::VBComponent>& component);
  void compEvents_ItemRenamed(const std::shared_ptr<vbide::VBComponent>& component, const std::u16string& oldName);
  void compEvents_ItemActivated(const std::shared_ptr<vbide::VBComponent>& component);
  void compEvents_ItemReloaded(const std::shared_ptr<vbide::VBComponent>& component);

 private:
  struct ComponentSink {
    std::shared_ptr<vbide::VBProject> project;
    std::shared_ptr<vbide::VBComponentsEvents> events;
    com::Connections connections;  // after events, so it goes first
  };
  void ListenTo(const std::shared_ptr<vbide::VBProject>& project);
  void StopListening(const std::shared_ptr<vbide::VBProject>& project);

  ProjectTree& tree_;
  std::shared_ptr<vbide::Events> events_;
  std::shared_ptr<vbide::VBProjectsEvents> projects_;
  com::Connections project_connections_;
  std::vector<ComponentSink> components_;
};

}  // namespace explorer
