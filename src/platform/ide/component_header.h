// The header of a component file: "VERSION ..." and "Object = ..." lines,
// one Begin ... End block of designer properties (BEGIN ... END for a
// class), then the Attribute lines that come before the code. Listing a
// project reads only this much of each file; extended properties
// ("Attribute VB_Ext_KEY") and the name live in it.
//
// The designer block nests Begin/End and BeginProperty/EndProperty; only a
// line that is "End" (or "EndProperty") alone closes a level, so the
// "End Sub" of code after a damaged header cannot close it. A first line
// "VERSION ..." with no Begin block after it is code like any other.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ide/read_ahead.h"
#include "platform/ide/text_lines.h"
#include "platform/os/file_system.h"

namespace ide {

// Why `bytes` (a whole file) cannot be VB6 source text, or nothing when
// they can be. Refused: a UTF-16 file, NUL bytes outside lines that hold
// only NUL bytes (padding some tools leave, which is kept in the file but
// is not code), and bytes that are mostly control characters. Other control
// characters (ESC in a colour constant, say) are text.
std::optional<std::string> NotSourceText(std::string_view bytes);

// "Attribute VB_Ext_KEY = "key" ,"value"".
struct ExtProperty {
  std::u16string key, value;
};

// What the header of a component file holds, found by one parser that every
// reader uses. Lines are counted from 0.
struct ComponentHeader {
  std::string error;             // "line 2: ...", when the header is damaged
  bool has_designer = false;     // a Begin ... End block follows VERSION (and Object lines)
  std::u16string designer;       // the Begin line's class: "VB.Form", "VB.MDIForm", a designer's {CLSID}
  std::u16string begin_name;     // the Begin line's name
  size_t begin_line = 0;
  size_t code_begin = 0;         // the first line after the designer block; 0 without one
  size_t attributes_end = 0;     // the Attribute lines at code_begin end here
  std::optional<std::u16string> vb_name_attribute;
  // The Attribute lines' extended properties in file order; nothing when
  // one of their lines holds a character beyond ASCII, which the file's
  // encoding as a whole may read otherwise than its line alone.
  std::optional<std::vector<ExtProperty>> ext_properties = std::vector<ExtProperty>();
  bool ok() const { return error.empty(); }
  // Attribute VB_Name, else the Begin line's name.
  std::u16string name() const { return vb_name_attribute ? *vb_name_attribute : begin_name; }
};

// Feeds a file's lines to the parser one at a time, stopping where the
// header's Attribute lines end.
class HeaderParser {
 public:
  // Returns false once the header is over; `line` is then not part of it.
  bool Feed(std::u16string_view line);
  // Ends the parse (after the last line, or once Feed returned false).
  const ComponentHeader& Finish();

 private:
  enum class State { kStart, kObjects, kBlock, kAttributes, kDone };
  State state_ = State::kStart;
  size_t index_ = 0;
  int depth_ = 0;
  ComponentHeader header_;
};

// `line_at(i)` gives line i (as text) of `count` lines.
template <class LineAt>
ComponentHeader ParseComponentHeader(size_t count, LineAt&& line_at) {
  HeaderParser parser;
  for (size_t i = 0; i < count && parser.Feed(line_at(i)); ++i) {
  }
  return parser.Finish();
}
ComponentHeader ParseComponentHeader(const TextLines& lines);

// "Attribute ..." (a word of its own): not code.
bool IsAttributeLine(std::u16string_view line);

// The header of a whole file's bytes; `error` also says why bytes that are
// not source text are refused.
ComponentHeader ReadComponentHeader(std::string_view bytes);
// The same from the file's first bytes; nothing when the header goes on
// past them (`whole` tells that the bytes are the whole file).
// Lines that are not UTF-8 are read in `code_page`.
std::optional<ComponentHeader> ReadComponentHeader(std::string_view bytes, bool whole,
                                                   const CodePage& code_page = CodePage());
// What reading a header saw of the file: the stamp of the file read and,
// when the read went to its end (a small file's does), its bytes, so that
// they need not be read again.
struct HeaderRead {
  os::FileStamp stamp;
  std::optional<std::string> whole_file;
  std::optional<std::vector<ExtProperty>> ext_properties;  // the header's
};
// Reads the file no further than its header goes; `status` says why the
// file could not be read (the header is then empty).
ComponentHeader ReadComponentHeader(os::FileSystem& files, const std::string& path, os::Status& status,
                                    const CodePage& code_page = CodePage(), HeaderRead* read = nullptr);
// How much of a component file the first read for its header takes.
inline constexpr size_t kHeaderFirstRead = 4096;
// The same when the first read, of kHeaderFirstRead bytes, was made
// already (see ReadAhead).
ComponentHeader ReadComponentHeader(os::FileSystem& files, const std::string& path, FileHead first,
                                    os::Status& status, const CodePage& code_page = CodePage(),
                                    HeaderRead* read = nullptr);

// The header's Attribute block in `lines`: [begin, end). `end` is where a
// new attribute line goes.
struct AttributeBlock {
  size_t begin = 0;
  size_t end = 0;
  bool closed = true;  // false when the designer block never ends: there is no attribute block
};
AttributeBlock FindAttributeBlock(const TextLines& lines);

std::optional<std::u16string> ReadExtProperty(const TextLines& lines, std::u16string_view key);
// The same from a whole file's bytes, as TextLines::Parse(bytes, code_page)
// would give them, reading no further than the header goes.
std::optional<std::u16string> ReadExtProperty(std::string_view bytes, std::u16string_view key, const CodePage& code_page);
// Replaces or adds "Attribute VB_Ext_KEY = "key" ,"value"". com::Error 5
// for an empty key or a file whose header never ends.
void WriteExtProperty(TextLines& lines, std::u16string_view key, std::u16string_view value);

// Gives the file its new VB name: the VB_Name attribute (added when
// missing) and the name on the designer's Begin line.
void RenameInFile(TextLines& lines, std::u16string_view name);

}  // namespace ide
