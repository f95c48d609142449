/*
 * Exercises the registry through its Windows-style calls, checking result codes, returned sizes
 * and handle accounting. The fixture gives every test its own Registry object, and its helpers
 * create, open and fill keys under HKEY_CURRENT_USER. Handles from those helpers belong to the
 * test, which closes them itself; several tests end by expecting an open count of zero, so a
 * forgotten close fails there. Sizes passed by pointer carry the buffer's capacity in and the
 * length out, which is why they are set again between calls.
 */
#include "platform/winreg/registry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace winreg {
namespace {

// The helpers use EXPECT_EQ because gtest's ASSERT macros can only be used in functions returning
// void. A failed create or open is therefore reported, but the test carries on with whatever
// handle came back.
class RegistryTest : public testing::Test {
 protected:
  // Also succeeds on a key that already exists; pass disposition to learn which of the two
  // happened.
  HKEY Create(const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
    HKEY key = 0;
    EXPECT_EQ(reg_.RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   access, nullptr, &key, disposition),
              ERROR_SUCCESS);
    return key;
  }
  HKEY Open(const char* path, REGSAM access) {
    HKEY key = 0;
    EXPECT_EQ(reg_.RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &key), ERROR_SUCCESS);
    return key;
  }
  // Returns the code unchecked so that tests can expect refusals. The byte count is exactly the
  // view's size, so text is stored with its final zero only if the view includes it: "hello" with
  // length 6 does, a plain "hello" would pass 5.
  LONG Set(HKEY key, const char* name, DWORD type, std::string_view data) {
    return reg_.RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                               static_cast<DWORD>(data.size()));
  }

  Registry reg_;
};

TEST_F(RegistryTest, ZeroLengthBufferAnswersMoreDataWithTypeAndSize) {
  HKEY key = Create("Software\\Test");
  ASSERT_EQ(Set(key, "Text", REG_SZ, std::string_view("hello", 6)), ERROR_SUCCESS);
  ASSERT_EQ(Set(key, "Empty", REG_BINARY, ""), ERROR_SUCCESS);

  BYTE buffer[16];
  DWORD type = 0, size = 0;
  // Asking for "text" finds "Text", so this also pins down that value names ignore case. Type and
  // needed size must be filled in even though the call fails.
  EXPECT_EQ(reg_.RegQueryValueExA(key, "text", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 6u);
  size = 0;
  // A null buffer is a pure size query and succeeds, unlike the real buffer of capacity 0 just
  // above.
  EXPECT_EQ(reg_.RegQueryValueExA(key, "Text", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  size = sizeof buffer;
  EXPECT_EQ(reg_.RegQueryValueExA(key, "Text", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "hello");

  size = 0;  // a value with no data answers success to a zero-length buffer
  EXPECT_EQ(reg_.RegQueryValueExA(key, "Empty", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(reg_.RegQueryValueExA(key, "Missing", nullptr, &type, buffer, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(reg_.RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AnsiTextIsKeptAsUtf16AndComesBackAlike) {
  HKEY key = Create("Software\\Caf\xe9");
  // Four characters plus the zero make 5 bytes. The bytes above 0x7f are the ones a conversion to
  // UTF-16 and back could change.
  ASSERT_EQ(Set(key, "Name\x80", REG_SZ, std::string_view("\xe9t\xe9\x80", 5)), ERROR_SUCCESS);
  char name[16];
  DWORD name_length = sizeof name;
  BYTE data[16];
  DWORD size = sizeof data, type = 0;
  ASSERT_EQ(reg_.RegEnumValueA(key, 0, name, &name_length, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(name, name_length), "Name\x80");
  // The size must be in ANSI bytes, 5, not the 10 that the same text takes in UTF-16. It counts
  // the final zero, whereas name_length above leaves it out.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("\xe9t\xe9\x80", 5));
  reg_.RegCloseKey(key);
}

TEST_F(RegistryTest, AccessRightsOfTheHandleAreHonoured) {
  HKEY writable = Create("Software\\Rights");
  ASSERT_EQ(Set(writable, "v", REG_DWORD, std::string(4, '\0')), ERROR_SUCCESS);
  HKEY sub = Create("Software\\Rights\\Sub");

  // Rights belong to the handle, not the key: this one may only read values, while writable still
  // has full access to the same key.
  HKEY query = Open("Software\\Rights", KEY_QUERY_VALUE);
  EXPECT_EQ(Set(query, "v", REG_DWORD, std::string(4, '\1')), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg_.RegDeleteValueA(query, "v"), ERROR_ACCESS_DENIED);
  char name[8];
  DWORD length = sizeof name;
  EXPECT_EQ(reg_.RegEnumKeyExA(query, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_ACCESS_DENIED);
  HKEY created = 0;
  EXPECT_EQ(reg_.RegCreateKeyExA(query, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
            ERROR_ACCESS_DENIED);

  HKEY enumerate = Open("Software\\Rights", KEY_ENUMERATE_SUB_KEYS);
  length = sizeof name;
  EXPECT_EQ(reg_.RegEnumKeyExA(enumerate, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "Sub");
  DWORD type = 0;
  // Even asking for the type alone, with no data or size, needs KEY_QUERY_VALUE.
  EXPECT_EQ(reg_.RegQueryValueExA(enumerate, "v", nullptr, &type, nullptr, nullptr), ERROR_ACCESS_DENIED);

  for (HKEY key : {writable, sub, query, enumerate}) EXPECT_EQ(reg_.RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(reg_.OpenKeyCount(), 0);
}

TEST_F(RegistryTest, HandlesAreCountedAndCloseOnce) {
  DWORD disposition = 0;
  HKEY first = Create("A\\B", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // Differs from the first path in case and by a trailing backslash, yet must reach the same key
  // through a separate handle.
  HKEY second = Create("a\\b\\", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_NE(first, second);
  EXPECT_EQ(reg_.OpenKeyCount(), 2);
  EXPECT_EQ(reg_.RegCloseKey(first), ERROR_SUCCESS);
  EXPECT_EQ(reg_.RegCloseKey(first), ERROR_INVALID_HANDLE);
  EXPECT_EQ(reg_.RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // roots are never closed
  EXPECT_EQ(reg_.RegCloseKey(second), ERROR_SUCCESS);
  EXPECT_EQ(reg_.OpenKeyCount(), 0);
  // Nothing was opened after first was closed, so its number cannot have been given out again.
  EXPECT_EQ(Set(first, "v", REG_DWORD, std::string(4, '\0')), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, BadPathsAreRefused) {
  struct Case {
    const char* path;
    LONG result;
  } cases[] = {
      {"\\Leading", ERROR_BAD_PATHNAME},
      {"Double\\\\Slash", ERROR_BAD_PATHNAME},
      {"Line\nBreak", ERROR_INVALID_PARAMETER},
  };
  // Creating and opening must refuse a bad path with the same code.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HKEY key = 0;
    EXPECT_EQ(reg_.RegCreateKeyExA(HKEY_CURRENT_USER, c.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   &key, nullptr),
              c.result);
    EXPECT_EQ(reg_.RegOpenKeyExA(HKEY_CURRENT_USER, c.path, 0, KEY_READ, &key), c.result);
  }
  HKEY key = 0;
  EXPECT_EQ(reg_.RegOpenKeyExA(HKEY_CURRENT_USER, "Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // The path is empty, so the refusal can only come from the unknown handle.
  EXPECT_EQ(reg_.RegOpenKeyExA(0x1234, "", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(reg_.OpenKeyCount(), 0);
}

TEST_F(RegistryTest, KeysWithSubKeysCannotBeDeletedAndDeletedKeysAreGone) {
  reg_.RegCloseKey(Create("Doomed\\Child"));
  // Kept open across the deletion below, so that the later write meets a live handle whose key is
  // gone: ERROR_KEY_DELETED, not ERROR_INVALID_HANDLE.
  HKEY child = Open("Doomed\\Child", KEY_ALL_ACCESS);
  EXPECT_EQ(reg_.RegDeleteKeyA(HKEY_CURRENT_USER, "Doomed"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg_.RegDeleteKeyA(HKEY_CURRENT_USER, "Doomed\\Child"), ERROR_SUCCESS);
  EXPECT_EQ(Set(child, "v", REG_DWORD, std::string(4, '\0')), ERROR_KEY_DELETED);
  EXPECT_EQ(reg_.RegDeleteKeyA(HKEY_CURRENT_USER, "Doomed\\Child"), ERROR_FILE_NOT_FOUND);
  // Succeeds only now that Child is gone; the same call was refused earlier.
  EXPECT_EQ(reg_.RegDeleteKeyA(HKEY_CURRENT_USER, "Doomed"), ERROR_SUCCESS);
  EXPECT_EQ(reg_.RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  reg_.RegCloseKey(child);
}

TEST_F(RegistryTest, EnumerationAndKeyInfo) {
  HKEY key = Create("Enum");
  // Set before "Alpha" on purpose: enumeration is expected to return "Alpha" first, so insertion
  // order would fail.
  Set(key, "b", REG_SZ, std::string_view("xyz", 4));
  Set(key, "Alpha", REG_DWORD, std::string(4, '\0'));
  reg_.RegCloseKey(Create("Enum\\Sub1"));
  reg_.RegCloseKey(Create("Enum\\LongerSub"));

  DWORD sub_keys = 0, longest_sub_key = 0, values = 0, longest_name = 0, longest_data = 0;
  ASSERT_EQ(reg_.RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &sub_keys, &longest_sub_key, nullptr,
                                  &values, &longest_name, &longest_data, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(sub_keys, 2u);
  // Name lengths exclude the zero: 9 for "LongerSub", 5 for "Alpha". A caller sizing a buffer from
  // them has to add one.
  EXPECT_EQ(longest_sub_key, 9u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(longest_name, 5u);
  EXPECT_EQ(longest_data, 4u);

  std::vector<std::string> names;
  char name[8];
  for (DWORD i = 0;; ++i) {
    // Reset every round, since the call replaces the capacity with the name's length; after
    // "Alpha" it would be 5 instead of 8.
    DWORD length = sizeof name;
    LONG result = reg_.RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    // Any failure ends the loop, so an unexpected code is reported once rather than looping
    // forever.
    if (result != ERROR_SUCCESS) {
      EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
      break;
    }
    names.emplace_back(name, length);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "b"}));
  DWORD length = 5;  // "Alpha" needs 6 with its zero
  EXPECT_EQ(reg_.RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  length = sizeof name;
  // With two sub-keys the valid indexes are 0 and 1, so 2 is the first past the end.
  EXPECT_EQ(reg_.RegEnumKeyExA(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  reg_.RegCloseKey(key);
  EXPECT_EQ(reg_.OpenKeyCount(), 0);
}

}  // namespace
}  // namespace winreg
