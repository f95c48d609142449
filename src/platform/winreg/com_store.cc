/*
 * Carries strings and DWORDs between UTF-16 callers and the registry's ANSI functions. Operations
 * that need an open key hold it in a KeyHandle, so no handle outlives the call. SetString and
 * SetDword encode bytes for Set, and GetString and GetDword decode what Get returns. A failed
 * write throws through Fail, while a failed read gives an empty result.
 */
#include "platform/winreg/com_store.h"

#include "platform/com/error.h"
#include "platform/com/text.h"

namespace winreg {
namespace {

// Any root other than kClassesRoot maps to the current user.
HKEY RootKey(com::RegistryRoot root) {
  return root == com::RegistryRoot::kClassesRoot ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER;
}

// Never returns, so callers need no code after it. The registry's own problem text is added when
// there is one; with code 5 and no such text the message ends in "(error 5).".
[[noreturn]] void Fail(LONG code, const std::u16string& what, Registry& registry) {
  std::u16string why = u"error " + com::DecimalText(code);
  if (std::string problem = registry.Problem(); !problem.empty()) why += u": " + com::FromUtf8(problem);
  throw com::Error(code, u"Registry", u"Cannot write " + what + u" (" + why + u").");
}

std::u16string KeyNamed(const std::u16string& key) { return u"the registry key '" + key + u"'"; }

// Closes the handle however the caller leaves.
class KeyHandle {
 public:
  explicit KeyHandle(Registry& registry) : registry_(registry) {}
  ~KeyHandle() {
    // The handle is still 0 when the open failed, and then there is nothing to close.
    if (key_) registry_.RegCloseKey(key_);
  }
  // A copy would close the same handle a second time.
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  Registry& registry_;
  HKEY key_ = 0;
};

}  // namespace

void ComStore::Set(com::RegistryRoot root, const std::u16string& key, const std::u16string& name, DWORD type,
                      const std::string& data) {
  KeyHandle handle(registry_);
  DWORD disposition = 0;
  // Creates the key or opens the existing one, so a first write needs no separate step. The value
  // is written only if this succeeds, and either failure is reported with its own code.
  LONG result = registry_.RegCreateKeyExA(RootKey(root), com::ToAnsi(key).c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, handle.out(), &disposition);
  if (result == ERROR_SUCCESS) {
    result = registry_.RegSetValueExA(handle.get(), com::ToAnsi(name).c_str(), 0, type,
                                      reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
  }
  if (result != ERROR_SUCCESS) Fail(result, KeyNamed(key), registry_);
}

void ComStore::SetString(com::RegistryRoot root, const std::u16string& key, const std::u16string& name,
                            const std::u16string& value) {
  std::string data = com::ToAnsi(value);
  // The terminator is part of the stored data and counts in its size: "z" is stored as 2 bytes and
  // an empty string as 1.
  data.push_back('\0');
  Set(root, key, name, REG_SZ, data);
}

void ComStore::SetDword(com::RegistryRoot root, const std::u16string& key, const std::u16string& name,
                           uint32_t value) {
  std::string data(4, '\0');
  // Lowest byte first, whatever the host's byte order: 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) data[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  Set(root, key, name, REG_DWORD, data);
}

// Asks twice: first without a buffer to learn the size, then for the data. The result is the raw
// bytes with their type, and callers check the type.
std::optional<std::pair<DWORD, std::string>> ComStore::Get(com::RegistryRoot root, const std::u16string& key,
                                                              const std::u16string& name) {
  KeyHandle handle(registry_);
  if (registry_.RegOpenKeyExA(RootKey(root), com::ToAnsi(key).c_str(), 0, KEY_READ, handle.out()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::string value_name = com::ToAnsi(name);
  DWORD type = 0;
  DWORD size = 0;
  if (registry_.RegQueryValueExA(handle.get(), value_name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::string data(size, '\0');
  if (registry_.RegQueryValueExA(handle.get(), value_name.c_str(), nullptr, &type,
                                 reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The second query writes back the size it filled, so the buffer is cut to that.
  data.resize(size);
  return std::make_pair(type, std::move(data));
}

std::optional<std::u16string> ComStore::GetString(com::RegistryRoot root, const std::u16string& key,
                                                     const std::u16string& name) {
  auto value = Get(root, key, name);
  // REG_EXPAND_SZ is accepted too, but its variables are returned unexpanded.
  if (!value || (value->first != REG_SZ && value->first != REG_EXPAND_SZ)) return std::nullopt;
  std::string& data = value->second;
  // Cuts at the first NUL, which drops the stored terminator; data without one is kept whole.
  if (size_t nul = data.find('\0'); nul != std::string::npos) data.resize(nul);
  return com::FromAnsi(data);
}

std::optional<uint32_t> ComStore::GetDword(com::RegistryRoot root, const std::u16string& key,
                                              const std::u16string& name) {
  auto value = Get(root, key, name);
  if (!value || value->first != REG_DWORD || value->second.size() != 4) return std::nullopt;
  uint32_t result = 0;
  // Starts at the highest byte, so 78 56 34 12 gives 0x12345678 again. The cast to uint8_t keeps a
  // byte above 0x7F from being sign-extended over the bytes already read.
  for (int i = 3; i >= 0; --i) result = (result << 8) | static_cast<uint8_t>(value->second[static_cast<size_t>(i)]);
  return result;
}

// A key that cannot be opened gives an empty list, just like a key without sub-keys.
std::vector<std::u16string> ComStore::SubKeys(com::RegistryRoot root, const std::u16string& key) {
  std::vector<std::u16string> names;
  KeyHandle handle(registry_);
  if (registry_.RegOpenKeyExA(RootKey(root), com::ToAnsi(key).c_str(), 0, KEY_READ, handle.out()) != ERROR_SUCCESS) {
    return names;
  }
  for (DWORD index = 0;; ++index) {
    char name[256];
    // Set again in each round, because the call replaces the buffer size with the length of the
    // name it found.
    DWORD length = sizeof name;
    LONG result = registry_.RegEnumKeyExA(handle.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) break;
    names.push_back(com::FromAnsi(std::string_view(name, length)));
  }
  return names;
}

bool ComStore::KeyExists(com::RegistryRoot root, const std::u16string& key) {
  KeyHandle handle(registry_);
  return registry_.RegOpenKeyExA(RootKey(root), com::ToAnsi(key).c_str(), 0, KEY_READ, handle.out()) == ERROR_SUCCESS;
}

// SubKeys returns a finished list before anything is deleted, so removals cannot shift the
// enumeration. A key that is already gone counts as deleted.
void ComStore::DeleteTree(com::RegistryRoot root, const std::u16string& key) {
  // The registry deletes only keys without sub-keys: the deepest go first.
  for (const std::u16string& sub : SubKeys(root, key)) DeleteTree(root, key + u"\\" + sub);
  LONG result = registry_.RegDeleteKeyA(RootKey(root), com::ToAnsi(key).c_str());
  if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) Fail(result, KeyNamed(key), registry_);
}

// A failure here concerns the whole batch, so the error names the registry file instead of a key.
void ComStore::WriteTogether(const std::function<void()>& writes) {
  LONG result = registry_.Together(writes);
  if (result != ERROR_SUCCESS) Fail(result, u"the registry file", registry_);
}

}  // namespace winreg
