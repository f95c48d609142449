#include "addin/explorer/event_sinks.h"

#include <algorithm>

#include "addin/explorer/folders.h"
#include "addin/explorer/host_lookup.h"
#include "addin/explorer/project_tree.h"
#include "addin/keys/node_key.h"
#include "platform/com/error.h"

namespace explorer {

EventSinks::~EventSinks() { Disconnect(); }

void EventSinks::DisconnectSink(ComponentSink& sink) {
  if (!sink.events) return;
  auto& e = *sink.events;
  e.ItemAdded.Disconnect(sink.ids[0]);
  e.ItemRemoved.Disconnect(sink.ids[1]);
  e.ItemRenamed.Disconnect(sink.ids[2]);
  e.ItemActivated.Disconnect(sink.ids[3]);
  e.ItemReloaded.Disconnect(sink.ids[4]);
  sink.events.reset();
}

void EventSinks::Disconnect() {
  for (ComponentSink& sink : components_) DisconnectSink(sink);
  components_.clear();
  if (projects_) {
    projects_->ItemAdded.Disconnect(project_ids_[0]);
    projects_->ItemRemoved.Disconnect(project_ids_[1]);
    projects_->ItemRenamed.Disconnect(project_ids_[2]);
    projects_->ItemActivated.Disconnect(project_ids_[3]);
  }
  projects_.reset();
  project_ids_.clear();
  events_.reset();
}

void EventSinks::Connect(vbide::VBE& vbe) {
  Disconnect();
  com::IgnoreErrors([&] { events_ = vbe.Events(); });
  if (!events_) return;
  com::IgnoreErrors([&] {
    projects_ = events_->VBProjectsEvents();
    if (!projects_) return;
    project_ids_ = {
        projects_->ItemAdded.Connect([this](auto p) { projEvents_ItemAdded(p); }),
        projects_->ItemRemoved.Connect([this](auto p) { projEvents_ItemRemoved(p); }),
        projects_->ItemRenamed.Connect([this](auto p, auto old) { projEvents_ItemRenamed(p, old); }),
        projects_->ItemActivated.Connect([this](auto p) { projEvents_ItemActivated(p); }),
    };
  });
  com::IgnoreErrors([&] {
    auto projects = vbe.VBProjects();
    int32_t count = projects->Count();
    for (int32_t i = 1; i <= count; ++i) {
      std::shared_ptr<vbide::VBProject> project;
      com::IgnoreErrors([&] { project = projects->Item(i); });
      if (project) ListenTo(project);
    }
  });
  // The record keeps the active project's component events, as the
  // handlers of other routines expect to find them there.
  com::IgnoreErrors([&] {
    auto active = vbe.ActiveVBProject();
    tree_.doc().compEvents = active ? events_->VBComponentsEvents(active) : nullptr;
  });
  com::IgnoreErrors([&] { tree_.doc().projEvents = projects_; });
}

void EventSinks::ListenTo(const std::shared_ptr<vbide::VBProject>& project) {
  if (!events_) return;
  for (const ComponentSink& sink : components_) {
    if (sink.project == project) return;
  }
  ComponentSink sink{project, nullptr, {}};
  com::IgnoreErrors([&] { sink.events = events_->VBComponentsEvents(project); });
  if (!sink.events) return;
  auto& e = *sink.events;
  sink.ids = {
      e.ItemAdded.Connect([this](auto c) { compEvents_ItemAdded(c); }),
      e.ItemRemoved.Connect([this](auto c) { compEvents_ItemRemoved(c); }),
      e.ItemRenamed.Connect([this](auto c, auto old) { compEvents_ItemRenamed(c, old); }),
      e.ItemActivated.Connect([this](auto c) { compEvents_ItemActivated(c); }),
      e.ItemReloaded.Connect([this](auto c) { compEvents_ItemReloaded(c); }),
  };
  components_.push_back(std::move(sink));
}

void EventSinks::StopListening(const std::shared_ptr<vbide::VBProject>& project) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const ComponentSink& sink) { return sink.project == project; });
  if (it == components_.end()) return;
  DisconnectSink(*it);
  components_.erase(it);
}

void EventSinks::projEvents_ItemAdded(const std::shared_ptr<vbide::VBProject>& project) {
  if (!project) return;
  tree_.AddProjectNode(*project);
  ListenTo(project);
}

void EventSinks::projEvents_ItemRemoved(const std::shared_ptr<vbide::VBProject>& project) {
  if (!project) return;
  tree_.RemoveProjectNode(ProjectName(*project));
  StopListening(project);
}

void EventSinks::projEvents_ItemRenamed(const std::shared_ptr<vbide::VBProject>& project,
                                        const std::u16string& oldName) {
  if (!project) return;
  tree_.RemoveProjectNode(oldName);
  tree_.AddProjectNode(*project);
}

void EventSinks::projEvents_ItemActivated(const std::shared_ptr<vbide::VBProject>&) {}

namespace {

struct ComponentPlace {
  std::u16string name;     // ComponentDisplayName
  std::u16string project;  // the name of the project holding it
};

ComponentPlace PlaceOf(vbide::VBComponent& component) {
  ComponentPlace place{ComponentDisplayName(component), {}};
  if (auto project = ComponentProject(component)) place.project = ProjectName(*project);
  return place;
}

}  // namespace

void EventSinks::compEvents_ItemAdded(const std::shared_ptr<vbide::VBComponent>& component) {
  if (!component) return;
  ComponentPlace place = PlaceOf(*component);
  std::u16string folder = GetComponentFolder(*component);
  if (!tree_.NodeExists(keys::FolderKey(folder, place.project))) tree_.GetFolderNode(place.project, folder);
  tree_.AddComponentNode(place.name, folder, place.project);
}

void EventSinks::compEvents_ItemRemoved(const std::shared_ptr<vbide::VBComponent>& component) {
  if (!component) return;
  ComponentPlace place = PlaceOf(*component);
  tree_.RemoveComponentNode(place.name, place.project);
}

void EventSinks::compEvents_ItemRenamed(const std::shared_ptr<vbide::VBComponent>& component,
                                        const std::u16string& oldName) {
  if (!component) return;
  ComponentPlace place = PlaceOf(*component);
  tree_.RemoveComponentNode(oldName, place.project);
  tree_.AddComponentNode(place.name, GetComponentFolder(*component), place.project);
}

void EventSinks::compEvents_ItemActivated(const std::shared_ptr<vbide::VBComponent>& component) {
  if (!component) return;
  ComponentPlace place = PlaceOf(*component);
  auto node = tree_.Find(keys::ComponentKey(place.name, place.project));
  if (!node) return;
  com::IgnoreErrors([&] {
    if (node->Expanded()) return;  // a place in its code tree is not lost
    node->EnsureVisible();
    node->Selected(true);
  });
}

void EventSinks::compEvents_ItemReloaded(const std::shared_ptr<vbide::VBComponent>& component) {
  if (!component) return;
  ComponentPlace place = PlaceOf(*component);
  std::u16string key = keys::ComponentKey(place.name, place.project);
  com::IgnoreErrors([&] {
    auto node = tree_.Find(key);
    if (!node || !node->Expanded()) return;
    node->Expanded(false);
    // The collapse may have put a new node in the old one's place.
    node = tree_.Find(key);
    // Expanding runs the tree's Expand handler, which loads the code again.
    if (node) node->Expanded(true);
  });
}

}  // namespace explorer
