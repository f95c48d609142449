// Our stand-in for the Windows registry, shaped like the ANSI functions:
// same names, arguments, flags and error codes. Names and string data go in
// and out as Windows-1252 bytes; inside, strings are UTF-16 as on Windows.
//
// A Registry is the context these functions run in: the content (in memory
// only, or kept in a registry file shared with other programs) and the
// table of open key handles, which a test can count to show that nothing
// was left open.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/winreg/hive.h"
#include "platform/winreg/registry_file.h"
#include "platform/winreg/types.h"

namespace winreg {

class Registry {
 public:
  Registry();  // in memory only
  explicit Registry(std::unique_ptr<RegistryFile> file);
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD ulOptions, REGSAM samDesired,
                     HKEY* phkResult);
  LONG RegCreateKeyExA(HKEY hKey, const char* lpSubKey, DWORD Reserved, const char* lpClass,
                       DWORD dwOptions, REGSAM samDesired, const void* lpSecurityAttributes,
                       HKEY* phkResult, DWORD* lpdwDisposition);
  LONG RegCloseKey(HKEY hKey);
  LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey);

  LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType,
                        BYTE* lpData, DWORD* lpcbData);
  LONG RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType,
                      const BYTE* lpData, DWORD cbData);
  LONG RegDeleteValueA(HKEY hKey, const char* lpValueName);

  LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName,
                     DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData);
  // The last-write time is not kept; lpftLastWriteTime is left alone.
  LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved,
                     char* lpClass, DWORD* lpcchClass, void* lpftLastWriteTime);
  LONG RegQueryInfoKeyA(HKEY hKey, char* lpClass, DWORD* lpcchClass, DWORD* lpReserved,
                        DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                        DWORD* lpcValues, DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen,
                        DWORD* lpcbSecurityDescriptor, void* lpftLastWriteTime);

  // Ours: runs `changes` so that they reach the registry file together,
  // written once (see RegistryFile::Together); ERROR_SUCCESS, or why the
  // file could not take them.
  LONG Together(const std::function<void()>& changes);

  // Handles opened and not yet closed (the roots do not count).
  int OpenKeyCount() const { return static_cast<int>(open_.size()); }

  // The registry file, and what is wrong with it, naming the file and line
  // (empty when all is well or when the registry is in memory only).
  std::string FileName() const;
  std::string Problem() const;

 private:
  struct OpenKey {
    HKEY root = 0;
    KeyPath path;
    REGSAM access = 0;
  };

  LONG Resolve(HKEY hKey, OpenKey& key) const;
  LONG ResolveWith(HKEY hKey, REGSAM needed, OpenKey& key) const;
  const RegKey* FindKey(const OpenKey& key);
  const Hive* View();
  LONG Change(const std::function<LONG(Hive&)>& change);
  HKEY AddHandle(OpenKey key);

  Hive memory_;
  std::unique_ptr<RegistryFile> file_;
  std::map<HKEY, OpenKey> open_;
  HKEY next_handle_ = 0x100;
};

}  // namespace winreg
