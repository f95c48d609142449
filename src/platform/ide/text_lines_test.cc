/*
 * Checks that TextLines gives unchanged bytes back exactly, that an edit alters no other line's
 * content, and that it knows which text its encoding can carry. The last test covers QuoteValue
 * and ParseQuotedValue, with CanHold of a small ANSI file deciding which characters that file can
 * hold.
 */
#include "platform/ide/text_lines.h"

#include <gtest/gtest.h>

#include "platform/com/text.h"
#include "platform/ide/stored_value.h"

namespace ide {
namespace {

TEST(TextLinesTest, UnchangedBytesComeBackExactly) {
  // The cases include a file without a last line end, mixed ends and a CR alone inside a line. The
  // ANSI one has bytes that Windows-1252 leaves unassigned. Its E9 81 8D would be valid UTF-8 by
  // itself, but the 8F after it is not, so the file as a whole is ANSI.
  const std::string cases[] = {
      "",
      "one",
      "a\r\nb\r\n",
      "a\nb",
      "mixed\r\nends\nlone\rcr\r\n\r\n",
      "\xEF\xBB\xBFutf-8 \xC3\xA9\r\n",
      "ansi \xE9\x81\x8D\x8F\x90\x9D\n",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(TextLines::Parse(bytes).Bytes(), bytes);
  }
}

TEST(TextLinesTest, EditsTouchOnlyTheirLine) {
  TextLines lines = TextLines::Parse("a\nb\nc");
  // The file is pure ASCII and so counts as ANSI, which makes é the single byte E9.
  lines.Set(1, u"B\u00e9");
  EXPECT_EQ(lines.Bytes(), "a\nB\xE9\nc");  // Windows-1252, LF kept
  lines.Insert(lines.size(), u"d");          // the old last line gets a line end, the file still ends without
  EXPECT_EQ(lines.Bytes(), "a\nB\xE9\nc\nd");
  lines.Erase(lines.size() - 1);
  EXPECT_EQ(lines.Bytes(), "a\nB\xE9\nc");
  lines.Insert(0, u"top");
  EXPECT_EQ(lines.Bytes(), "top\na\nB\xE9\nc");

  TextLines utf8 = TextLines::Parse("\xEF\xBB\xBFx\r\n");
  // The index equals size(), but the last line has a line end here, so the new line gets CR LF
  // too.
  utf8.Insert(1, u"\u20ac");
  EXPECT_EQ(utf8.Bytes(), "\xEF\xBB\xBFx\r\n\xE2\x82\xAC\r\n");
}

TEST(TextLinesTest, KnowsWhatItsEncodingCanHold) {
  TextLines ansi = TextLines::Parse("plain\r\n");
  // Windows-1252 has a byte for the euro sign but none for U+4E2D below.
  EXPECT_TRUE(ansi.CanHold(u"caf\u00e9 \u20ac"));
  EXPECT_FALSE(ansi.CanHold(u"\u4e2d"));
  EXPECT_FALSE(ansi.CanHold(u"two\r\nlines"));
  TextLines utf8 = TextLines::Parse("caf\xC3\xA9\r\n");
  EXPECT_EQ(utf8.encoding(), com::TextEncoding::kUtf8);
  EXPECT_TRUE(utf8.CanHold(u"\u4e2d"));
  // Windows-1252 text that happens to be valid UTF-8 would be misread.
  ansi.Set(0, u"\u00c3\u00a9");
  // The two characters are written as the bytes C3 A9, which are é in UTF-8, so detection would
  // now answer kUtf8.
  EXPECT_FALSE(ansi.ReadsBackAlike());
}

TEST(StoredValueTest, RoundTripsAnyCharacters) {
  auto ansi = [](std::u16string_view t) { return TextLines::Parse("x").CanHold(t); };
  const std::u16string values[] = {
      u"", u"plain", u"say \"hi\"", u"\"", u";Forms;Utilities;", u"line\r\nbreak", u"tab\there",
      u"\u20ac and \u4e2d", std::u16string(u"nul\0in", 6), u"  spaces  ", u"C:\\Src\\x.frm",
  };
  for (const std::u16string& value : values) {
    SCOPED_TRACE(com::ToUtf8(value));
    std::u16string written = QuoteValue(value, ansi);
    std::u16string_view rest;
    // The text added after the value shows that parsing stops at the end of the value and hands
    // back the rest untouched.
    std::u16string line = written + u" trailing";
    auto back = ParseQuotedValue(line, &rest);
    ASSERT_TRUE(back.has_value()) << com::ToUtf8(written);
    EXPECT_EQ(*back, value);
    EXPECT_EQ(rest, u" trailing");
    for (char16_t c : written) EXPECT_GE(c, 0x20);
    // A value that starts with a control character still begins with a quote, as the empty ""
    // before Chr(9) below shows.
    EXPECT_EQ(written[0], u'"');
  }
  EXPECT_EQ(QuoteValue(u"a\"b", ansi), u"\"a\"\"b\"");
  EXPECT_EQ(QuoteValue(u"a\r\n", ansi), u"\"a\" & Chr(13) & Chr(10)");
  EXPECT_EQ(QuoteValue(u"\t\u4e2d", ansi), u"\"\" & Chr(9) & ChrW(20013)");
  EXPECT_FALSE(ParseQuotedValue(u"\"unclosed").has_value());
  EXPECT_FALSE(ParseQuotedValue(u"Chr(300)").has_value());
}

}  // namespace
}  // namespace ide
