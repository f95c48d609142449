/*
 * Exercises the settings class against a registry object that belongs to each test. The fixture's
 * Stored and Store go to the registry functions directly, bypassing the class, so that what a
 * getter or setter did is judged by the raw DWORD. The first two tests walk the accessor table;
 * the last one uses a registry backed by a malformed file to see how errors come out.
 */
#include "addin/settings/m_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addin/settings/settings_key.h"
#include "platform/com/error.h"
#include "platform/com/text.h"

namespace settings {
namespace {

using namespace winreg;

struct Accessors {
  const char* name;
  bool (mSettings::*get)();
  void (mSettings::*set)(bool);
};

// Pairing member pointers with value names catches an accessor that is wired to another setting's
// value.
constexpr Accessors kAccessors[] = {
    {"ShowConstants", &mSettings::GetShowConstants, &mSettings::SetShowConstants},
    {"ShowVariables", &mSettings::GetShowVariables, &mSettings::SetShowVariables},
    {"ShowTypes", &mSettings::GetShowTypes, &mSettings::SetShowTypes},
    {"ShowEnums", &mSettings::GetShowEnums, &mSettings::SetShowEnums},
    {"ShowCompiler", &mSettings::GetShowCompiler, &mSettings::SetShowCompiler},
    {"ShowSectionEnd", &mSettings::GetShowSectionEnd, &mSettings::SetShowSectionEnd},
    {"SortByName", &mSettings::GetSortByName, &mSettings::SetSortByName},
    {"DisplayForm", &mSettings::GetDisplayForm, &mSettings::SetDisplayForm},
};

class mSettingsTest : public testing::Test {
 protected:
  // Runs after each test of the fixture, so a key handle left open on any path a test took fails
  // that test.
  void TearDown() override { EXPECT_EQ(registry_->OpenKeyCount(), 0); }

  // The stored DWORD, or nullopt when missing or of another type.
  std::optional<uint32_t> Stored(const char* name) {
    HKEY key = 0;
    std::string path = com::ToAnsi(SettingsKeyPath());
    if (registry_->RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    uint32_t value = 0;
    // The size goes in as the buffer's capacity and comes back as the length of the data, hence
    // the check against 4 afterwards.
    DWORD type = 0, size = 4;
    LONG result = registry_->RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    registry_->RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != 4) return std::nullopt;
    return value;
  }
  void Store(const char* name, uint32_t value) {
    HKEY key = 0;
    std::string path = com::ToAnsi(SettingsKeyPath());
    // Creating also opens a key that exists already, so this works whether or not the class has
    // written before.
    ASSERT_EQ(registry_->RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                         &key, nullptr),
              ERROR_SUCCESS);
    registry_->RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    registry_->RegCloseKey(key);
  }

  // Must stay declared before settings_, whose initializer copies this pointer; members are
  // initialized in declaration order.
  std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
  mSettings settings_{registry_};
};

TEST_F(mSettingsTest, AnEmptyRegistryReadsOnAndGetsTheDefaults) {
  for (const Accessors& a : kAccessors) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(Stored(a.name), std::nullopt);
    EXPECT_TRUE((settings_.*a.get)());
    // The DisplayForm default is -1, which reads as 0xFFFFFFFF in an unsigned DWORD.
    uint32_t expected = std::string_view(a.name) == "DisplayForm" ? 0xFFFFFFFF : 1;
    EXPECT_EQ(Stored(a.name), expected);
  }
  // Starts as true so that the false expected below can only come from Read itself.
  bool created = true;
  EXPECT_TRUE(settings_.Read(u"ShowTypes", &created));
  EXPECT_FALSE(created);
}

TEST_F(mSettingsTest, WritesStoreMinusOneOrZeroAndAnyNonZeroReadsOn) {
  for (const Accessors& a : kAccessors) {
    SCOPED_TRACE(a.name);
    (settings_.*a.set)(false);
    EXPECT_EQ(Stored(a.name), 0u);
    EXPECT_FALSE((settings_.*a.get)());
    (settings_.*a.set)(true);
    EXPECT_EQ(Stored(a.name), 0xFFFFFFFFu);
    EXPECT_TRUE((settings_.*a.get)());
    // Write stores 0 or 0xFFFFFFFF, so a plain 1 shows that any nonzero value counts as on.
    Store(a.name, 1);
    EXPECT_TRUE((settings_.*a.get)());
    Store(a.name, 0);
    EXPECT_FALSE((settings_.*a.get)());  // read from the registry each time
  }
}

TEST_F(mSettingsTest, AWriteThatCannotBeMadeRaisesTheWrappersError) {
  std::string dir = testing::TempDir() + "settings-broken";
  std::filesystem::create_directories(dir);
  std::string path = dir + "/registry.reg";
  std::ofstream(path) << "Windows Registry Editor Version 5.00\n\nnot a line of this format\n";
  auto registry = std::make_shared<Registry>(std::make_unique<RegistryFile>(path));
  mSettings settings(registry);
  try {
    settings.GetSortByName();
    ADD_FAILURE() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), registry::kErrRegistry);
    // The text names the default 1, so the error comes from the attempt to create the missing
    // value, not from looking it up.
    EXPECT_NE(com::ToUtf8(e.description()).find("Key: 'SortByName' to value: '1'"), std::string::npos);
  }
  EXPECT_EQ(registry->Problem(), path + ":3: a value outside a key section");
  EXPECT_THROW(settings.SetDisplayForm(false), com::Error);
  EXPECT_EQ(registry->OpenKeyCount(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace settings
