/*
 * Reads, writes, deletes and lists registry keys and values for one current place, held in
 * ClassKey_, SectionKey_ and ValueKey_. Text is converted to ANSI on the way in and back on the
 * way out. Reading and listing treat a key that cannot be opened as absent and give the default or
 * an empty list, while creating, deleting and writing raise an error. Reading a value also stores
 * its type in ValueType_, and the next write to the current place uses that type.
 */
#include "addin/registry/hx_registry.h"

#include "addin/registry/registry_errors.h"
#include "platform/com/text.h"
#include "platform/winreg/environment.h"

namespace registry {
namespace {

using namespace winreg;

constexpr REGSAM kAllKeyRights = 0x3F;  // query, set, create sub-key, enumerate, notify, create link
constexpr DWORD kSectionNameLength = 256;  // the longest key name (255) and its zero

// Closes a key when it goes out of scope, also when an error is raised.
class OpenedKey {
 public:
  explicit OpenedKey(Registry& registry) : registry_(registry) {}
  // A copy would close the same handle a second time.
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  ~OpenedKey() {
    // The handle stays 0 until a call fills it through out(), so a key that was never opened is
    // not closed.
    if (key_) registry_.RegCloseKey(key_);
  }
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  Registry& registry_;
  HKEY key_ = 0;
};

std::string Ansi(const std::u16string& text) { return com::ToAnsi(text); }

// A "%" with another "%" at least two characters further on: «%A%» counts, «%%» does not.
bool HasEnvironmentReference(const std::u16string& text) {
  // In "%A%" the signs stand at 0 and 2, which is enough. In "100%" both searches find the same
  // one, which is not.
  size_t first = text.find(u'%');
  size_t last = text.rfind(u'%');
  return first != std::u16string::npos && last >= first + 2;
}

std::u16string TextOf(const std::vector<BYTE>& data, size_t length) {
  return com::FromAnsi(std::string_view(reinterpret_cast<const char*>(data.data()), length));
}

// Missing bytes count as 0, so 34 12 gives 0x1234. Bytes after the fourth are ignored.
int32_t LittleEndian(const std::vector<BYTE>& data) {
  uint32_t n = 0;
  for (size_t i = 0; i < 4 && i < data.size(); ++i) n |= static_cast<uint32_t>(data[i]) << (8 * i);
  return static_cast<int32_t>(n);
}

// Each byte pushes the earlier ones up, so 00 00 01 00 gives 256; a shorter value such as 01 02
// gives 0x0102.
int32_t BigEndian(const std::vector<BYTE>& data) {
  uint32_t n = 0;
  for (size_t i = 0; i < 4 && i < data.size(); ++i) n = n << 8 | data[i];
  return static_cast<int32_t>(n);
}

}  // namespace

hxRegistry::hxRegistry(std::shared_ptr<Registry> registry) : registry_(std::move(registry)) {}

// Reports failure instead of raising, so that readers can fall back to a default. The caller owns
// the key and has to close it.
bool hxRegistry::OpenForReading(REGSAM access, HKEY& key) {
  return registry_->RegOpenKeyExA(static_cast<HKEY>(ClassKey_), Ansi(SectionKey_).c_str(), 0, access, &key) ==
         ERROR_SUCCESS;
}

// A key that exists but refuses the right to query values counts as absent too. The handle is
// closed again on return.
bool hxRegistry::CanOpen(int32_t class_key, const std::u16string& section) {
  OpenedKey key(*registry_);
  return registry_->RegOpenKeyExA(static_cast<HKEY>(class_key), Ansi(section).c_str(), 0, KEY_QUERY_VALUE,
                                  key.out()) == ERROR_SUCCESS;
}

bool hxRegistry::KeyExists() { return CanOpen(ClassKey_, SectionKey_); }

// Succeeds for a key that is already there as well, since RegCreateKeyExA then opens it.
bool hxRegistry::CreateKey() {
  OpenedKey key(*registry_);
  if (registry_->RegCreateKeyExA(static_cast<HKEY>(ClassKey_), Ansi(SectionKey_).c_str(), 0, "",
                                 REG_OPTION_NON_VOLATILE, kAllKeyRights, nullptr, key.out(),
                                 nullptr) != ERROR_SUCCESS) {
    RaiseRegistryError(kErrRegistry, CreateKeyFailure(SectionKey_));
  }
  return true;
}

bool hxRegistry::DeleteKey() {
  if (registry_->RegDeleteKeyA(static_cast<HKEY>(ClassKey_), Ansi(SectionKey_).c_str()) != ERROR_SUCCESS) {
    RaiseRegistryError(kErrRegistry, DeleteKeyFailure(ClassKey_, SectionKey_));
  }
  return true;
}

bool hxRegistry::DeleteValue() {
  OpenedKey key(*registry_);
  // Opening and deleting fail with different messages, so the user can tell a missing key from a
  // missing value.
  if (registry_->RegOpenKeyExA(static_cast<HKEY>(ClassKey_), Ansi(SectionKey_).c_str(), 0, kAllKeyRights,
                               key.out()) != ERROR_SUCCESS) {
    RaiseRegistryError(kErrRegistry, OpenForDeleteFailure(ClassKey_, SectionKey_));
  }
  if (registry_->RegDeleteValueA(key.get(), Ansi(ValueKey_).c_str()) != ERROR_SUCCESS) {
    RaiseRegistryError(kErrRegistry, DeleteValueFailure(ClassKey_, SectionKey_, ValueKey_));
  }
  return true;
}

bool hxRegistry::ValueExists() {
  OpenedKey key(*registry_);
  if (!OpenForReading(KEY_QUERY_VALUE, *key.out())) return false;
  BYTE probe = 0;
  DWORD type = 0, size = 0;
  // Offers no room for data: an empty value gives ERROR_SUCCESS and a longer one ERROR_MORE_DATA,
  // and both prove that it exists.
  LONG result = registry_->RegQueryValueExA(key.get(), Ansi(ValueKey_).c_str(), nullptr, &type, &probe, &size);
  return result == ERROR_SUCCESS || result == ERROR_MORE_DATA;
}

com::Variant hxRegistry::Value() {
  OpenedKey key(*registry_);
  if (!OpenForReading(KEY_QUERY_VALUE, *key.out())) return Default_;
  std::string name = Ansi(ValueKey_);
  BYTE probe = 0;
  DWORD type = 0, size = 0;
  // The first query fetches only type and size, the second fills a buffer of that size.
  LONG result = registry_->RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, &probe, &size);
  if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return Default_;
  // Changes what a later write does: after reading a REG_DWORD, writing a text is passed over, and
  // after a REG_MULTI_SZ a write raises an error.
  ValueType_ = static_cast<int32_t>(type);

  std::vector<BYTE> data(size);
  if (size > 0 &&
      registry_->RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
    return Default_;
  }
  data.resize(size);
  // Used for the text types only: "abc" is stored in 4 bytes and gives 3. With REG_MULTI_SZ just
  // the last zero goes, and those between the strings stay in the text.
  size_t text_length = size > 0 ? size - 1 : 0;  // without the final zero
  switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ:
      return TextOf(data, text_length);
    case REG_EXPAND_SZ: {
      std::string text(reinterpret_cast<const char*>(data.data()), text_length);
      // The first call returns the length needed, final zero included, which is why one is taken
      // off below.
      DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
      std::vector<char> expanded(needed);
      ExpandEnvironmentStringsA(text.c_str(), expanded.data(), needed);
      return com::FromAnsi(std::string_view(expanded.data(), needed - 1));
    }
    case REG_DWORD:
      return LittleEndian(data);
    case REG_DWORD_BIG_ENDIAN:
      return BigEndian(data);
    default:
      return data;
  }
}

void hxRegistry::Value(const com::Variant& vValue) { SetValueAt(Current(), ValueType_, vValue); }

void hxRegistry::SetValueAt(const Target& target, int32_t type, const com::Variant& value) {
  // The key and its value reach the registry file in one write. When that
  // write fails, the error is the one the first change that wrote would
  // have raised: the new key's, else the value's.
  DWORD disposition = 0;
  // Errors found inside SetValueIn are raised from there; the returned code is that of the joint
  // write.
  LONG written = registry_->Together([&] { SetValueIn(target, type, value, disposition); });
  if (written != ERROR_SUCCESS) {
    RaiseRegistryError(disposition == REG_CREATED_NEW_KEY ? kErrRegistry : kErrWriteRefused,
                       WriteFailure(target.class_key, target.section, target.name, value));
  }
}

// Creates the key if it is missing before looking at the value. Meant to run inside Together, and
// leaves in disposition whether the key is new.
void hxRegistry::SetValueIn(const Target& target, int32_t type, const com::Variant& value, DWORD& disposition) {
  OpenedKey key(*registry_);
  if (registry_->RegCreateKeyExA(static_cast<HKEY>(target.class_key), Ansi(target.section).c_str(), 0, "",
                                 REG_OPTION_NON_VOLATILE, kAllKeyRights, nullptr, key.out(),
                                 &disposition) != ERROR_SUCCESS) {
    RaiseRegistryError(kErrRegistry, WriteFailure(target.class_key, target.section, target.name, value));
  }
  std::string name = Ansi(target.name);
  auto set = [&](DWORD stored_type, const void* data, size_t size) {
    return registry_->RegSetValueExA(key.get(), name.c_str(), 0, stored_type, static_cast<const BYTE*>(data),
                                     static_cast<DWORD>(size));
  };
  LONG result = ERROR_SUCCESS;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      std::u16string text = value.ToText();
      std::string data = Ansi(text);
      // The text decides the type, not the caller: "%A%" is stored as REG_EXPAND_SZ even when
      // REG_SZ was asked for, and plain text the other way round. The extra byte is the final zero
      // that Value() cuts off again.
      result = set(HasEnvironmentReference(text) ? REG_EXPAND_SZ : REG_SZ, data.c_str(), data.size() + 1);
      break;
    }
    case REG_BINARY:
      // Only a byte array can be stored as binary; other kinds raise before the value is touched.
      if (value.type() != com::Variant::Type::kBytes) RaiseRegistryError(kErrRegistry, u"");
      result = set(REG_BINARY, value.Bytes().data(), value.Bytes().size());
      break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
      // Only whole numbers of 16 or 32 bits are written; anything else is
      // passed over without a word.
      if (value.type() == com::Variant::Type::kInteger || value.type() == com::Variant::Type::kLong) {
        // Goes through a signed number first, since converting a negative double straight to
        // unsigned is undefined. -1 becomes 0xFFFFFFFF.
        uint32_t n = static_cast<uint32_t>(static_cast<int32_t>(value.AsDouble()));
        BYTE data[4] = {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16),
                        static_cast<BYTE>(n >> 24)};
        // Both number types are stored as REG_DWORD, low byte first: 300 is written as 2C 01 00
        // 00.
        result = set(REG_DWORD, data, sizeof data);
      }
      break;
    default:
      // Types without a case above, REG_MULTI_SZ among them, cannot be written and end in the
      // error below.
      result = ERROR_INVALID_DATA;
  }
  if (result != ERROR_SUCCESS) {
    RaiseRegistryError(kErrWriteRefused, WriteFailure(target.class_key, target.section, target.name, value));
  }
}

// The results are reset first, so a key that cannot be opened gives an empty list and still
// returns true.
bool hxRegistry::EnumerateValues(std::vector<std::u16string>& sKeyNames, int32_t& iKeyCount) {
  sKeyNames.clear();
  iKeyCount = 0;
  OpenedKey key(*registry_);
  if (!OpenForReading(KEY_QUERY_VALUE, *key.out())) return true;
  DWORD longest = 0;
  registry_->RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest,
                              nullptr, nullptr, nullptr);
  // The longest length leaves out the final zero, hence one more byte.
  std::vector<char> name(longest + 1);
  for (DWORD index = 0;; ++index) {
    // Has to be set anew in each round, because the call replaces it with the length of the name
    // it found.
    DWORD length = longest + 1;
    // Running out of values is the normal end, but another error stops the list in the same way
    // and keeps what was found so far.
    if (registry_->RegEnumValueA(key.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    sKeyNames.push_back(com::FromAnsi(std::string_view(name.data(), length)));
    ++iKeyCount;
  }
  return true;
}

bool hxRegistry::EnumerateSections(std::vector<std::u16string>& sSect, int32_t& iSectCount) {
  sSect.clear();
  iSectCount = 0;
  OpenedKey key(*registry_);
  // Needs the right to list sub-keys, unlike EnumerateValues, which needs the one to query values.
  if (!OpenForReading(KEY_ENUMERATE_SUB_KEYS, *key.out())) return true;
  for (DWORD index = 0;; ++index) {
    // Key names have a fixed limit, so the buffer needs no query for the longest name first.
    char name[kSectionNameLength] = {};
    DWORD length = kSectionNameLength;
    if (registry_->RegEnumKeyExA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    sSect.push_back(com::FromAnsi(std::string_view(name)));  // cut at the first zero
    ++iSectCount;
  }
  return true;
}

}  // namespace registry
