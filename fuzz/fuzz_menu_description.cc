// Menu descriptions for render-menu, in both forms: the first byte picks
// text or JSON, the rest is the description. Malformed input must come back
// as an error message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/render/menu_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const app::MenuSpecResult r =
      (data[0] & 1) != 0 ? app::ParseMenuJson(text, "fuzz.json") : app::ParseMenuText(text, "fuzz.txt");
  if (!r.menu_spec && r.error.empty()) __builtin_trap();
  return 0;
}
