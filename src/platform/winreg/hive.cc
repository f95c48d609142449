/*
 * Walks the in-memory key trees and maps root handles to their names. Find follows a path one map
 * lookup at a time and gives up at the first missing key, while Create adds what is missing; both
 * rely on the maps' case-blind order.
 */
#include "platform/winreg/hive.h"

#include <algorithm>

#include "platform/com/text.h"

namespace winreg {
namespace {

constexpr std::array<std::u16string_view, 4> kRootNames = {
    u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};

template <class Key>
Key* FindIn(Key* key, const KeyPath& path) {
  for (const std::u16string& name : path) {
    auto it = key->subkeys.find(name);
    if (it == key->subkeys.end()) return nullptr;
    key = &it->second;
  }
  return key;
}

}  // namespace

bool NoCaseLess::operator()(const std::u16string& a, const std::u16string& b) const {
  // Names are nearly always ASCII; the general mapping only for the rest.
  auto upper = [](char16_t c) -> char16_t {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    return com::UpperChar(c);
  };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char16_t x, char16_t y) { return upper(x) < upper(y); });
}

const RegKey* Hive::Find(HKEY root, const KeyPath& path) const {
  return IsRoot(root) ? FindIn(&Root(root), path) : nullptr;
}

RegKey* Hive::Find(HKEY root, const KeyPath& path) {
  return IsRoot(root) ? FindIn(&Root(root), path) : nullptr;
}

RegKey& Hive::Create(HKEY root, const KeyPath& path, bool* created) {
  RegKey* key = &Root(root);
  bool made = false;
  for (const std::u16string& name : path) {
    // An existing key is kept with its content and first spelling. The flag is overwritten at each
    // step, so it ends up describing the last key; an empty path leaves it false and yields the
    // root.
    auto [it, inserted] = key->subkeys.try_emplace(name);
    made = inserted;
    key = &it->second;
  }
  if (created) *created = made;
  return *key;
}

std::u16string_view RootName(HKEY root) {
  // Needs the four handles to be consecutive and in the order of kRootNames.
  return Hive::IsRoot(root) ? kRootNames[root - HKEY_CLASSES_ROOT] : std::u16string_view();
}

std::optional<HKEY> RootByName(std::u16string_view name) {
  for (size_t i = 0; i < kRootNames.size(); ++i) {
    if (com::EqualsNoCase(kRootNames[i], name)) return static_cast<HKEY>(HKEY_CLASSES_ROOT + i);
  }
  return std::nullopt;
}

}  // namespace winreg
