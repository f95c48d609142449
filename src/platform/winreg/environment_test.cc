/*
 * Checks expansion against a fake lookup with two known names, and the char form against a
 * variable set in the real process environment.
 */
#include "platform/winreg/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace winreg {
namespace {

std::optional<std::u16string> FakeEnvironment(std::u16string_view name) {
  if (name == u"TEMP") return u"/tmp";
  if (name == u"A") return u"alpha";
  return std::nullopt;
}

TEST(ExpandEnvironmentStringsTest, ExpandsKnownNamesAndKeepsTheRest) {
  struct Case {
    std::u16string_view text, expanded;
  } cases[] = {
      {u"%TEMP%\\x", u"/tmp\\x"},
      {u"100%", u"100%"},
      {u"%%", u"%%"},
      {u"%A%%A%", u"alphaalpha"},
      {u"%UNSET%", u"%UNSET%"},
      {u"%UNSET%A%", u"%UNSET%A%"},
      {u"no references", u"no references"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ExpandEnvironmentStrings(c.text, FakeEnvironment), c.expanded);
  }
}

TEST(ExpandEnvironmentStringsTest, AnsiShapeReportsTheSizeNeeded) {
  ::setenv("FERNWICK_TEST_DIR", "/d", 1);
  // The text /d/file has 7 characters, so 8 are needed with the zero. A 4-byte buffer gets nothing
  // written, but the call returns 8 all the same, as it does for the 16-byte one.
  char small[4];
  EXPECT_EQ(ExpandEnvironmentStringsA("%FERNWICK_TEST_DIR%/file", small, sizeof small), 8u);
  char big[16];
  EXPECT_EQ(ExpandEnvironmentStringsA("%FERNWICK_TEST_DIR%/file", big, sizeof big), 8u);
  EXPECT_STREQ(big, "/d/file");
}

}  // namespace
}  // namespace winreg
