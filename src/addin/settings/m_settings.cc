/*
 * Maps a setting name to a REG_DWORD through one hxRegistry wrapper, built on first use and shared
 * by later calls. Read and Write both begin with SetUp, which points the wrapper at the settings
 * key, and then replace its REG_SZ type with REG_DWORD.
 */
#include "addin/settings/m_settings.h"

#include <algorithm>

#include "addin/settings/settings_key.h"

namespace settings {
namespace {

int16_t DefaultOf(std::u16string_view name) {
  auto it = std::find_if(std::begin(kSettings), std::end(kSettings),
                         [&](const SettingInfo& s) { return s.name == name; });
  // A name that is not in kSettings falls back to 1, so it is created as on.
  return it == std::end(kSettings) ? int16_t{1} : it->default_value;
}

}  // namespace

mSettings::mSettings(std::shared_ptr<winreg::Registry> registry) : registry_(std::move(registry)) {}

registry::hxRegistry& mSettings::SetUp() {
  if (!reg_) reg_ = std::make_unique<registry::hxRegistry>(registry_);
  reg_->ClassKey(static_cast<int32_t>(winreg::HKEY_CLASSES_ROOT));
  reg_->SectionKey(SettingsKeyPath());
  reg_->ValueType(static_cast<int32_t>(winreg::REG_SZ));
  return *reg_;
}

bool mSettings::Read(std::u16string_view name, bool* created) {
  registry::hxRegistry& reg = SetUp();
  reg.ValueKey(std::u16string(name));
  reg.ValueType(static_cast<int32_t>(winreg::REG_DWORD));
  if (created) *created = false;
  if (reg.ValueExists()) return !(reg.Value() == com::Variant(int32_t{0}));
  reg.Value(com::Variant(DefaultOf(name)));
  if (created) *created = true;
  // Correct only while each default in kSettings is nonzero, since the stored default is not read
  // back.
  return true;
}

void mSettings::Write(std::u16string_view name, bool on) {
  registry::hxRegistry& reg = SetUp();
  reg.ValueKey(std::u16string(name));
  reg.ValueType(static_cast<int32_t>(winreg::REG_DWORD));
  reg.Value(com::Variant(com::ToVbBool(on)));
}

}  // namespace settings
