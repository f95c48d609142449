/*
 * Answers the ANSI registry calls from a Hive that is held in memory or in a registry file. A
 * handle stands for an OpenKey (root, path and access), not for a pointer into the tree, so a key
 * is looked up anew at each use and may turn out to be gone. Reads go through FindKey and View,
 * changes through a callback given to Change. A callback checks its key again, because the file
 * may have changed since the first look. Text is converted on the way in and out.
 */
#include "platform/winreg/registry.h"

#include <algorithm>
#include <cstring>

#include "platform/com/text.h"

namespace winreg {
namespace {

constexpr size_t kMaxKeyNameLength = 255;

// A null name counts as an empty one: no further path for a sub-key, the unnamed value for a
// value.
std::u16string NameOf(const char* name) { return name ? com::FromAnsi(name) : std::u16string(); }

// Line breaks would break the registry file's lines, so no name holds one.
bool IsValidName(const std::u16string& name) {
  return name.find_first_of(u"\r\n") == std::u16string::npos;
}

// "a\b\c" below an open key; a trailing backslash is allowed, a leading or
// doubled one is not.
LONG SplitPath(const char* sub_key, KeyPath& path) {
  // Appends to path, which already holds the open key's own path. "a\b\" loses its last backslash,
  // then gives "a" (start 0, end 1) and "b" (start 2, no further backslash). After an error path
  // may hold some of the names, so callers drop it.
  std::u16string text = NameOf(sub_key);
  if (text.empty()) return ERROR_SUCCESS;
  if (text.front() == u'\\') return ERROR_BAD_PATHNAME;
  // Takes off one backslash only: "a\\" still ends in one, so its second name is empty and the
  // path is refused.
  if (text.back() == u'\\') text.pop_back();
  size_t start = 0;
  while (true) {
    size_t end = text.find(u'\\', start);
    std::u16string name = text.substr(start, end == std::u16string::npos ? end : end - start);
    if (name.empty()) return ERROR_BAD_PATHNAME;
    if (name.size() > kMaxKeyNameLength || !IsValidName(name)) return ERROR_INVALID_PARAMETER;
    path.push_back(std::move(name));
    if (end == std::u16string::npos) return ERROR_SUCCESS;
    start = end + 1;
  }
}

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Data as the registry keeps it: strings given in Windows-1252 become UTF-16LE.
std::vector<uint8_t> StoredData(DWORD type, const BYTE* data, DWORD size) {
  // Comes first because data may be null when size is 0.
  if (size == 0) return {};
  if (!IsStringType(type)) return {data, data + size};
  // The length is passed along, so zeros inside the data survive: the five bytes of a REG_MULTI_SZ
  // "a\0b\0\0" are stored as ten.
  std::string wide = com::ToUtf16Le(com::FromAnsi(std::string_view(reinterpret_cast<const char*>(data), size)));
  return {wide.begin(), wide.end()};
}

// Data as the "A" functions hand it out.
std::string AnsiData(const RegValue& value) {
  std::string_view raw(reinterpret_cast<const char*>(value.data.data()), value.data.size());
  if (!IsStringType(value.type)) return std::string(raw);
  return com::ToAnsi(com::FromUtf16Le(raw));
}

// Copies data to a caller's buffer of *size bytes; a null buffer asks for the size.
LONG CopyData(const std::string& data, BYTE* buffer, DWORD* size) {
  // With neither buffer nor size the caller wants only the type, or to know whether the value
  // exists.
  if (!size) return buffer ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  // The room must be saved before *size is overwritten with the full size. For 5 bytes of data and
  // a buffer of 4, *size becomes 5, the buffer is left alone and the caller can retry with enough
  // room.
  DWORD room = *size;
  *size = static_cast<DWORD>(data.size());
  if (!buffer) return ERROR_SUCCESS;
  if (room < data.size()) return ERROR_MORE_DATA;
  std::memcpy(buffer, data.data(), data.size());
  return ERROR_SUCCESS;
}

// Copies a name and its terminating zero to a buffer of *length characters;
// *length becomes the name's length without the zero.
LONG CopyName(const std::u16string& name, char* buffer, DWORD* length) {
  if (!buffer || !length) return ERROR_INVALID_PARAMETER;
  std::string ansi = com::ToAnsi(name);
  // Equal is too small as well, since the zero needs a place: "abc" needs *length of at least 4.
  // On this error *length keeps the caller's number, unlike the size in CopyData.
  if (*length <= ansi.size()) return ERROR_MORE_DATA;
  std::memcpy(buffer, ansi.c_str(), ansi.size() + 1);
  *length = static_cast<DWORD>(ansi.size());
  return ERROR_SUCCESS;
}

// For results the caller may decline by passing null.
void Put(DWORD* out, size_t value) {
  if (out) *out = static_cast<DWORD>(value);
}

}  // namespace

Registry::Registry() = default;

Registry::Registry(std::unique_ptr<RegistryFile> file) : file_(std::move(file)) {}

std::string Registry::FileName() const { return file_ ? file_->path() : std::string(); }

std::string Registry::Problem() const { return file_ ? file_->problem() : std::string(); }

// Null when the registry file cannot be read or parsed; the content in memory is always there.
const Hive* Registry::View() { return file_ ? file_->Load() : &memory_; }

// With a file the callback works on a copy that is dropped when it fails. In memory it works on
// the live content, so a callback has to make all its checks before it alters anything.
LONG Registry::Change(const std::function<LONG(Hive&)>& change) {
  return file_ ? file_->Update(change) : change(memory_);
}

LONG Registry::Together(const std::function<void()>& changes) {
  if (file_) return file_->Together(changes);
  changes();
  return ERROR_SUCCESS;
}

// The roots are not in the handle table and grant every access. For other handles the caller gets
// a copy, so adding a sub-key path to it does not move the open handle.
LONG Registry::Resolve(HKEY hKey, OpenKey& key) const {
  if (Hive::IsRoot(hKey)) {
    key = {hKey, {}, KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  auto it = open_.find(hKey);
  if (it == open_.end()) return ERROR_INVALID_HANDLE;
  key = it->second;
  return ERROR_SUCCESS;
}

LONG Registry::ResolveWith(HKEY hKey, REGSAM needed, OpenKey& key) const {
  LONG result = Resolve(hKey, key);
  // Every bit of needed must have been asked for when the handle was opened; one missing bit is
  // enough to refuse.
  if (result == ERROR_SUCCESS && (key.access & needed) != needed) return ERROR_ACCESS_DENIED;
  return result;
}

// Null means a missing key or an unreadable file alike. The pointer leads into content that the
// next refresh or change may replace, so it is used within the same call and not kept.
const RegKey* Registry::FindKey(const OpenKey& key) {
  const Hive* hive = View();
  return hive ? hive->Find(key.root, key.path) : nullptr;
}

HKEY Registry::AddHandle(OpenKey key) {
  // Numbers only count up (0x100, 0x101, ...), so a closed handle is not mistaken for one opened
  // later.
  HKEY handle = next_handle_++;
  open_[handle] = std::move(key);
  return handle;
}

LONG Registry::RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD, REGSAM samDesired,
                             HKEY* phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  LONG result = Resolve(hKey, key);
  if (result == ERROR_SUCCESS) result = SplitPath(lpSubKey, key.path);
  if (result != ERROR_SUCCESS) return result;
  // An unreadable registry file also ends here, as if the key were missing; Problem() tells the
  // two apart.
  if (!FindKey(key)) return ERROR_FILE_NOT_FOUND;
  // Recorded here, and checked by ResolveWith when the handle is used.
  key.access = samDesired;
  *phkResult = AddHandle(std::move(key));
  return ERROR_SUCCESS;
}

LONG Registry::RegCreateKeyExA(HKEY hKey, const char* lpSubKey, DWORD, const char*, DWORD,
                               REGSAM samDesired, const void*, HKEY* phkResult,
                               DWORD* lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  OpenKey parent;
  LONG result = Resolve(hKey, parent);
  // The parent is kept apart from the key, because its access and its path are both needed below.
  OpenKey key = parent;
  if (result == ERROR_SUCCESS) result = SplitPath(lpSubKey, key.path);
  if (result != ERROR_SUCCESS) return result;

  bool created = false;
  // A key that exists is opened without KEY_CREATE_SUB_KEY, and without locking or writing the
  // file.
  if (!FindKey(key)) {
    if (!(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    result = Change([&](Hive& hive) {
      // Another program may have deleted the parent since FindKey looked; Create would bring it
      // back along with the new key.
      if (!hive.Find(parent.root, parent.path)) return ERROR_KEY_DELETED;
      hive.Create(key.root, key.path, &created);
      return ERROR_SUCCESS;
    });
    if (result != ERROR_SUCCESS) return result;
  }
  // Rests on what Create found in the latest content, not on the first look above.
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  key.access = samDesired;
  *phkResult = AddHandle(std::move(key));
  return ERROR_SUCCESS;
}

// Closing a root succeeds and does nothing. Closing another handle twice gives
// ERROR_INVALID_HANDLE the second time.
LONG Registry::RegCloseKey(HKEY hKey) {
  if (Hive::IsRoot(hKey)) return ERROR_SUCCESS;
  return open_.erase(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG Registry::RegDeleteKeyA(HKEY hKey, const char* lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  LONG result = Resolve(hKey, key);
  if (result == ERROR_SUCCESS) result = SplitPath(lpSubKey, key.path);
  if (result != ERROR_SUCCESS) return result;
  // The path counts from the root, so it is empty only for a root with no sub-key named. The end()
  // - 1 below relies on this check.
  if (key.path.empty()) return ERROR_ACCESS_DENIED;  // a root, or the open key itself
  if (!FindKey(key)) return ERROR_FILE_NOT_FOUND;
  return Change([&](Hive& hive) {
    // A key is erased from its parent's map: for Software\Test, the path {Software} is looked up
    // and "Test" erased there.
    KeyPath parent_path(key.path.begin(), key.path.end() - 1);
    RegKey* parent = hive.Find(key.root, parent_path);
    if (!parent) return ERROR_FILE_NOT_FOUND;
    auto it = parent->subkeys.find(key.path.back());
    if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    if (!it->second.subkeys.empty()) return ERROR_ACCESS_DENIED;  // sub-keys go first
    // The key's values go with it. Handles open on it stay in the table until closed, and calls
    // that read or set values through them give ERROR_KEY_DELETED while the key is missing.
    parent->subkeys.erase(it);
    return ERROR_SUCCESS;
  });
}

LONG Registry::RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD*, DWORD* lpType,
                                BYTE* lpData, DWORD* lpcbData) {
  OpenKey key;
  LONG result = ResolveWith(hKey, KEY_QUERY_VALUE, key);
  if (result != ERROR_SUCCESS) return result;
  const RegKey* found = FindKey(key);
  if (!found) return ERROR_KEY_DELETED;
  auto it = found->values.find(NameOf(lpValueName));
  if (it == found->values.end()) return ERROR_FILE_NOT_FOUND;
  // Set before the data is copied, so the caller learns the type even when the buffer is too
  // small.
  if (lpType) *lpType = it->second.type;
  return CopyData(AnsiData(it->second), lpData, lpcbData);
}

LONG Registry::RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD, DWORD dwType,
                              const BYTE* lpData, DWORD cbData) {
  OpenKey key;
  LONG result = ResolveWith(hKey, KEY_SET_VALUE, key);
  if (result != ERROR_SUCCESS) return result;
  std::u16string name = NameOf(lpValueName);
  // Refused before Change, so bad arguments never lock the file. Null data with a size of 0 is
  // allowed and stores an empty value.
  if (!IsValidName(name) || (!lpData && cbData)) return ERROR_INVALID_PARAMETER;
  RegValue value{dwType, StoredData(dwType, lpData, cbData)};
  return Change([&](Hive& hive) {
    RegKey* target = hive.Find(key.root, key.path);
    if (!target) return ERROR_KEY_DELETED;
    // Adds the value or replaces the old one, type included. Setting what is already there leaves
    // the content equal, and the file is then not rewritten.
    target->values[name] = value;
    return ERROR_SUCCESS;
  });
}

LONG Registry::RegDeleteValueA(HKEY hKey, const char* lpValueName) {
  OpenKey key;
  LONG result = ResolveWith(hKey, KEY_SET_VALUE, key);
  if (result != ERROR_SUCCESS) return result;
  std::u16string name = NameOf(lpValueName);
  const RegKey* found = FindKey(key);
  if (!found) return ERROR_KEY_DELETED;
  // A value that is missing is reported from the cached content, without taking the lock.
  if (!found->values.contains(name)) return ERROR_FILE_NOT_FOUND;
  return Change([&](Hive& hive) {
    RegKey* target = hive.Find(key.root, key.path);
    if (!target) return ERROR_KEY_DELETED;
    return target->values.erase(name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG Registry::RegEnumValueA(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName,
                             DWORD*, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  OpenKey key;
  LONG result = ResolveWith(hKey, KEY_QUERY_VALUE, key);
  if (result != ERROR_SUCCESS) return result;
  const RegKey* found = FindKey(key);
  if (!found) return ERROR_KEY_DELETED;
  // The index is a place in the current content, not a cursor: once value 0 is deleted, the former
  // value 1 has index 0. A caller that deletes while it enumerates has to allow for that.
  if (dwIndex >= found->values.size()) return ERROR_NO_MORE_ITEMS;
  const auto& [name, value] = *std::next(found->values.begin(), dwIndex);
  result = CopyName(name, lpValueName, lpcchValueName);
  // A name that does not fit leaves type and data untouched. When only the data does not fit,
  // *lpcchValueName already holds the name's length, so it must be reset to the buffer's size
  // before a retry.
  if (result != ERROR_SUCCESS) return result;
  if (lpType) *lpType = value.type;
  return CopyData(AnsiData(value), lpData, lpcbData);
}

LONG Registry::RegEnumKeyExA(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD*,
                             char* lpClass, DWORD* lpcchClass, void*) {
  OpenKey key;
  LONG result = ResolveWith(hKey, KEY_ENUMERATE_SUB_KEYS, key);
  if (result != ERROR_SUCCESS) return result;
  const RegKey* found = FindKey(key);
  if (!found) return ERROR_KEY_DELETED;
  if (dwIndex >= found->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  result = CopyName(std::next(found->subkeys.begin(), dwIndex)->first, lpName, lpcchName);
  if (result == ERROR_SUCCESS && lpClass && lpcchClass) {  // keys carry no class
    // The name has been copied by now; only the class's terminating zero lacks room.
    if (*lpcchClass == 0) return ERROR_MORE_DATA;
    lpClass[0] = '\0';
    *lpcchClass = 0;
  }
  return result;
}

LONG Registry::RegQueryInfoKeyA(HKEY hKey, char* lpClass, DWORD* lpcchClass, DWORD*,
                                DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                                DWORD* lpcValues, DWORD* lpcbMaxValueNameLen,
                                DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor, void*) {
  OpenKey key;
  LONG result = ResolveWith(hKey, KEY_QUERY_VALUE, key);
  if (result != ERROR_SUCCESS) return result;
  const RegKey* found = FindKey(key);
  if (!found) return ERROR_KEY_DELETED;
  // Reads the class buffer's size, so it must come before that size is set to 0.
  if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = '\0';
  Put(lpcchClass, 0);
  Put(lpcbMaxClassLen, 0);
  Put(lpcbSecurityDescriptor, 0);
  Put(lpcSubKeys, found->subkeys.size());
  Put(lpcValues, found->values.size());
  // Longest sizes are counted as the caller would receive them, in Windows-1252 bytes. Names count
  // without their terminating zero, so a name buffer needs one more; string data counts the zeros
  // stored with it.
  size_t longest_key = 0, longest_name = 0, longest_data = 0;
  for (const auto& [name, sub] : found->subkeys) longest_key = std::max(longest_key, com::ToAnsi(name).size());
  for (const auto& [name, value] : found->values) {
    longest_name = std::max(longest_name, com::ToAnsi(name).size());
    longest_data = std::max(longest_data, AnsiData(value).size());
  }
  Put(lpcbMaxSubKeyLen, longest_key);
  Put(lpcbMaxValueNameLen, longest_name);
  Put(lpcbMaxValueLen, longest_data);
  return ERROR_SUCCESS;
}

}  // namespace winreg
