// The part of the registry that COM servers and the IDE use: keys with
// string and DWORD values under HKEY_CLASSES_ROOT and HKEY_CURRENT_USER.
// Key paths are "\" separated and compared without regard to case; the
// value name "" is the key's default value. The registry (winreg::ComStore)
// keeps them, in a file or, for tests, in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace com {

enum class RegistryRoot { kClassesRoot, kCurrentUser };

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;
  // Writers create missing keys; failures are com::Error.
  virtual void SetString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                         const std::u16string& value) = 0;
  virtual void SetDword(RegistryRoot root, const std::u16string& key, const std::u16string& name, uint32_t value) = 0;
  // Absent keys, absent values and values of another type read as nothing.
  virtual std::optional<std::u16string> GetString(RegistryRoot root, const std::u16string& key,
                                                  const std::u16string& name) = 0;
  virtual std::optional<uint32_t> GetDword(RegistryRoot root, const std::u16string& key,
                                           const std::u16string& name) = 0;
  // The names of the key's sub-keys, in the store's own order; none
  // when the key is absent.
  virtual std::vector<std::u16string> SubKeys(RegistryRoot root, const std::u16string& key) = 0;
  virtual bool KeyExists(RegistryRoot root, const std::u16string& key) = 0;
  // Removes the key with everything below it; an absent key is no error.
  virtual void DeleteTree(RegistryRoot root, const std::u16string& key) = 0;
  // Runs `writes` so that a store kept in a file writes it once for all of
  // them; com::Error when the file cannot take them.
  virtual void WriteTogether(const std::function<void()>& writes) { writes(); }
};

}  // namespace com
