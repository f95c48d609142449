// A VB6 component file (.bas .cls .frm .ctl .pag .dob .dsr) as the IDE's
// code window sees it: the code text without the file header and without
// Attribute lines, with a map back to the file's own line numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/text.h"
#include "platform/ide/code_page.h"

namespace ide {

struct ComponentSource {
  std::u16string code_text;          // physical lines separated by CR LF
  std::vector<int32_t> file_lines;   // 1-based file line of each code-text line
  std::u16string vb_name;            // from Attribute VB_Name, or the form's Begin line
  com::TextEncoding encoding = com::TextEncoding::kAnsi;
};

struct ComponentSourceResult {
  bool ok = false;
  ComponentSource source;
  std::string error;  // why the bytes are not VB6 source; names the line where one applies
};

// `bytes` is the whole file. Never throws; bytes that are not VB6 source
// text (see NotSourceText) or a header that never ends are an error. A
// file that is not UTF-8 is read in `code_page`.
ComponentSourceResult ReadComponentSource(std::string_view bytes, const CodePage& code_page = CodePage());

}  // namespace ide
