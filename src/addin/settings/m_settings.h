// mSettings: the eight Boolean settings the add-in keeps in the registry,
// REG_DWORD values under one key below HKEY_CLASSES_ROOT. Every read goes to
// the registry (there is no cache); a read of a missing value creates it
// with its default. Errors are those of hxRegistry, raised to the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "addin/registry/hx_registry.h"
#include "platform/winreg/registry.h"

namespace settings {

struct SettingInfo {
  std::u16string_view name;
  int16_t default_value;  // written when the value is missing
};

// In the order of the settings table.
constexpr SettingInfo kSettings[] = {
    {u"ShowConstants", 1}, {u"ShowVariables", 1}, {u"ShowTypes", 1},   {u"ShowEnums", 1},
    {u"ShowCompiler", 1},  {u"ShowSectionEnd", 1}, {u"SortByName", 1}, {u"DisplayForm", -1},
};

class mSettings {
 public:
  explicit mSettings(std::shared_ptr<winreg::Registry> registry);

  bool GetShowConstants() { return Read(u"ShowConstants"); }
  void SetShowConstants(bool bOn) { Write(u"ShowConstants", bOn); }
  bool GetShowVariables() { return Read(u"ShowVariables"); }
  void SetShowVariables(bool bOn) { Write(u"ShowVariables", bOn); }
  bool GetShowTypes() { return Read(u"ShowTypes"); }
  void SetShowTypes(bool bOn) { Write(u"ShowTypes", bOn); }
  bool GetShowEnums() { return Read(u"ShowEnums"); }
  void SetShowEnums(bool bOn) { Write(u"ShowEnums", bOn); }
  bool GetShowCompiler() { return Read(u"ShowCompiler"); }
  void SetShowCompiler(bool bOn) { Write(u"ShowCompiler", bOn); }
  bool GetShowSectionEnd() { return Read(u"ShowSectionEnd"); }
  void SetShowSectionEnd(bool bOn) { Write(u"ShowSectionEnd", bOn); }
  bool GetSortByName() { return Read(u"SortByName"); }
  void SetSortByName(bool bOn) { Write(u"SortByName", bOn); }
  bool GetDisplayForm() { return Read(u"DisplayForm"); }
  void SetDisplayForm(bool bOn) { Write(u"DisplayForm", bOn); }

  // The routines behind the sixteen above, by value name (one of kSettings).
  // `created` tells whether the read found the value missing and wrote it.
  bool Read(std::u16string_view name, bool* created = nullptr);
  void Write(std::u16string_view name, bool on);

  winreg::Registry& registry() { return *registry_; }

 private:
  registry::hxRegistry& SetUp();

  std::shared_ptr<winreg::Registry> registry_;
  std::unique_ptr<registry::hxRegistry> reg_;  // created on first use
};

}  // namespace settings
