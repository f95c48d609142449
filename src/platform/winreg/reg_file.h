// Reading and writing the text of registry export files:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Example]
//   @="default value"
//   "Count"=dword:0000000a
//   "Path"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00
//
// Files are read as Windows writes them (UTF-16LE with a BOM) or as people
// write them (UTF-8 with or without a BOM, Windows-1252), with CR LF or LF
// line ends. They are written as UTF-8 with LF line ends, keys depth-first
// and keys and values in name order, so the same content always gives the
// same bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/winreg/hive.h"

namespace winreg {

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

struct RegFileError {
  int line = 0;  // 1-based
  std::string message;
};

// Applies the file's sections and values to `hive`, in file order (a later
// entry for the same value wins; "[-key]" and "name"=- delete). Comment
// lines are kept with the key or value line right after them, else at the
// end of their key (or the top of the file). On an error `hive` is left
// partly filled and should be discarded.
std::optional<RegFileError> ParseRegFile(std::string_view bytes, Hive& hive);

std::string FormatRegFile(const Hive& hive);

}  // namespace winreg
