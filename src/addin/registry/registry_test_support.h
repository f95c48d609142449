// Helpers shared by the hxRegistry tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/winreg/registry.h"

namespace registry {

// Runs `call` and checks that it raises the error with this number and
// description, from the class's source.
inline void ExpectRaises(const std::function<void()>& call, int32_t number, std::u16string_view description) {
  try {
    call();
    ADD_FAILURE() << "no error raised";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), number);
    EXPECT_EQ(com::ToUtf8(e.source()), FERNWICK_COMPONENT_NAME ".cRegistry");
    EXPECT_EQ(com::ToUtf8(e.description()), com::ToUtf8(description));
  }
}

struct StoredValue {
  winreg::DWORD type = 0;
  std::string data;
  bool found = false;
};

// The value as the registry holds it, read through the ANSI functions.
inline StoredValue Stored(winreg::Registry& reg, winreg::HKEY root, const char* section, const char* name) {
  StoredValue v;
  winreg::HKEY key = 0;
  if (reg.RegOpenKeyExA(root, section, 0, winreg::KEY_QUERY_VALUE, &key) != winreg::ERROR_SUCCESS) return v;
  winreg::BYTE data[512];
  winreg::DWORD size = sizeof data;
  v.found = reg.RegQueryValueExA(key, name, nullptr, &v.type, data, &size) == winreg::ERROR_SUCCESS;
  if (v.found) v.data.assign(reinterpret_cast<char*>(data), size);
  reg.RegCloseKey(key);
  return v;
}

}  // namespace registry
