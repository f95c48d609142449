/*
 * Keeps a registry in memory as one flat map from root and normalised path to a key with its
 * values. Writing goes through Ensure, which creates the key and its parents, and reading goes
 * through Find, which creates nothing. Subkeys are not stored as a tree but found by comparing
 * path prefixes. Names are matched in lower case.
 */
#include "platform/com/registry_store.h"

#include <algorithm>

#include "platform/com/text.h"

namespace com {
namespace {

// Makes different spellings of a key equal: "\Software\App\" becomes "software\app".
std::u16string Normal(const std::u16string& key) {
  std::u16string lower = LCase(key);
  while (!lower.empty() && lower.back() == u'\\') lower.pop_back();
  while (!lower.empty() && lower.front() == u'\\') lower.erase(0, 1);
  return lower;
}

}  // namespace

MemoryRegistryStore::Key& MemoryRegistryStore::Ensure(RegistryRoot root, const std::u16string& key) {
  std::u16string normal = Normal(key);
  // Parents exist whenever a child does, as in the registry.
  for (size_t at = normal.find(u'\\'); at != std::u16string::npos; at = normal.find(u'\\', at + 1)) {
    // For "a\b\c" this visits "a" and then "a\b". A key that exists already keeps its first
    // spelling and its creation number.
    auto [it, added] = keys_.try_emplace({root, normal.substr(0, at)});
    if (added) {
      it->second.path = key.substr(0, at);
      it->second.created = next_++;
    }
  }
  auto [it, added] = keys_.try_emplace({root, normal});
  if (added) {
    it->second.path = key;
    it->second.created = next_++;
  }
  return it->second;
}

const MemoryRegistryStore::Key* MemoryRegistryStore::Find(RegistryRoot root, const std::u16string& key) const {
  auto it = keys_.find({root, Normal(key)});
  return it == keys_.end() ? nullptr : &it->second;
}

void MemoryRegistryStore::SetString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                                    const std::u16string& value) {
  // Replaces the whole value, so a number stored before under this name is gone and GetDword finds
  // nothing.
  Ensure(root, key).values[LCase(name)] = Value{value, std::nullopt};
}

void MemoryRegistryStore::SetDword(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                                   uint32_t value) {
  Ensure(root, key).values[LCase(name)] = Value{std::nullopt, value};
}

std::optional<std::u16string> MemoryRegistryStore::GetString(RegistryRoot root, const std::u16string& key,
                                                             const std::u16string& name) {
  const Key* k = Find(root, key);
  if (!k) return std::nullopt;
  auto it = k->values.find(LCase(name));
  // A missing key, a missing name and a value that holds a number all give the same empty result.
  return it == k->values.end() ? std::nullopt : it->second.text;
}

std::optional<uint32_t> MemoryRegistryStore::GetDword(RegistryRoot root, const std::u16string& key,
                                                      const std::u16string& name) {
  const Key* k = Find(root, key);
  if (!k) return std::nullopt;
  auto it = k->values.find(LCase(name));
  return it == k->values.end() ? std::nullopt : it->second.dword;
}

std::vector<std::u16string> MemoryRegistryStore::SubKeys(RegistryRoot root, const std::u16string& key) {
  std::u16string prefix = Normal(key);
  // The backslash keeps "ab" from counting as a child of "a". An empty key leaves the prefix
  // empty, which lists the root's top-level keys.
  if (!prefix.empty()) prefix += u'\\';
  std::vector<std::pair<uint64_t, std::u16string>> found;
  for (const auto& [id, k] : keys_) {
    if (id.first != root || !id.second.starts_with(prefix)) continue;
    std::u16string rest = id.second.substr(prefix.size());
    // Only direct children count: under "a", the path "a\b" leaves "b" and is taken, while "a\b\c"
    // leaves "b\c" and is not.
    if (rest.empty() || rest.find(u'\\') != std::u16string::npos) continue;
    found.emplace_back(k.created, k.path.substr(k.path.size() - rest.size()));
  }
  // The creation number comes first in each pair, so the names come out in the order the keys were
  // made, not in the map's order.
  std::sort(found.begin(), found.end());
  std::vector<std::u16string> names;
  for (auto& f : found) names.push_back(std::move(f.second));
  return names;
}

bool MemoryRegistryStore::KeyExists(RegistryRoot root, const std::u16string& key) { return Find(root, key) != nullptr; }

void MemoryRegistryStore::DeleteTree(RegistryRoot root, const std::u16string& key) {
  std::u16string normal = Normal(key);
  std::erase_if(keys_, [&](const auto& entry) {
    const auto& [r, path] = entry.first;
    // Deleting "a" takes "a\b" with it but leaves "ab". Parents stay even when they become empty,
    // and a missing key changes nothing.
    return r == root && (path == normal || path.starts_with(normal + u'\\'));
  });
}

}  // namespace com
