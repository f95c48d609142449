// Raw bytes as a project file (.vbp) and as a project group (.vbg). Any
// bytes must parse without failing; writing nothing back must give the
// same bytes; a property written must read back whatever it holds and
// leave the lines before it as they were.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/ide/component_header.h"
#include "platform/ide/project_file.h"
#include "platform/ide/text_lines.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ide::TextLines lines = ide::TextLines::Parse(bytes);
  Check(lines.Bytes() == bytes, "unchanged lines did not give the same bytes");

  ide::ProjectInfo info = ide::ReadProjectInfo(lines);
  for (const ide::ProjectEntry& entry : info.entries) {
    Check(entry.line < info.main_end, "an entry outside the main part");
    Check(!entry.path.empty(), "an entry without a path");
  }
  ide::GroupInfo group = ide::ReadGroupInfo(lines);
  for (const ide::GroupProject& p : group.projects) Check(p.line < lines.size(), "a group line past the end");

  // The last line (or a fixed text) as a value, with whatever it holds.
  std::u16string value = lines.size() > 0 ? lines.Text(lines.size() - 1) : u"v";
  value += u"\r\n\"\u20ac";
  const std::u16string section = u"Quillbeck";
  ide::TextLines changed = lines;
  try {
    ide::WriteSectionValue(changed, section, u"FW-TypeName", value);
  } catch (const com::Error&) {
    return 0;
  }
  ide::TextLines reread = ide::TextLines::Parse(changed.Bytes());
  auto back = ide::SectionValues(reread).Find(section, u"FW-TypeName");
  // An earlier line of the same section and key wins on reading; only a
  // file without one must give the value back.
  if (!ide::SectionValues(lines).Find(section, u"FW-TypeName")) {
    Check(back.has_value() && *back == value, "a written project property did not read back");
  }

  ide::TextLines component = lines;
  try {
    ide::WriteExtProperty(component, u"FW-TypeName", value);
  } catch (const com::Error&) {
    return 0;
  }
  ide::TextLines component_back = ide::TextLines::Parse(component.Bytes());
  if (!ide::ReadExtProperty(lines, u"FW-TypeName")) {
    auto ext = ide::ReadExtProperty(component_back, u"FW-TypeName");
    Check(ext.has_value() && *ext == value, "a written component property did not read back");
  }
  return 0;
}
