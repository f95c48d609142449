// Registry files from outside: any bytes either parse or give an error with
// a line inside the file, and whatever is written back reads back to the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/winreg/reg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  winreg::Hive hive;
  if (std::optional<winreg::RegFileError> error = winreg::ParseRegFile(bytes, hive)) {
    if (error->line < 1 || static_cast<size_t>(error->line) > size + 1 || error->message.empty()) std::abort();
    return 0;
  }
  std::string written = winreg::FormatRegFile(hive);
  winreg::Hive again;
  if (winreg::ParseRegFile(written, again)) std::abort();
  if (winreg::FormatRegFile(again) != written) std::abort();
  return 0;
}
