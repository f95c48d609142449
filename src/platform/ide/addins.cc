/*
 * Keeps the list of add-ins in step with the registry and drives each one through connection,
 * start-up completion and disconnection. An entry counts as connected exactly while it holds its
 * connection object, and the calls to the add-in depend on that pointer. The list has to be loaded
 * before start-up, which first connects the chosen entries and only then tells them that start-up
 * is complete.
 */
#include "platform/ide/addins.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"
#include "platform/ide/ide.h"

namespace ide {

vbide::IDTExtensibility* AddInEntry::Extensibility() const {
  // Null without an object. ConnectIn checks the interface before storing one, so code that has
  // tested object_ can use the result directly.
  return dynamic_cast<vbide::IDTExtensibility*>(object_.get());
}

void AddInEntry::Connect(bool connect) {
  if (connect == Connect()) return;
  if (connect) {
    ConnectIn(vbide::ext_cm_AfterStartup);
  } else {
    DisconnectIn(vbide::ext_dm_UserClosed);
  }
}

void AddInEntry::ConnectIn(vbide::ext_ConnectMode mode) {
  if (object_) return;
  auto ide = ide_.lock();
  if (!ide) throw com::Error(com::kErrObjectNotSet, u"VBIDE", u"The IDE has closed.");
  std::shared_ptr<com::Object> object = ide->classes().CreateObject(prog_id_);
  // Checked before object_ is set, so an object of the wrong type leaves the entry unconnected.
  if (!dynamic_cast<vbide::IDTExtensibility*>(object.get())) {
    throw com::Error(com::kErrTypeMismatch, u"VBIDE", u"'" + prog_id_ + u"' is not an add-in connection object.");
  }
  // Stored before the call, because Extensibility() reads it and a handler that asks should see
  // the add-in connected.
  object_ = object;
  std::vector<com::Variant> custom;
  try {
    Extensibility()->OnConnection(ide, mode, shared_from_this(), custom);
  } catch (const com::Error&) {
    object_.reset();
    throw;
  }
}

void AddInEntry::DisconnectIn(vbide::ext_DisconnectMode mode) {
  if (!object_) return;
  // Forgotten first, so a handler that asks sees the add-in unloading.
  std::shared_ptr<com::Object> object = std::move(object_);
  std::vector<com::Variant> custom;
  // The local pointer keeps the object alive during the call; Extensibility() would return null by
  // now.
  dynamic_cast<vbide::IDTExtensibility*>(object.get())->OnDisconnection(mode, custom);
}

void AddInEntry::StartupComplete() {
  if (!object_) return;
  std::vector<com::Variant> custom;
  Extensibility()->OnStartupComplete(custom);
}

void AddIns::LoadList(com::RegistryStore& registry) {
  const auto hkcu = com::RegistryRoot::kCurrentUser;
  const std::u16string base(kAddInsKey);
  std::vector<std::shared_ptr<AddInEntry>> list;
  for (const std::u16string& prog_id : registry.SubKeys(hkcu, base)) {
    // Reusing the entry keeps its connection, and pointers held elsewhere, across a reload.
    std::shared_ptr<AddInEntry> entry = Find(prog_id);
    if (!entry) entry = std::make_shared<AddInEntry>(ide_, prog_id);
    const std::u16string key = base + u"\\" + prog_id;
    entry->friendly_name_ = registry.GetString(hkcu, key, u"FriendlyName").value_or(prog_id);
    entry->description_ = registry.GetString(hkcu, key, u"Description").value_or(u"");
    // Without a value neither load bit is set, so the add-in is listed but not started.
    entry->load_behavior_ = registry.GetDword(hkcu, key, u"LoadBehavior").value_or(0);
    list.push_back(std::move(entry));
  }
  // Connected add-ins whose entry went stay listed until unloaded.
  for (const auto& old : entries_) {
    bool kept = false;
    for (const auto& e : list) kept = kept || e == old;
    if (!kept && old->Connect()) list.push_back(old);
  }
  entries_ = std::move(list);
}

void AddIns::Startup(bool from_command_line) {
  std::vector<std::shared_ptr<AddInEntry>> started;
  // Walks a copy, so a handler that reloads the list can't upset the loop.
  for (const auto& entry : std::vector(entries_)) {
    bool load = from_command_line ? (entry->load_behavior() & kLoadFromCommandLine) != 0
                                  : (entry->load_behavior() & kLoadAtStartup) != 0;
    if (!load || entry->Connect()) continue;
    // One add-in that fails to load does not keep the others out; the IDE
    // notes why it did not load.
    try {
      entry->ConnectIn(from_command_line ? vbide::ext_cm_CommandLine : vbide::ext_cm_Startup);
      started.push_back(entry);
    } catch (const com::Error& e) {
      if (auto ide = ide_.lock()) {
        ide->Report("the add-in " + com::ToUtf8(entry->ProgId()) + " could not be loaded: " + com::ToUtf8(e.description()));
      }
    }
  }
  if (from_command_line) return;
  // Runs after all connection attempts; an entry disconnected meanwhile is skipped by its own
  // check.
  for (const auto& entry : started) entry->StartupComplete();
}

void AddIns::Shutdown() {
  for (const auto& entry : std::vector(entries_)) entry->DisconnectIn(vbide::ext_dm_HostShutdown);
}

std::shared_ptr<AddInEntry> AddIns::Find(std::u16string_view prog_id) const {
  for (const auto& e : entries_) {
    if (com::EqualsNoCase(e->ProgId(), prog_id)) return e;
  }
  return nullptr;
}

}  // namespace ide
