/*
 * Checks that the settings path comes back unchanged from its scrambled form, and that the built
 * library's bytes do not contain it.
 */
#include "addin/settings/settings_key.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "addin/settings/settings_key_config.h"
#include "platform/com/text.h"

namespace settings {
namespace {

TEST(SettingsKeyTest, UnscramblesToTheBuildSetting) {
  EXPECT_EQ(com::ToUtf8(SettingsKeyPath()), FERNWICK_SETTINGS_KEY);
}

TEST(SettingsKeyTest, TheLibraryDoesNotHoldThePathAsPlainText) {
  std::ifstream in(FERNWICK_SETTINGS_LIBRARY, std::ios::binary);
  // Without this stop, an unopened file would give no bytes and the search below would pass.
  ASSERT_TRUE(in) << FERNWICK_SETTINGS_LIBRARY;
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str().find(com::ToUtf8(SettingsKeyPath())), std::string::npos);
}

}  // namespace
}  // namespace settings
