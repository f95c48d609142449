/*
 * Checks hxRegistry from both sides against a Registry object: Put seeds raw bytes for the class
 * to read, and Get fetches the raw bytes the class wrote, so neither direction is tested only
 * against itself. The fixture points reg_ at one section under HKEY_CURRENT_USER, and a test then
 * picks ValueKey and ValueType before it calls a member. Both properties carry over from call to
 * call, and reading a value changes ValueType. A separate test puts the registry on a file whose
 * writes can be made to fail.
 */
#include "addin/registry/hx_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "addin/registry/registry_test_support.h"
#include "platform/os/fault_file_system.h"

namespace registry {
namespace {

using namespace winreg;
using com::Variant;

// registry_ is declared before reg_ because members are initialised in that order and reg_ is
// built from the pointer.
class hxRegistryTest : public testing::Test {
 protected:
  hxRegistryTest() {
    reg_.ClassKey(static_cast<int32_t>(HKEY_CURRENT_USER));
    reg_.SectionKey(u"Software\\Tools");
  }
  // Runs after each test of the fixture, so a key left open on an early return or a raised error
  // fails the test that caused it.
  void TearDown() override { EXPECT_EQ(registry_->OpenKeyCount(), 0); }

  // Creates the key if needed and stores the bytes exactly as given: a text's terminating zero
  // must be part of `data`. A failed ASSERT leaves only this helper; the calling test goes on.
  void Put(const char* name, DWORD type, std::string_view data) {
    HKEY key = 0;
    ASSERT_EQ(registry_->RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tools", 0, nullptr, 0, KEY_ALL_ACCESS,
                                         nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(registry_->RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                        static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    registry_->RegCloseKey(key);
  }
  // `found` is false when the key is missing as well as when the value is. Stored reads into 512
  // bytes, so test values have to stay within that.
  StoredValue Get(const char* name) { return Stored(*registry_, HKEY_CURRENT_USER, "Software\\Tools", name); }

  std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
  hxRegistry reg_{registry_};
};

TEST_F(hxRegistryTest, ValueExistsAlsoForAValueWithoutData) {
  EXPECT_FALSE(reg_.ValueExists());  // no key yet
  EXPECT_FALSE(reg_.KeyExists());
  // A value of zero bytes still exists; a check based on the size of the data would miss it.
  Put("Empty", REG_BINARY, "");
  Put("Full", REG_DWORD, std::string(4, '\0'));
  EXPECT_TRUE(reg_.KeyExists());
  for (const char16_t* name : {u"Empty", u"Full"}) {
    reg_.ValueKey(name);
    EXPECT_TRUE(reg_.ValueExists());
  }
  reg_.ValueKey(u"Missing");
  EXPECT_FALSE(reg_.ValueExists());
}

TEST_F(hxRegistryTest, ReadingAMissingValueGivesDefaultAndLeavesValueType) {
  reg_.Default(Variant(u"fallback"));
  // Set to something other than the initial 0, so that a failed read that reset or changed the
  // type would show at the end.
  reg_.ValueType(REG_BINARY);
  reg_.ValueKey(u"Missing");
  EXPECT_EQ(reg_.Value(), Variant(u"fallback"));  // key missing
  // Creates the key under another name, so the next read gets past opening the key and fails at
  // the value itself.
  Put("Other", REG_DWORD, std::string(4, '\0'));
  EXPECT_EQ(reg_.Value(), Variant(u"fallback"));  // value missing
  EXPECT_EQ(reg_.ValueType(), static_cast<int32_t>(REG_BINARY));
}

TEST_F(hxRegistryTest, ReadsEachTypeAndTakesItsValueType) {
  ::setenv("FERNWICK_HX_TEST", "/scratch", 1);
  // The lengths are spelled out because the data holds zero bytes, where a plain literal would be
  // cut short. One terminating zero is dropped from texts: the 5 bytes of "Multi" become 4
  // characters, still ending in the zero of "b". The DWORD bytes fe ff ff ff read as -2, while the
  // big-endian 00 00 00 05 reads as 5. Types without a conversion of their own, here REG_LINK and
  // 11, come back as byte arrays.
  struct Case {
    const char* name;
    DWORD type;
    std::string data;
    Variant expected;
  } cases[] = {
      {"Text", REG_SZ, std::string("caf\xe9\0", 5), Variant(u"caf\u00e9")},
      {"Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5), Variant(std::u16string(u"a\0b\0", 4))},
      {"Expand", REG_EXPAND_SZ, std::string("%FERNWICK_HX_TEST%\\x\0", 21), Variant(u"/scratch\\x")},
      {"Dword", REG_DWORD, std::string("\xfe\xff\xff\xff", 4), Variant(int32_t{-2})},
      {"BigEndian", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\5", 4), Variant(int32_t{5})},
      {"Binary", REG_BINARY, std::string("\0\1", 2), Variant(std::vector<uint8_t>{0, 1})},
      {"Link", REG_LINK, std::string("x\0", 2), Variant(std::vector<uint8_t>{'x', 0})},
      {"Qword", 11, std::string(8, '\1'), Variant(std::vector<uint8_t>(8, 1))},
      {"EmptyText", REG_SZ, std::string(), Variant(u"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.name, c.type, c.data);
    reg_.ValueKey(com::FromUtf8(c.name));
    // Clears the type left by the previous case, so the last check proves that this read set it.
    reg_.ValueType(0);
    Variant value = reg_.Value();
    // The kind is compared on its own, so the test does not depend on how == treats Variants of
    // different kinds.
    EXPECT_EQ(value.type(), c.expected.type());
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(reg_.ValueType(), static_cast<int32_t>(c.type));
  }
}

TEST_F(hxRegistryTest, TextIsStoredExpandableOnlyWithAReferenceInIt) {
  struct Case {
    std::u16string text;
    DWORD stored_type;
  } cases[] = {
      {u"%TEMP%\\x", REG_EXPAND_SZ}, {u"%A%", REG_EXPAND_SZ}, {u"100%", REG_SZ}, {u"%%", REG_SZ}, {u"plain", REG_SZ},
  };
  // The text decides the stored type, not the ValueType asked for: "%TEMP%\x" under REG_SZ is
  // stored as REG_EXPAND_SZ, and "plain" under REG_EXPAND_SZ as REG_SZ. One percent sign, or two
  // with nothing between them, is no reference. Each case overwrites the same value, so its type
  // has to change along with its data.
  for (DWORD value_type : {REG_SZ, REG_EXPAND_SZ}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(com::ToUtf8(c.text));
      reg_.ValueKey(u"Text");
      reg_.ValueType(static_cast<int32_t>(value_type));
      reg_.Value(Variant(c.text));
      StoredValue stored = Get("Text");
      EXPECT_EQ(stored.type, c.stored_type);
      // The stored size counts one terminating zero after the ANSI bytes.
      EXPECT_EQ(stored.data, com::ToAnsi(c.text) + '\0');
    }
  }
}

// An int16_t is widened with its sign, so -1 becomes ff ff ff ff. A write asked for as
// REG_DWORD_BIG_ENDIAN is stored as plain REG_DWORD, low byte first: 5 gives 05 00 00 00, and type
// and bytes agree when it is read back.
TEST_F(hxRegistryTest, WholeNumbersAreStoredAsLittleEndianDwords) {
  struct Case {
    DWORD value_type;
    Variant value;
    std::string bytes;
  } cases[] = {
      {REG_DWORD, Variant(int16_t{1}), std::string("\1\0\0\0", 4)},
      {REG_DWORD, Variant(int16_t{-1}), std::string("\xff\xff\xff\xff", 4)},
      {REG_DWORD, Variant(int32_t{0x12345678}), "\x78\x56\x34\x12"},
      {REG_DWORD_BIG_ENDIAN, Variant(int16_t{5}), std::string("\5\0\0\0", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.value.ToText()));
    reg_.ValueKey(u"Number");
    reg_.ValueType(static_cast<int32_t>(c.value_type));
    reg_.Value(c.value);
    StoredValue stored = Get("Number");
    EXPECT_EQ(stored.type, REG_DWORD);
    EXPECT_EQ(stored.data, c.bytes);
  }
}

// With REG_DWORD, a value that is not a whole number is passed over silently: no error and nothing
// stored, not even for the text "1". REG_BINARY differs, as it raises for a value of the wrong
// kind.
TEST_F(hxRegistryTest, OtherKindsOfValueAreNotWrittenAsDwords) {
  reg_.ValueType(REG_DWORD);
  for (const Variant& value : {Variant(u"1"), Variant(true), Variant(1.5), Variant()}) {
    SCOPED_TRACE(com::ToUtf8(value.ToText()));
    reg_.ValueKey(u"Number");
    EXPECT_NO_THROW(reg_.Value(value));
    // Also holds if the key itself is missing, so this does not tell whether the write created the
    // key.
    EXPECT_FALSE(Get("Number").found);
  }
}

TEST_F(hxRegistryTest, BinaryTakesOnlyByteArrays) {
  reg_.ValueKey(u"Blob");
  reg_.ValueType(REG_BINARY);
  reg_.Value(Variant(std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Get("Blob").data, "\1\2\3");
  ExpectRaises([&] { reg_.Value(Variant(u"text")); }, kErrRegistry, u"");
  // The refused write must leave the three bytes of the earlier one in place.
  EXPECT_EQ(Get("Blob").data, "\1\2\3");
}

// The number tells which step failed: kErrWriteRefused when the key was there but the value could
// not be set, kErrRegistry when the key could not be created. The description is built the same
// way for both.
TEST_F(hxRegistryTest, WriteFailuresRaiseWithTheValueInTheText) {
  reg_.ValueKey(u"ShowTypes");
  reg_.ValueType(11);  // not a type the class writes
  ExpectRaises([&] { reg_.Value(Variant(int16_t{1})); }, kErrWriteRefused,
               u"Failed to set registry value Key: '-2147483647',Section: 'Software\\Tools',Key: 'ShowTypes' to "
               u"value: '1'");

  // 0x1234 appears in the text as decimal 4660.
  reg_.ClassKey(0x1234);  // no such root: the key cannot be created
  reg_.ValueType(REG_SZ);
  ExpectRaises([&] { reg_.Value(Variant(u"x")); }, kErrRegistry,
               u"Failed to set registry value Key: '4660',Section: 'Software\\Tools',Key: 'ShowTypes' to value: 'x'");
}

// Uses no fixture, because the registry needs a file behind it whose writes can fail.
TEST(hxRegistryFileTest, AWriteTheRegistryRefusesRaisesTheWriteError) {
  std::string dir = testing::TempDir() + "hx-refused";
  // Clears what an interrupted earlier run may have left, which would otherwise be loaded as
  // existing keys.
  std::filesystem::remove_all(dir);
  auto fs = std::make_shared<os::FaultFileSystem>();
  auto registry = std::make_shared<Registry>(std::make_unique<RegistryFile>(dir + "/registry.reg", fs));
  hxRegistry reg(registry);
  reg.ClassKey(static_cast<int32_t>(HKEY_CURRENT_USER));
  reg.SectionKey(u"Software\\Tools");
  // The key has to exist before the fault is set, so that the write that fails is the value's and
  // not the key's.
  EXPECT_TRUE(reg.CreateKey());
  // Makes the very next write fail, however many came before.
  fs->fail_write_at = fs->writes + 1;
  reg.ValueKey(u"ShowTypes");
  reg.ValueType(REG_DWORD);
  ExpectRaises([&] { reg.Value(Variant(int16_t{1})); }, kErrWriteRefused,
               u"Failed to set registry value Key: '-2147483647',Section: 'Software\\Tools',Key: 'ShowTypes' to "
               u"value: '1'");
  // A value that could not be saved must not stay visible in the open registry either.
  EXPECT_FALSE(reg.ValueExists());
  // The fixture's TearDown does not cover this test, so the count is checked here.
  EXPECT_EQ(registry->OpenKeyCount(), 0);

  // A value in a new key is one write; when it fails, the key's error is raised.
  reg.SectionKey(u"Software\\Tools\\New");
  fs->fail_write_at = fs->writes + 1;
  ExpectRaises([&] { reg.Value(Variant(int16_t{1})); }, kErrRegistry,
               u"Failed to set registry value Key: '-2147483647',Section: 'Software\\Tools\\New',Key: 'ShowTypes' to "
               u"value: '1'");
  EXPECT_FALSE(reg.KeyExists());
  // Repeats the call that just failed, now without a fault: key and value together must add
  // exactly one write.
  const int writes = fs->writes;
  reg.Value(Variant(int16_t{1}));
  EXPECT_EQ(fs->writes, writes + 1);
  EXPECT_TRUE(reg.ValueExists());
  std::filesystem::remove_all(dir);
}

// The steps build on each other. DeleteValue has two failures: without a key it cannot open it,
// and with the key but no such value the deletion itself fails. CreateKey in between moves the
// test from the first to the second.
TEST_F(hxRegistryTest, KeyAndValueMaintenanceRaisesWithItsTexts) {
  ExpectRaises([&] { reg_.DeleteKey(); }, kErrRegistry,
               u"Failed to delete registry Key: '-2147483647',Section: 'Software\\Tools");
  ExpectRaises([&] { reg_.DeleteValue(); }, kErrRegistry,
               u"Failed to open key '-2147483647',Section: 'Software\\Tools' for delete access");
  EXPECT_TRUE(reg_.CreateKey());
  EXPECT_TRUE(reg_.KeyExists());
  reg_.ValueKey(u"Gone");
  ExpectRaises([&] { reg_.DeleteValue(); }, kErrRegistry,
               u"Failed to delete registry Key: '-2147483647',Section: 'Software\\Tools',Key: 'Gone");
  Put("Gone", REG_DWORD, std::string(4, '\0'));
  EXPECT_TRUE(reg_.DeleteValue());
  EXPECT_FALSE(reg_.ValueExists());
  EXPECT_TRUE(reg_.DeleteKey());
  EXPECT_FALSE(reg_.KeyExists());

  // A section that starts with a backslash is refused, which gives CreateKey a failure to report.
  reg_.SectionKey(u"\\Bad");
  ExpectRaises([&] { reg_.CreateKey(); }, kErrRegistry, u"Failed to create registry Key: '\\Bad");
}

TEST_F(hxRegistryTest, EnumeratesValueAndSectionNames) {
  // Filled with leftovers to show that both outputs are reset even when there is no key to list.
  std::vector<std::u16string> names = {u"stale"};
  int32_t count = 9;
  EXPECT_TRUE(reg_.EnumerateValues(names, count));  // no key: nothing, and still True
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(count, 0);

  Put("Second", REG_DWORD, std::string(4, '\0'));
  // Stored after "Second" but listed before it: the order is by name here, not by time of writing.
  Put("First", REG_SZ, std::string("\0", 1));
  reg_.SectionKey(u"Software\\Tools\\Sub");
  reg_.CreateKey();
  reg_.SectionKey(u"Software\\Tools");
  EXPECT_TRUE(reg_.EnumerateValues(names, count));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"First", u"Second"}));
  EXPECT_EQ(count, 2);
  // Reuses the filled list, so names must be replaced and not appended. A section comes back as
  // its own name, "Sub", without the path above it.
  EXPECT_TRUE(reg_.EnumerateSections(names, count));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Sub"}));
  EXPECT_EQ(count, 1);
}

TEST_F(hxRegistryTest, RepeatedUseLeavesNoKeyOpen) {
  reg_.ValueKey(u"Counter");
  reg_.ValueType(REG_DWORD);
  // ValueType is set once before the loop, since each read sets it to the stored type, REG_DWORD
  // again. The int16_t written comes back as an int32_t.
  for (int16_t i = 0; i < 50; ++i) {
    reg_.Value(Variant(i));
    EXPECT_TRUE(reg_.ValueExists());
    EXPECT_EQ(reg_.Value(), Variant(int32_t{i}));
  }
  reg_.ValueType(REG_BINARY);
  // The path that raises has to close its key as well, which the count below checks.
  EXPECT_THROW(reg_.Value(Variant(u"not bytes")), com::Error);
  EXPECT_EQ(registry_->OpenKeyCount(), 0);
}

}  // namespace
}  // namespace registry
