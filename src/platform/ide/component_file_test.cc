/*
 * Feeds byte strings laid out as VB6 component files to ReadComponentSource and checks the code
 * text, the map to file lines, the name and the errors that come back. Other tests hold
 * ReadComponentHeader and both forms of ReadExtProperty to matching answers, since these reach the
 * header by paths of their own. The table tests run their named cases through one loop, so a new
 * case is a new row. The last test writes real files to a temporary directory and counts reads,
 * which ties it to the step sizes of the header reader.
 */
#include "platform/ide/component_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ide/component_header.h"
#include "platform/ide/test_util.h"
#include "platform/os/fault_file_system.h"

namespace ide {
namespace {

// `lines` runs parallel to the lines of `code`: entry 0 is the 1-based file line of the first code
// line. Code with no lines at all has an empty `lines`, which tells it apart from one empty line.
struct Expected {
  std::u16string code;
  std::vector<int32_t> lines;
  std::u16string name;
};

TEST(ComponentFileTest, HeadersAndAttributesAreNotCode) {
  const std::string padding(637, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    Expected expected;
  } cases[] = {
      {"module", "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n\r\nSub A()\r\nEnd Sub\r\n",
       {u"Option Explicit\r\n\r\nSub A()\r\nEnd Sub", {2, 3, 4, 5}, u"Module1"}},
      {"module with LF only and a lone CR", "Attribute VB_Name = \"M\"\nx = 1\ny\r= 2\n",
       {u"x = 1\r\ny\r= 2", {2, 3}, u"M"}},
      // The code text is longer than the file's lines from the second on.
      {"LF only and nothing left out", "a\nbc\n\nd", {u"a\r\nbc\r\n\r\nd", {1, 2, 3, 4}, u""}},
      // Left out after the code text no longer fits where it lies.
      {"LF only, then an attribute and padding", "a\nbc\nAttribute x = 1\n" + std::string(2, '\0') + "\nd\n",
       {u"a\r\nbc\r\nd", {1, 2, 5}, u""}},
      {"LF only, catching up with a header", "Attribute VB_Name = \"M\"\n" + std::string(30, '\n') + "x\n",
       [] {
         Expected e{u"", {}, u"M"};
         for (int32_t line = 2; line <= 31; ++line) {
           e.code += u"\r\n";
           e.lines.push_back(line);
         }
         // Thirty empty lines and this one need thirty line ends between them, so none follows the
         // x.
         e.code += u"x";
         e.lines.push_back(32);
         return e;
       }()},
      {"class",
       "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"clsThing\"\r\n"
       "Attribute VB_GlobalNameSpace = False\r\nPrivate m As Long\r\n",
       {u"Private m As Long", {7}, u"clsThing"}},
      {"form",
       "VERSION 5.00\r\nObject = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
       "Begin VB.Form frmMain \r\n   Caption = \"Main\"\r\n   BeginProperty Font \r\n      Name = \"Tahoma\"\r\n"
       "   EndProperty\r\n   Begin VB.CommandButton cmdOK \r\n      Caption = \"End\"\r\n   End\r\nEnd\r\n"
       "Attribute VB_Name = \"frmMain\"\r\nPrivate Sub cmdOK_Click()\r\n  Attribute cmdOK_Click.VB_Description = \"x\"\r\n"
       "End Sub\r\n",
       {u"Private Sub cmdOK_Click()\r\nEnd Sub", {13, 15}, u"frmMain"}},
      {"form name from its Begin line", "VERSION 5.00\nBegin VB.MDIForm mdiMain\nEnd\nSub X()\n",
       {u"Sub X()", {4}, u"mdiMain"}},
      {"attribute needs a space after it", "Attributes = 1\nattribute x\n", {u"Attributes = 1", {1}, u""}},
      {"empty file", "", {u"", {}, u""}},
      // ESC in a colour constant stays in the code.
      {"control characters in code", "Attribute VB_Name = \"modAnsi\"\r\nConst Red = \"\x1B[31m\"\r\n",
       {u"Const Red = \"\x1B[31m\"", {2}, u"modAnsi"}},
      // Padding stays in the file and is not code.
      {"a line of NUL padding",
       "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"clsPad\"\r\nPublic X\r\n" + padding + "\r\nEnd Sub\r\n",
       {u"Public X\r\nEnd Sub", {5, 7}, u"clsPad"}},
      {"VERSION without a designer block is code", "VERSION 2 of the rules\r\nSub A()\r\nEnd Sub\r\n",
       {u"VERSION 2 of the rules\r\nSub A()\r\nEnd Sub", {1, 2, 3}, u""}},
      {"End Sub inside code after a whole header", "VERSION 5.00\nBegin VB.Form f\n  Begin VB.Label l\n  End\nEnd\nSub A()\nEnd Sub\n",
       {u"Sub A()\r\nEnd Sub", {6, 7}, u"f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentSourceResult result = ReadComponentSource(c.bytes);
    // ASSERT leaves the whole test at the first refused case, as the comparisons below would have
    // nothing to compare; the EXPECT lines let the other cases run on.
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.source.code_text, c.expected.code);
    EXPECT_EQ(result.source.file_lines, c.expected.lines);
    EXPECT_EQ(result.source.vb_name, c.expected.name);
  }
}

// The encoding is judged from the bytes alone; no case here passes a code page.
TEST(ComponentFileTest, EncodingIsDetected) {
  auto utf8 = ReadComponentSource("x = \"caf\xC3\xA9\"\r\n");
  EXPECT_EQ(utf8.source.code_text, u"x = \"café\"");
  EXPECT_EQ(utf8.source.encoding, com::TextEncoding::kUtf8);
  // E9 would open a three-byte UTF-8 sequence, but only one continuation byte, 80, follows it. The
  // text is therefore not UTF-8, and 80 is read as the euro sign of Windows-1252.
  auto ansi = ReadComponentSource("x = \"caf\xE9\x80\"\r\n");
  EXPECT_EQ(ansi.source.code_text, u"x = \"café€\"");
  EXPECT_EQ(ansi.source.encoding, com::TextEncoding::kAnsi);
  // The mark has to be gone before the header is parsed. Left in front of VERSION, it would keep
  // that word from being recognized, and the header lines would turn up as code.
  auto bom = ReadComponentSource("\xEF\xBB\xBFVERSION 1.0 CLASS\nBEGIN\nEND\ny\n");
  EXPECT_EQ(bom.source.code_text, u"y");
  EXPECT_EQ(bom.source.encoding, com::TextEncoding::kUtf8Bom);
}

// Bytes no VB6 file holds, deterministic.
std::string RandomBytes(size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = 12345;
  for (char& c : bytes) {
    // Unsigned arithmetic wraps at 32 bits, which is well defined, so the fixed seed gives the
    // same bytes on every run and a failure can be repeated.
    state = state * 1103515245 + 12345;
    // The top eight bits are taken because the low bits of such a generator repeat after very few
    // steps; the lowest one merely alternates.
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

TEST(ComponentFileTest, NonSourceIsRefused) {
  const std::string binary = "not a VB6 source file (it holds binary data)";
  const std::string utf16 = "not a VB6 source file (it is UTF-16 text; VB6 reads ANSI or UTF-8 files)";
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"NUL bytes", std::string("MZ\x90\0\x03\0\0\0", 8), binary},
      {"NUL bytes within a line of text", std::string("x = 1\r\ny\0 = 2\r\n", 15), binary},
      {"UTF-16, little end first", std::string("\xFF\xFEx\0=\0", 6), utf16},
      {"UTF-16, big end first", std::string("\xFE\xFF\0x\0=", 6), utf16},
      {"control bytes", std::string(100, '\x01'), binary},
      {"random bytes", RandomBytes(4096), binary},
      {"random bytes without NUL", [] {
         std::string bytes = RandomBytes(4096);
         // Without NUL bytes only the share of control characters can give the data away. 26 of
         // the 256 byte values count, so about 416 of the 4096 bytes are expected, against a limit
         // of 204.
         for (char& c : bytes) c = c ? c : 'x';
         return bytes;
       }(), binary},
      {"header never closed", "VERSION 5.00\nBegin VB.Form f\n  Caption = 1\n",
       "line 2: the header's Begin block is never closed by End"},
      // Code's "End Sub" closes no designer block.
      {"header lacking its last End", "VERSION 5.00\nBegin VB.Form f\n  Caption = 1\nSub A()\nEnd Sub\n",
       "line 2: the header's Begin block is never closed by End"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentSourceResult result = ReadComponentSource(c.bytes);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
    // The header reader must refuse the same bytes in the same words, so that a file gets one
    // message whichever way it is opened.
    EXPECT_EQ(ReadComponentHeader(c.bytes).error, c.error);
  }
}

// A file is binary past one control byte in twenty; they are counted in
// blocks, so the limit is tried across many of them.
TEST(ComponentFileTest, ControlBytesAreCountedUpToTheLimit) {
  std::string bytes(5100, 'x');
  for (size_t i = 0; i < bytes.size(); i += 20) bytes[i] = '\x1B';  // ESC, 255 of them
  bytes[7] = '\t';  // text's own control bytes do not count
  bytes[8] = '\x1A';
  // 255 control bytes times 20 is 5100, exactly the size; the limit may be reached but not passed.
  EXPECT_TRUE(ReadComponentSource(bytes).ok);
  // Index 9 holds an x, not one of the ESC bytes at multiples of 20, so the count rises to 256,
  // and 5120 is more than 5100.
  bytes[9] = '\x01';
  EXPECT_FALSE(ReadComponentSource(bytes).ok);
}

// The project listing reads only the header, the code window the whole
// file; both name a component alike.
TEST(ComponentFileTest, EveryReaderGivesTheSameName) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"no spaces around =", "Attribute VB_Name=\"Alpha\"\r\nSub A()\r\nEnd Sub\r\n", u"Alpha"},
      {"a tab on the Begin line", "VERSION 5.00\r\nBegin VB.Form\tfrmTab\r\nEnd\r\nSub A()\r\n", u"frmTab"},
      {"blanks after the Begin name", "VERSION 5.00\r\nBegin VB.Form frmMain \t\r\nEnd\r\n", u"frmMain"},
      {"the attribute over the Begin line", "VERSION 5.00\r\nBegin VB.Form frmOld\r\nEnd\r\nAttribute VB_Name = \"frmNew\"\r\n",
       u"frmNew"},
      {"case of the attribute", "attribute vb_name = \"lower\"\r\n", u"lower"},
      {"only the first VB_Name", "Attribute VB_Name = \"One\"\r\nAttribute VB_Name = \"Two\"\r\n", u"One"},
      {"an attribute below code names nothing", "Option Explicit\r\nAttribute VB_Name = \"Late\"\r\n", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentSourceResult source = ReadComponentSource(c.bytes);
    ASSERT_TRUE(source.ok) << source.error;
    EXPECT_EQ(source.source.vb_name, c.expected);
    // This reader decodes line by line from the bytes, while ReadComponentSource decodes the whole
    // text first.
    ComponentHeader header = ReadComponentHeader(c.bytes);
    ASSERT_TRUE(header.ok()) << header.error;
    EXPECT_EQ(header.name(), c.expected);
  }
}

// A property read from a file's bytes, before any change has made its
// lines, is the one its lines give; so is the one the header's parse kept,
// which it keeps whenever the property lines are ASCII.
TEST(ComponentFileTest, APropertyReadsAlikeFromBytesAndFromLines) {
  // The text stops right after the value's opening quote, so each case adds its value and the
  // closing quote. The lookups below ask for the key in lower case, which also checks that case is
  // ignored.
  const std::string ext = "Attribute VB_Ext_KEY = \"FW-Folder\" ,\"";
  struct Case {
    const char* name;
    std::string bytes;
    bool found;
  } cases[] = {
      {"a module", "Attribute VB_Name = \"m\"\r\n" + ext + "Tools\"\r\nSub A()\r\n", true},
      {"LF line ends, no end after the last", "Attribute VB_Name = \"m\"\n" + ext + "Tools\"", true},
      {"the first of two", ext + "One\"\r\n" + ext + "Two\"\r\n", true},
      {"below the code: no property", "Option Explicit\r\n" + ext + "Late\"\r\n", false},
      {"a form", "VERSION 5.00\r\nBegin VB.Form f\r\nEnd\r\nAttribute VB_Name = \"f\"\r\n" + ext + "Forms\"\r\n", true},
      {"a designer block that never ends", "VERSION 5.00\r\nBegin VB.Form f\r\n" + ext + "X\"\r\n", false},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + ext + "caf\xC3\xA9\"\r\n", true},
      {"UTF-8 further down only", ext + "caf\xE9\"\r\n' \xC3\xA9\r\n", true},
      {"Windows-1252", ext + "caf\xE9\"\r\n' \xE9\r\n", true},
      {"a CR alone", ext + "A\"\rB\"\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The byte E9 is a different letter in Windows-1252 and in CP1251, so a reader that ignored
    // `page` would no longer agree with the other one.
    for (const char* code_page : {"", "CP1251"}) {
      SCOPED_TRACE(code_page);
      CodePage page(code_page);
      std::optional<std::u16string> from_bytes = ReadExtProperty(c.bytes, u"fw-folder", page);
      EXPECT_EQ(from_bytes, ReadExtProperty(TextLines::Parse(c.bytes, page), u"fw-folder"));
      EXPECT_EQ(from_bytes.has_value(), c.found);
      // With `whole` true the result is always set, so it can be dereferenced at once.
      ComponentHeader header = *ReadComponentHeader(c.bytes, true, page);
      // The block that never ends stops here: its header has an error, and the checks above have
      // already covered the missing property.
      if (!header.ok()) continue;
      // Masking the top bit works whether char is signed or not; a plain comparison with 0x80
      // would hold for every signed char.
      bool ascii = std::all_of(c.bytes.begin(), c.bytes.end(), [](char b) { return (b & 0x80) == 0; });
      // An unset list means "not known from the header", an empty one "no properties". The cases
      // with bytes beyond ASCII have them in the property line itself, so their list must be
      // unset.
      ASSERT_EQ(header.ext_properties.has_value(), ascii || !c.found);
      if (!header.ext_properties) continue;
      std::optional<std::u16string> kept;
      for (const ExtProperty& p : *header.ext_properties) {
        // The first match counts, as in ReadExtProperty; "the first of two" would fail if a later
        // one replaced it.
        if (!kept && com::EqualsNoCase(p.key, u"fw-folder")) kept = p.value;
      }
      EXPECT_EQ(kept, from_bytes);
    }
  }
}

// The listing reads a file only as far as its header goes, in growing
// steps: a header cut off by a step is read on, never taken as ended.
TEST(ComponentFileTest, TheHeaderIsReadAsFarAsItGoes) {
  std::string big_form = "VERSION 5.00\r\nBegin VB.Form frmBig\r\n";
  while (big_form.size() < 40000) big_form += "   Begin VB.Label lbl\r\n      Caption = \"x\"\r\n   End\r\n";
  // "Sub A()" is the line that proves the header over. It lies beyond 40000 bytes, so neither 4 KB
  // nor 32 KB reaches it.
  big_form += "End\r\nAttribute VB_Name = \"frmBig\"\r\nSub A()\r\n";
  // The first 4096 bytes end inside the designer block. Because they are passed as not whole, the
  // answer is "read on" and not the error for a missing End.
  EXPECT_EQ(ReadComponentHeader(std::string_view(big_form).substr(0, 4096), false), std::nullopt);
  testing::TempDir dir;
  const std::string path = dir.Write("frmBig.frm", big_form).string();
  os::FaultFileSystem files;
  os::Status status = os::Status::Ok();
  ComponentHeader header = ReadComponentHeader(files, path, status);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(header.name(), u"frmBig");
  EXPECT_EQ(files.reads, 3);  // 4 KB, 32 KB, then 256 KB (all of it)
  // The second line, VERSION, is no Attribute line and ends this header within the first 4 KB. One
  // more read is enough, although the file is as long as the form.
  ReadComponentHeader(files, dir.Write("m.bas", "Attribute VB_Name = \"m\"\r\n" + big_form).string(), status);
  EXPECT_EQ(files.reads, 4);
  ReadComponentHeader(files, (dir.path() / "gone.bas").string(), status);
  EXPECT_EQ(status.message(), (dir.path() / "gone.bas").string() + ": no such file");
}

}  // namespace
}  // namespace ide
