#include "app/lsp/document.h"

#include <gtest/gtest.h>

namespace lsp {
namespace {

TEST(Document, LinesEndAtLineFeedCarriageReturnOrBoth) {
  Document d(u"a\r\nb\nc\rd");
  ASSERT_EQ(d.LineCount(), 4u);
  EXPECT_EQ(d.Line(0), u"a");
  EXPECT_EQ(d.Line(1), u"b");
  EXPECT_EQ(d.Line(2), u"c");
  EXPECT_EQ(d.Line(3), u"d");
  EXPECT_EQ(Document(u"x\r\n").LineCount(), 2u);
}

TEST(Document, PositionsCountUtf16CodeUnitsAndClampAsTheProtocolSays) {
  Document d(u"\U0001F600x\r\nyz");  // a character outside the BMP takes two units
  struct Case {
    Position p;
    size_t offset;
    bool clamped;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{0, 2}, 2, false},    // before "x"
           {{0, 9}, 3, false},    // past the end of the line: its end
           {{1, 1}, 6, false},
           {{2, 0}, 7, true},     // past the last line: the end of the text
           {{-1, 0}, 0, true},
           {{1, -5}, 5, true},
       }) {
    SCOPED_TRACE(std::to_string(c.p.line) + ":" + std::to_string(c.p.character));
    bool clamped = false;
    EXPECT_EQ(d.Offset(c.p, &clamped), c.offset);
    EXPECT_EQ(clamped, c.clamped);
  }
}

TEST(Document, ReplacesRangesAndRefusesOnesThatEndBeforeTheyStart) {
  Document d(u"Sub A()\r\nEnd Sub\r\n");
  EXPECT_TRUE(d.Replace({{0, 4}, {0, 5}}, u"Main"));
  EXPECT_TRUE(d.Replace({{1, 0}, {1, 0}}, u"  x = 1\r\n"));
  EXPECT_EQ(d.Text(), u"Sub Main()\r\n  x = 1\r\nEnd Sub\r\n");
  EXPECT_EQ(d.LineCount(), 4u);
  EXPECT_FALSE(d.Replace({{1, 3}, {0, 0}}, u"lost"));
  EXPECT_EQ(d.Text(), u"Sub Main()\r\n  x = 1\r\nEnd Sub\r\n");
}

}  // namespace
}  // namespace lsp
