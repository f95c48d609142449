// Registry values as the add-in finds them: any type and bytes under the
// settings key (records of setting, type, length, data), then read as the
// add-in reads them. A read either gives a value or raises an error; it
// never crashes, and leaves no key open. A setting written reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "addin/registry/hx_registry.h"
#include "addin/settings/m_settings.h"
#include "addin/settings/option_snapshot.h"
#include "addin/settings/settings_key.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/winreg/registry.h"

using namespace winreg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto registry = std::make_shared<Registry>();
  const std::string path = com::ToAnsi(settings::SettingsKeyPath());
  HKEY key = 0;
  if (registry->RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr) != ERROR_SUCCESS)
    std::abort();
  struct Stored {
    std::u16string name;
    DWORD type;
  };
  std::vector<Stored> stored;
  for (size_t at = 0; at + 3 <= size;) {
    const uint8_t which = data[at], type = data[at + 1], length = data[at + 2] % 24;
    at += 3;
    const size_t n = std::min<size_t>(length, size - at);
    std::u16string name = which < 0xF0 ? std::u16string(settings::kSettings[which % 8].name) : u"";
    registry->RegSetValueExA(key, com::ToAnsi(name).c_str(), 0, type, data + at, static_cast<DWORD>(n));
    stored.push_back({name, type});
    at += n;
  }
  registry->RegCloseKey(key);

  // Every value read as the type it was stored with, as the generic reader does.
  registry::hxRegistry reg(registry);
  reg.ClassKey(static_cast<int32_t>(HKEY_CLASSES_ROOT));
  reg.SectionKey(settings::SettingsKeyPath());
  for (const Stored& s : stored) {
    reg.ValueKey(s.name);
    reg.ValueType(static_cast<int32_t>(s.type));
    try {
      (void)reg.ValueExists();
      (void)reg.Value();
    } catch (const com::Error&) {
    }
  }
  std::vector<std::u16string> names;
  int32_t count = 0;
  try {
    (void)reg.EnumerateValues(names, count);
  } catch (const com::Error&) {
  }

  settings::mSettings options(registry);
  std::optional<com::Error> failure;
  (void)settings::ReadDisplayOptions(options, &failure);
  for (const settings::SettingInfo& s : settings::kSettings) {
    try {
      (void)options.Read(s.name);
      const bool on = (size % 2) == 0;
      options.Write(s.name, on);
      if (options.Read(s.name) != on) std::abort();
    } catch (const com::Error&) {
    }
  }
  if (registry->OpenKeyCount() != 0) std::abort();
  return 0;
}
