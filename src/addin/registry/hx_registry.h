// hxRegistry: one registry value addressed through properties (root key,
// key path, value name, value type), read and written as a Variant.
//
//   hxRegistry reg(registry);
//   reg.ClassKey(HKEY_CURRENT_USER);
//   reg.SectionKey(u"Software\\Tools");
//   reg.ValueKey(u"ShowTypes");
//   reg.ValueType(REG_DWORD);
//   if (!reg.ValueExists()) reg.Value(int16_t{1});
//
// Texts go to and from the registry in the ANSI code page. Errors are
// raised as com::Error with the source "<component>.cRegistry"; reading
// never raises. Every key opened is closed again before a member returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/errors.h"
#include "platform/com/variant.h"
#include "platform/winreg/registry.h"

namespace registry {

// Error numbers of the class.
constexpr int32_t kErrRegistry = 26001;
constexpr int32_t kErrWriteRefused = com::kObjectError + 1048 + 26001;  // 0x800469A9

// "<component name>.cRegistry"
const std::u16string& RegistryErrorSource();

class hxRegistry {
 public:
  explicit hxRegistry(std::shared_ptr<winreg::Registry> registry);

  // Members in the order of the class interface.
  bool KeyExists();
  bool CreateKey();
  bool DeleteKey();
  bool DeleteValue();
  bool ValueExists();
  com::Variant Value();
  void Value(const com::Variant& vValue);
  // Names come back in registry order: element i is the (i+1)-th name.
  bool EnumerateValues(std::vector<std::u16string>& sKeyNames, int32_t& iKeyCount);
  bool EnumerateSections(std::vector<std::u16string>& sSect, int32_t& iSectCount);
  void CreateEXEAssociation(const std::u16string& sExePath, const std::u16string& sClassName,
                            const std::u16string& sClassDescription, const std::u16string& sAssociation,
                            const std::u16string& sOpenMenuText = u"&Open", bool bSupportPrint = false,
                            const std::u16string& sPrintMenuText = u"&Print", bool bSupportNew = false,
                            const std::u16string& sNewMenuText = u"&New", bool bSupportInstall = false,
                            const std::u16string& sInstallMenuText = u"", int32_t lDefaultIconIndex = 0);
  // vItems holds (name, text, command) triples, one verb each.
  void CreateAdditionalEXEAssociations(const std::u16string& sClassName,
                                       const std::vector<com::Variant>& vItems);
  int32_t ValueType() const { return ValueType_; }
  void ValueType(int32_t lType) { ValueType_ = lType; }
  int32_t ClassKey() const { return ClassKey_; }
  void ClassKey(int32_t lKey) { ClassKey_ = lKey; }
  const std::u16string& SectionKey() const { return SectionKey_; }
  void SectionKey(std::u16string sSectionKey) { SectionKey_ = std::move(sSectionKey); }
  const std::u16string& ValueKey() const { return ValueKey_; }
  void ValueKey(std::u16string sValueKey) { ValueKey_ = std::move(sValueKey); }
  const com::Variant& Default() const { return Default_; }
  void Default(com::Variant vDefault) { Default_ = std::move(vDefault); }

 private:
  struct Target {
    int32_t class_key;
    std::u16string section;
    std::u16string name;
  };
  Target Current() const { return {ClassKey_, SectionKey_, ValueKey_}; }
  void SetValueAt(const Target& target, int32_t type, const com::Variant& value);
  // Creates the key and sets the value; `disposition` tells whether the key is new.
  void SetValueIn(const Target& target, int32_t type, const com::Variant& value, winreg::DWORD& disposition);
  void WriteAssociation(const std::u16string& section, const std::u16string& text);
  bool OpenForReading(winreg::REGSAM access, winreg::HKEY& key);
  bool CanOpen(int32_t class_key, const std::u16string& section);

  std::shared_ptr<winreg::Registry> registry_;
  int32_t ClassKey_ = 0;
  std::u16string SectionKey_;
  std::u16string ValueKey_;
  int32_t ValueType_ = 0;
  com::Variant Default_;
};

}  // namespace registry
