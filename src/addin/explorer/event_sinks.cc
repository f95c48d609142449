/*
 * Subscribes to the IDE's project and component events and turns each into changes of the project
 * tree. Connect starts from nothing, hooks the project events and then calls ListenTo for each
 * project already open; projects opened later get there through the added-project handler. The
 * handlers reduce the object they are given to names, from which the tree's keys are built, so a
 * rename has to take out the node under the old name. The connected lambdas hold a pointer to this
 * object, and the connections must therefore be gone before it is.
 */
#include "addin/explorer/event_sinks.h"

#include <algorithm>

#include "addin/explorer/folders.h"
#include "addin/explorer/host_lookup.h"
#include "addin/explorer/project_tree.h"
#include "addin/keys/node_key.h"
#include "platform/com/error.h"

namespace explorer {

EventSinks::~EventSinks() { Disconnect(); }

void EventSinks::Disconnect() {
  // Connections are cut before the event objects they hang on are released, and the root events
  // object goes last.
  for (ComponentSink& sink : components_) sink.connections.Clear();
  components_.clear();
  project_connections_.Clear();
  projects_.reset();
  events_.reset();
}

void EventSinks::Connect(vbide::VBE& vbe) {
  // Makes a repeated call harmless: without it the handlers would be connected twice and run twice
  // per event.
  Disconnect();
  com::IgnoreErrors([&] { events_ = vbe.Events(); });
  if (!events_) return;
  // This step and the ones below ignore errors separately, so failing to get the project events
  // still leaves the component events connected.
  com::IgnoreErrors([&] {
    projects_ = events_->VBProjectsEvents();
    if (!projects_) return;
    com::Connections& c = project_connections_;
    c.Add(projects_->ItemAdded, [this](auto p) { projEvents_ItemAdded(p); });
    c.Add(projects_->ItemRemoved, [this](auto p) { projEvents_ItemRemoved(p); });
    c.Add(projects_->ItemRenamed, [this](auto p, auto old) { projEvents_ItemRenamed(p, old); });
    c.Add(projects_->ItemActivated, [this](auto p) { projEvents_ItemActivated(p); });
  });
  com::IgnoreErrors([&] {
    auto projects = vbe.VBProjects();
    int32_t count = projects->Count();
    // The collection counts from 1. The inner guard means that a project that cannot be fetched is
    // skipped while the rest are still connected.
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
  // A project is matched by object identity, not by name, so a rename does not lose its entry. A
  // second entry for the same project would deliver its component events twice.
  for (const ComponentSink& sink : components_) {
    if (sink.project == project) return;
  }
  ComponentSink sink{project, nullptr, {}};
  com::IgnoreErrors([&] { sink.events = events_->VBComponentsEvents(project); });
  // Nothing is stored on failure, so a later call for the same project can try again.
  if (!sink.events) return;
  auto& e = *sink.events;
  com::Connections& c = sink.connections;
  c.Add(e.ItemAdded, [this](auto added) { compEvents_ItemAdded(added); });
  c.Add(e.ItemRemoved, [this](auto removed) { compEvents_ItemRemoved(removed); });
  c.Add(e.ItemRenamed, [this](auto renamed, auto old) { compEvents_ItemRenamed(renamed, old); });
  c.Add(e.ItemActivated, [this](auto activated) { compEvents_ItemActivated(activated); });
  c.Add(e.ItemReloaded, [this](auto reloaded) { compEvents_ItemReloaded(reloaded); });
  // The lambdas capture only this object and not the local sink, so moving the sink into the
  // vector, or the vector growing, leaves them valid.
  components_.push_back(std::move(sink));
}

void EventSinks::StopListening(const std::shared_ptr<vbide::VBProject>& project) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const ComponentSink& sink) { return sink.project == project; });
  if (it == components_.end()) return;
  it->connections.Clear();  // before the erase moves its events away
  components_.erase(it);
}

void EventSinks::projEvents_ItemAdded(const std::shared_ptr<vbide::VBProject>& project) {
  if (!project) return;
  // The project node goes in before listening starts, so component events find it in place.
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
  // The tree still has the project under its old name. Removing that node and adding the project
  // again rebuilds the subtree with keys that carry the new name; the component connections are
  // left alone.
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
  // A component without a project leaves the project name empty.
  if (auto project = ComponentProject(component)) place.project = ProjectName(*project);
  return place;
}

}  // namespace

void EventSinks::compEvents_ItemAdded(const std::shared_ptr<vbide::VBComponent>& component) {
  if (!component) return;
  ComponentPlace place = PlaceOf(*component);
  std::u16string folder = GetComponentFolder(*component);
  // The folder has to be there before the component can go under it. A first form in a project
  // that has only Modules, for example, finds no Forms folder and has it made here.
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
  // The old name comes from the event but the new one is read from the component now. With nested
  // renames it may already be a later name than the one this event announced.
  tree_.RemoveComponentNode(oldName, place.project);
  tree_.AddComponentNode(place.name, GetComponentFolder(*component), place.project);
}

void EventSinks::compEvents_ItemActivated(const std::shared_ptr<vbide::VBComponent>& component) {
  if (!component) return;
  ComponentPlace place = PlaceOf(*component);
  auto node = tree_.Find(keys::ComponentKey(place.name, place.project));
  // A component that has no node in the tree is passed over.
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
  // The key is kept, not the node, because the node may be replaced halfway through.
  std::u16string key = keys::ComponentKey(place.name, place.project);
  com::IgnoreErrors([&] {
    auto node = tree_.Find(key);
    // A collapsed component is left alone, as its code is loaded when it is expanded.
    if (!node || !node->Expanded()) return;
    node->Expanded(false);
    // The collapse may have put a new node in the old one's place.
    node = tree_.Find(key);
    // Expanding runs the tree's Expand handler, which loads the code again.
    if (node) node->Expanded(true);
  });
}

}  // namespace explorer
