// The registry's content in memory: four root keys, each a tree of keys
// holding typed values. Names compare without regard to case and keep the
// case they were created with, as the registry's do.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winreg/types.h"

namespace winreg {

struct NoCaseLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const;
};

// Raw bytes with their type. Strings (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ)
// are held as UTF-16LE, as Windows holds them; the "A" functions convert.
struct RegValue {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
  friend bool operator==(const RegValue&, const RegValue&) = default;
};

// Comment lines of a hand-edited file, kept with what they stand before.
using Comments = std::vector<std::u16string>;

struct RegKey {
  std::map<std::u16string, RegValue, NoCaseLess> values;  // "" is the default value
  std::map<std::u16string, RegKey, NoCaseLess> subkeys;
  Comments comments;                                          // before the key's line
  std::map<std::u16string, Comments, NoCaseLess> value_comments;  // before a value's line
  Comments trailing_comments;                                 // after the key's last value
  friend bool operator==(const RegKey&, const RegKey&) = default;
};

using KeyPath = std::vector<std::u16string>;

struct Hive {
  std::array<RegKey, 4> roots;  // indexed by root handle - HKEY_CLASSES_ROOT
  Comments comments;             // after the header line, before the first key

  static bool IsRoot(HKEY key) { return key >= HKEY_CLASSES_ROOT && key <= HKEY_USERS; }
  RegKey& Root(HKEY root) { return roots[root - HKEY_CLASSES_ROOT]; }
  const RegKey& Root(HKEY root) const { return roots[root - HKEY_CLASSES_ROOT]; }

  const RegKey* Find(HKEY root, const KeyPath& path) const;
  RegKey* Find(HKEY root, const KeyPath& path);
  // Creates the missing keys along the path; `created` tells whether the
  // last one was new.
  RegKey& Create(HKEY root, const KeyPath& path, bool* created = nullptr);
  friend bool operator==(const Hive&, const Hive&) = default;
};

// The names of the roots as export files write them.
std::u16string_view RootName(HKEY root);
std::optional<HKEY> RootByName(std::u16string_view name);

}  // namespace winreg
