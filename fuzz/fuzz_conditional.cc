// Conditional compilation over any code text and any --define list: the
// first line is the list, the rest the code. Nothing may crash or hang, and
// the kept code has as many lines as the code given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/cli/conditional_compilation.h"
#include "platform/com/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t newline = bytes.find('\n');
  app::CompilationConstants constants = app::PredefinedConstants();
  (void)app::ApplyDefines(bytes.substr(0, newline), constants);
  const std::u16string code = com::FromUtf8(newline == std::string::npos ? "" : bytes.substr(newline + 1));
  const app::LiveCode live = app::KeepLiveBranches(code, constants);
  auto lines = [](const std::u16string& text) {
    size_t n = 0;
    for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at + 2)) ++n;
    return n;
  };
  if (lines(live.code_text) != lines(code)) __builtin_trap();
  return 0;
}
