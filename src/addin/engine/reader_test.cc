/*
 * Checks the reader from raw code text to statement records, and its two text passes, whitespace
 * clean-up and processed text, on their own. The record tests go through one helper that builds a
 * line stack, pops it empty and flattens the popped lines into UTF-8 triples of id, content and
 * processed text. Comparing whole vectors of these pins order, count and ids at once. Tests share
 * no state, since a stack lives only inside the helper's call.
 */
#include "addin/engine/reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "addin/engine/cls_line.h"
#include "addin/engine/engine_test_util.h"

namespace engine {
namespace {

using testing::JoinLines;

struct Record {
  std::string id, content, lcase;
  bool operator==(const Record&) const = default;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Record; a
// failed comparison then shows the fields as text.
void PrintTo(const Record& r, std::ostream* os) { *os << "{" << r.id << ", «" << r.content << "», «" << r.lcase << "»}"; }

// The default ProcessedTexts::kEveryLine applies here, which is why lcase can be compared; with
// kWhereRead the reader would leave it unset.
std::vector<Record> Read(std::u16string_view text, bool show_constants = true) {
  auto stack = BuildLineStack(text, show_constants);
  std::vector<Record> records;
  // Popping consumes the stack, so records come out in the order a consumer of the reader would
  // see them.
  while (stack->Count() > 0) {
    auto line = std::static_pointer_cast<clsLine>(stack->Pop().ObjectRef());
    records.push_back({com::ToUtf8(line->LineID), com::ToUtf8(line->LineContent), com::ToUtf8(line->LCaseContent)});
  }
  return records;
}

// The order of steps shows in the mixed rows. In `x = "it's" ' c` the literal is blanked first, so
// the cut falls at the second apostrophe and 11 characters remain. In `x = "ab""c` the doubled
// quotes go but the unclosed opening quote stays.
TEST(ReaderTest, ProcessedTextTable) {
  struct Case {
    std::u16string_view statement;
    std::u16string_view processed;
  } cases[] = {
      {u"x = 1 ' set x", u"x = 1 "},
      {u"MsgBox \"It's done\"", u"msgbox            "},
      {u"x = \"a:b\"", u"x =      "},
      {u"Call f(a:=1)", u"call f(a  1)"},
      {u"x = \"\"", u"x =   "},
      {u"x = \"say \"\"hi\"\"\"", u"x =             "},
      {u"x = \"abc", u"x = \"abc"},
      {u"10 x = 1", u"   x = 1"},
      {u"10", u"10"},
      {u"If A Then B", u"if a then b"},
      {u"x = \"a\"\"b\" & \"c\"", u"x =        &    "},
      {u"x = \"ab\"\"c", u"x = \"ab  c"},
      {u"x = \"\"\"", u"x =   \""},
      {u"x = \"it's\" ' c", u"x =        "},
      {u"f a:=1, b:=2", u"f a  1, b  2"},
      {u"x ::= 1 ' y:=2", u"x :   1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.statement));
    EXPECT_EQ(ProcessedText(c.statement), c.processed);
  }
}

TEST(ReaderTest, WhitespaceCleanUp) {
  EXPECT_EQ(CleanUpWhitespace(u"a\t\tb     c  \r\nd \r\n \r\n"), u"a b c\r\nd\r\n\r\n");
  // Blanks inside a literal shrink too, as this pass knows nothing of quotes.
  EXPECT_EQ(CleanUpWhitespace(u"x = \"a    b\" \r"), u"x = \"a b\" \r");  // a lone CR is no line end
}

TEST(ReaderTest, StatementsComeOffTheStackInSourceOrder) {
  auto records = Read(JoinLines({u"a = 1", u"", u"  ' comment", u"b = 2  "}));
  EXPECT_EQ(records, (std::vector<Record>{{"0", "a = 1", "a = 1"}, {"3", "b = 2", "b = 2"}}));
}

TEST(ReaderTest, IdsAreTheLineIndexes) {
  std::u16string text;
  // The blank lines at 7, 99 and 1000 yield no record but still use up an index, so 1001 lines
  // leave 998 records. Counting past 9, 99 and 999 makes the id grow by a digit.
  for (int i = 0; i <= 1000; ++i) text += (i == 7 || i == 99 || i == 1000) ? u"\r\n" : u"x = 1\r\n";
  auto records = Read(text);
  ASSERT_EQ(records.size(), 998u);
  for (size_t i = 0, k = 0; i <= 1000; ++i) {
    if (i != 7 && i != 99 && i != 1000) {
      EXPECT_EQ(records[k++].id, std::to_string(i));
    }
  }
}

TEST(ReaderTest, EmptyTextGivesNoStatement) { EXPECT_TRUE(Read(u"").empty()); }

TEST(ReaderTest, RemIsACommentOnlyWithAWordAfterIt) {
  auto records = Read(JoinLines({u"Rem", u"REM x", u"rem x", u"Remark = 1"}));
  EXPECT_EQ(records, (std::vector<Record>{{"0", "Rem", "rem"}, {"3", "Remark = 1", "remark = 1"}}));
}

TEST(ReaderTest, ContinuedLinesJoinIntoTheFirst) {
  // Two spaces follow each plus: one stood before the underscore, the other replaces it.
  auto records = Read(JoinLines({u"x = a + _", u"b + _", u"c", u"y = 1"}));
  EXPECT_EQ(records, (std::vector<Record>{{"0", "x = a +  b +  c", "x = a +  b +  c"}, {"3", "y = 1", "y = 1"}}));
}

// Chains are read from the last line back. With `x = 1 _` before `' c`, the comment drops out
// first and the underscore stays; with `' note _` first, the joined text is itself a comment and
// both lines go.
TEST(ReaderTest, ContinuationEdgeCases) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<Record> records;
  } cases[] = {
      {"comment swallows the next line", JoinLines({u"' note _", u"x = 1", u"y = 2"}), {{"2", "y = 2", "y = 2"}}},
      {"line of only an underscore", JoinLines({u"x = _", u"_", u"y"}), {{"0", "x =  y", "x =  y"}}},
      {"continued into a blank line", JoinLines({u"x = 1 _", u"", u"z"}), {{"0", "x = 1", "x = 1"}, {"2", "z", "z"}}},
      {"continued into a comment", JoinLines({u"x = 1 _", u"' c", u"z"}), {{"0", "x = 1 _", "x = 1 _"}, {"2", "z", "z"}}},
      {"rem spelt across lines", JoinLines({u"re _", u"m x"}), {{"0", "re  m x", "re  m x"}}},
      {"identifier ending in an underscore", JoinLines({u"f = birthDay_", u"End Function"}),
       {{"0", "f = birthDay_", "f = birthday_"}, {"1", "End Function", "end function"}}},
      {"underscore after a tab", JoinLines({u"x = a +\t_", u"b"}), {{"0", "x = a +  b", "x = a +  b"}}},
      {"underscore glued to an operator", JoinLines({u"x = a +_", u"b"}), {{"0", "x = a +_", "x = a +_"}, {"1", "b", "b"}}},
      {"indented continuation", JoinLines({u"Call f(a, _", u"      b)"}), {{"0", "Call f(a,  b)", "call f(a,  b)"}}},
      // Only CR LF ends a line.
      {"lone LF and CR inside a chain", u"x = a _\r\nb\nc _\r\nd\r _\r\ne\r\ny",
       {{"0", "x = a  b\nc  d\r  e", "x = a  b\nc  d\r  e"}, {"4", "y", "y"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.text), c.records);
  }
}

TEST(ReaderTest, ConstantsDroppedWhenHidden) {
  std::u16string text = JoinLines({u"Const A = 1", u"Private Const B = 2", u"Global Const C = 3", u"x = 1"});
  // The id is still 3: dropped constants count as lines.
  EXPECT_EQ(Read(text, false), (std::vector<Record>{{"3", "x = 1", "x = 1"}}));
  EXPECT_EQ(Read(text, true).size(), 4u);
}

TEST(ReaderTest, SeveralStatementsOnALineStayOneRecord) {
  EXPECT_EQ(Read(u"a = 1: b = 2"), (std::vector<Record>{{"0", "a = 1: b = 2", "a = 1: b = 2"}}));
}

}  // namespace
}  // namespace engine
