// The code window's colouring and the designer read from a form's header.
#include "app/desktop/code_view.h"

#include <gtest/gtest.h>

#include "platform/com/text.h"

namespace desktop {
namespace {

// Each span as "tone:text", tones k (keyword), c (comment), s (string), t.
std::string Spans(std::u16string_view line) {
  std::string out;
  for (const CodeSpan& s : ColourLine(line)) {
    const char* tone = s.tone == CodeTone::kKeyword ? "k" : s.tone == CodeTone::kComment ? "c"
                       : s.tone == CodeTone::kString ? "s" : "t";
    // The bar goes before the second and later spans, so a line without spans gives "", as the
    // last case below expects.
    out += std::string(out.empty() ? "" : "|") + tone + ":" + com::ToUtf8(line.substr(s.start, s.length));
  }
  return out;
}

// Rem starts a comment as a whole word, so Remove stays text. A doubled quote stays inside its
// string, where an apostrophe starts no comment, and an unclosed string runs to the end of the
// line.
TEST(ColourLine, KeywordsCommentsAndStringsAsVbShowsThem) {
  struct Case {
    std::u16string_view line;
    const char* spans;
  } cases[] = {
      {u"If x Then ' done", "k:If|t: x |k:Then|t: |c:' done"},
      {u"s = \"it's \"\"here\"\"\" ' note", "t:s = |s:\"it's \"\"here\"\"\"|t: |c:' note"},
      {u"Rem a remark", "c:Rem a remark"},
      {u"Remove = 1", "t:Remove = 1"},
      {u"x = \"open", "t:x = |s:\"open"},
      {u"#If Win32 Then", "k:#If|t: Win32 |k:Then"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.line));
    EXPECT_EQ(Spans(c.line), c.spans);
  }
}

TEST(ReadDesigner, TheFormAndItsControlsAtTheirPlaces) {
  // Two traps sit in the text: a BeginProperty block with its own Height, and a second Begin after
  // the form's last End.
  std::u16string text =
      u"VERSION 5.00\r\nBegin VB.Form frmMain \r\n   Caption = \"Main window\"\r\n   ClientHeight = 3000\r\n"
      u"   ClientWidth = 4500\r\n   BeginProperty Font \r\n      Name = \"Arial\"\r\n      Height = 9999\r\n"
      u"   EndProperty\r\n   Begin VB.Frame fraOptions \r\n      Caption = \"Options\"\r\n      Left = 120\r\n"
      u"      Top = 240\r\n      Width = 2000\r\n      Height = 1500\r\n      Begin VB.CheckBox chkOne \r\n"
      u"         Left = 60\r\n         Top = 90\r\n      End\r\n   End\r\nEnd\r\nAttribute VB_Name = \"frmMain\"\r\n"
      u"Begin VB.Form notThisOne\r\n";
  std::vector<DesignerBox> boxes = ReadDesigner(text);
  // The form, the frame and the check box, parents before children; the Begin after the Attribute
  // line adds no fourth.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].name, u"frmMain");
  EXPECT_EQ(boxes[0].caption, u"Main window");
  EXPECT_EQ(boxes[0].width, 4500);
  EXPECT_EQ(boxes[0].height, 3000);  // the font's Height is not the form's
  EXPECT_EQ(boxes[1].name, u"fraOptions");
  EXPECT_EQ(boxes[1].depth, 1);
  EXPECT_EQ(boxes[1].left, 120);
  EXPECT_EQ(boxes[1].height, 1500);
  EXPECT_EQ(boxes[2].type, u"VB.CheckBox");
  EXPECT_EQ(boxes[2].depth, 2);
  // Places are as written, not summed over the parents: 90 here, not 240 + 90.
  EXPECT_EQ(boxes[2].top, 90);
  // A standard module has no Begin block and so gives no boxes.
  EXPECT_TRUE(ReadDesigner(u"Attribute VB_Name = \"modMain\"\r\nSub Main()\r\nEnd Sub\r\n").empty());
}

}  // namespace
}  // namespace desktop
