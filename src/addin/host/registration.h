// The add-in as an in-process COM server: its classes with their ProgIDs
// and CLSIDs, its type library, self-registration into the class registry,
// and its entry in the IDE's add-in list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "addin/settings/m_settings.h"
#include "platform/com/class_registry.h"
#include "platform/com/registry_store.h"

namespace host {

inline constexpr std::u16string_view kConnectProgId = u"Quillbeck.dVisualBasic";
inline constexpr std::u16string_view kAddInName = u"Fernwick";
inline constexpr std::u16string_view kAddInDescription =
    u"This addin takes the content of a form/module/class and formats the content into a tree view, allowing a "
    u"developer\r\nto get an overview of the logic flow, and to locate missing and misplaced start/end statement "
    u"blocks.\r\n\r\nIt also allows a developer to organise their files into customer folders.";
// The IDE's add-in list, under HKEY_CURRENT_USER.
inline constexpr std::u16string_view kIdeAddInsKey = u"Software\\Microsoft\\Visual Basic\\6.0\\Addins";
// Loaded when the IDE starts.
inline constexpr uint32_t kInitialLoadBehavior = 1;

struct AddInSetup {
  // The settings both the connection and the document read.
  std::shared_ptr<settings::mSettings> settings;
  // The folder the add-in's files lie in: its library and its help.
  std::u16string folder;
};

// The server with the add-in's classes and type library.
std::shared_ptr<com::InprocServer> MakeAddInServer(const AddInSetup& setup);

// Adds the server to `classes`, registers it in the class registry's store
// and enters the add-in in the IDE's list (a load behaviour already there
// is kept). Returns the server.
std::shared_ptr<com::InprocServer> RegisterAddIn(com::ClassRegistry& classes, const AddInSetup& setup);

// Removes the classes' keys and the add-in's list entry.
void UnregisterAddIn(const com::InprocServer& server, com::RegistryStore& store);

}  // namespace host
