#include "platform/ide/component_file.h"

#include <gtest/gtest.h>

namespace ide {
namespace {

struct Expected {
  std::u16string code;
  std::vector<int32_t> lines;
  std::u16string name;
};

TEST(ComponentFileTest, HeadersAndAttributesAreNotCode) {
  struct Case {
    const char* name;
    std::string bytes;
    Expected expected;
  } cases[] = {
      {"module", "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n\r\nSub A()\r\nEnd Sub\r\n",
       {u"Option Explicit\r\n\r\nSub A()\r\nEnd Sub", {2, 3, 4, 5}, u"Module1"}},
      {"module with LF only and a lone CR", "Attribute VB_Name = \"M\"\nx = 1\ny\r= 2\n",
       {u"x = 1\r\ny\r= 2", {2, 3}, u"M"}},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentSourceResult result = ReadComponentSource(c.bytes);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.source.code_text, c.expected.code);
    EXPECT_EQ(result.source.file_lines, c.expected.lines);
    EXPECT_EQ(result.source.vb_name, c.expected.name);
  }
}

TEST(ComponentFileTest, EncodingIsDetected) {
  auto utf8 = ReadComponentSource("x = \"caf\xC3\xA9\"\r\n");
  EXPECT_EQ(utf8.source.code_text, u"x = \"café\"");
  EXPECT_EQ(utf8.source.encoding, com::TextEncoding::kUtf8);
  auto ansi = ReadComponentSource("x = \"caf\xE9\x80\"\r\n");
  EXPECT_EQ(ansi.source.code_text, u"x = \"café€\"");
  EXPECT_EQ(ansi.source.encoding, com::TextEncoding::kAnsi);
  auto bom = ReadComponentSource("\xEF\xBB\xBFVERSION 1.0 CLASS\nBEGIN\nEND\ny\n");
  EXPECT_EQ(bom.source.code_text, u"y");
  EXPECT_EQ(bom.source.encoding, com::TextEncoding::kUtf8Bom);
}

TEST(ComponentFileTest, NonSourceIsRefused) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"NUL bytes", std::string("MZ\x90\0\x03\0\0\0", 8), "not a VB6 source file (it holds binary data)"},
      {"UTF-16", std::string("\xFF\xFEx\0=\0", 6), "not a VB6 source file (it holds binary data)"},
      {"control bytes", std::string(100, '\x01'), "not a VB6 source file (it holds binary data)"},
      {"header never closed", "VERSION 5.00\nBegin VB.Form f\n  Caption = 1\n",
       "line 2: the header's Begin block is never closed by End"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentSourceResult result = ReadComponentSource(c.bytes);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
  }
}

}  // namespace
}  // namespace ide
