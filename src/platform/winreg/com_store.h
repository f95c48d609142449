// The registry keys the IDE and COM servers use, kept in the registry
// through its ANSI functions.
#pragma once

#include "platform/com/registry_store.h"
#include "platform/winreg/registry.h"

namespace winreg {

// Translates the com::RegistryStore interface into calls on one Registry. The public setters and
// getters deal in typed values and go through the private Set and Get, which move raw bytes with a
// registry type. Callers with many values to store wrap them in WriteTogether, so that they reach
// the registry as one batch.
class ComStore final : public com::RegistryStore {
 public:
  explicit ComStore(Registry& registry) : registry_(registry) {}
  void SetString(com::RegistryRoot root, const std::u16string& key, const std::u16string& name,
                 const std::u16string& value) override;
  void SetDword(com::RegistryRoot root, const std::u16string& key, const std::u16string& name, uint32_t value) override;
  std::optional<std::u16string> GetString(com::RegistryRoot root, const std::u16string& key,
                                          const std::u16string& name) override;
  std::optional<uint32_t> GetDword(com::RegistryRoot root, const std::u16string& key,
                                   const std::u16string& name) override;
  std::vector<std::u16string> SubKeys(com::RegistryRoot root, const std::u16string& key) override;
  bool KeyExists(com::RegistryRoot root, const std::u16string& key) override;
  void DeleteTree(com::RegistryRoot root, const std::u16string& key) override;
  void WriteTogether(const std::function<void()>& writes) override;

 private:
  // `data` is stored byte for byte, so a string must bring its terminator.
  void Set(com::RegistryRoot root, const std::u16string& key, const std::u16string& name, DWORD type,
           const std::string& data);
  // Empty when the key or the value cannot be read.
  std::optional<std::pair<DWORD, std::string>> Get(com::RegistryRoot root, const std::u16string& key,
                                                           const std::u16string& name);
  // Not owned: the registry must outlive the store.
  Registry& registry_;
};

}  // namespace winreg
