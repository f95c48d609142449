// The IDE's add-ins: the list it reads from the registry under its
// per-user key, and the connection of each add-in's connection object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/registry_store.h"
#include "platform/vbide/addin.h"

namespace ide {

class Ide;

constexpr std::u16string_view kAddInsKey = u"Software\\Microsoft\\Visual Basic\\6.0\\Addins";

// LoadBehavior bits of an add-in's entry.
constexpr uint32_t kLoadAtStartup = 1;
constexpr uint32_t kLoadFromCommandLine = 2;

class AddInEntry final : public vbide::AddIn, public std::enable_shared_from_this<AddInEntry> {
 public:
  AddInEntry(std::weak_ptr<Ide> ide, std::u16string prog_id) : ide_(std::move(ide)), prog_id_(std::move(prog_id)) {}
  std::u16string ProgId() override { return prog_id_; }
  std::u16string Description() override { return description_; }
  bool Connect() override { return object_ != nullptr; }
  void Connect(bool connect) override;
  std::shared_ptr<com::Object> Object() override { return object_; }

  const std::u16string& friendly_name() const { return friendly_name_; }
  uint32_t load_behavior() const { return load_behavior_; }

  // Creates the connection object by ProgID and calls OnConnection.
  void ConnectIn(vbide::ext_ConnectMode mode);
  void DisconnectIn(vbide::ext_DisconnectMode mode);
  void StartupComplete();

 private:
  friend class AddIns;
  vbide::IDTExtensibility* Extensibility() const;

  std::weak_ptr<Ide> ide_;
  std::u16string prog_id_;
  std::u16string friendly_name_;
  std::u16string description_;
  uint32_t load_behavior_ = 0;
  std::shared_ptr<com::Object> object_;
};

class AddIns {
 public:
  explicit AddIns(std::weak_ptr<Ide> ide) : ide_(std::move(ide)) {}
  // Reads the list again; entries already connected stay as they are.
  void LoadList(com::RegistryStore& registry);
  // The IDE has started: add-ins set to load at start-up connect (mode 1)
  // and then hear OnStartupComplete; started from the command line, the
  // add-ins set to load from it connect in mode 3.
  void Startup(bool from_command_line);
  // The IDE closes: every connected add-in is disconnected (mode 0).
  void Shutdown();
  const std::vector<std::shared_ptr<AddInEntry>>& entries() const { return entries_; }
  std::shared_ptr<AddInEntry> Find(std::u16string_view prog_id) const;

 private:
  std::weak_ptr<Ide> ide_;
  std::vector<std::shared_ptr<AddInEntry>> entries_;
};

}  // namespace ide
