/*
 * Checks the logic-flow tree by comparing a text outline of it with the expected one. An outline
 * row holds a line's text, its colour and, after a #, its id, indented two spaces for each level.
 * Source text usually passes through the line reader and the builder together; one test pushes
 * lines made by hand and calls BuildLineTree itself. Errors are expected as lines of the tree, so
 * their place and id are checked along with their text.
 */
#include "addin/engine/line_tree.h"

#include <gtest/gtest.h>

#include "addin/engine/engine_test_util.h"

namespace engine {
namespace {

using testing::OutlineOf;
using testing::Unsorted;
using testing::Without;

// A lone "as" is still a first word, because only a second word "as" empties the result: "dim x as
// long" has x second and gives "dim". Leading spaces are skipped, and AS counts in either case.
TEST(FirstWordTest, Table) {
  struct Case {
    std::u16string_view text, word;
  } cases[] = {
      {u"as", u"as"}, {u"x as long", u""}, {u"", u""}, {u"   ", u""},
      {u" if x then ", u"if"}, {u"name AS string", u""}, {u"dim x as long", u"dim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.text));
    EXPECT_EQ(FirstWord(c.text), c.word);
  }
}

// An end line stands beside its start, not under it. With section ends hidden the block must still
// close, so only the two end rows disappear and y = 1 keeps its level.
TEST(LineTreeTest, ProcedureWithBlock) {
  const std::initializer_list<std::u16string_view> lines = {u"Sub A()", u"If x Then", u"y = 1", u"End If", u"End Sub"};
  EXPECT_EQ(OutlineOf(lines),
            "Sub A() <start> #0\n"
            "  If x Then <start> #1\n"
            "    y = 1 <default> #2\n"
            "  End If <end> #3\n"
            "End Sub <end> #4\n");
  EXPECT_EQ(OutlineOf(lines, Without(&DisplayOptions::ShowSectionEnd)),
            "Sub A() <start> #0\n"
            "  If x Then <start> #1\n"
            "    y = 1 <default> #2\n");
}

// The end line's sort key is its start's processed text plus ZZZ, which places it after the start
// when siblings are sorted by key.
TEST(LineTreeTest, EndLineSortsAfterItsStart) {
  auto tree = testing::BuildFromText(testing::JoinLines({u"Sub A()", u"End Sub"}), Unsorted());
  EXPECT_EQ(tree.root->Child(1)->SortBy, u"sub a()ZZZ");
  EXPECT_EQ(tree.block_stack->Count(), 0);
}

// Case lines stand beside their Select Case. "Next j, i" closes both loops and lands at the level
// of the outer For, while "Next i" with j innermost closes nothing, so both loops are reported at
// the end, innermost first. A statement after a colon becomes a line of its own, with "@~" put
// before the id and its leading space kept: " b = 2: n = 3" has id @~1 and the third statement
// @~@~1. Empty lines add no row but still count in the ids.
TEST(LineTreeTest, BlockShapes) {
  struct Case {
    const char* name;
    std::initializer_list<std::u16string_view> lines;
    std::string outline;
  } cases[] = {
      {"single-line If", {u"If a Then b = 1"}, "If a Then b = 1 <start> #0\n"},
      {"If Else",
       {u"If a Then", u"x = 1", u"Else", u"y = 2", u"End If"},
       "If a Then <start> #0\n  x = 1 <default> #1\nElse <start> #2\n  y = 2 <default> #3\nEnd If <end> #4\n"},
      {"Select Case",
       {u"Select Case v", u"Case 1", u"a", u"Case Else", u"b", u"End Select"},
       "Select Case v <default> #0\nCase 1 <start> #1\n  a <default> #2\nCase Else <start> #3\n"
       "  b <default> #4\nEnd Select <end> #5\n"},
      {"Next closing two loops",
       {u"For i = 1 To 3", u"For j = 1 To 3", u"Next j, i", u"x = 1"},
       "For i = 1 To 3 <start> #0\n  For j = 1 To 3 <start> #1\nNext j, i <end> #2\nx = 1 <default> #3\n"},
      {"For Each and bare Next",
       {u"For Each c In xs", u"Next", u"Do While x", u"Loop", u"While y", u"Wend", u"With z", u"End With"},
       "For Each c In xs <start> #0\nNext <end> #1\nDo While x <start> #2\nLoop <end> #3\n"
       "While y <start> #4\nWend <end> #5\nWith z <start> #6\nEnd With <end> #7\n"},
      {"Next nesting error",
       {u"For i = 1 To 3", u"For j = 1 To 3", u"Next i"},
       "For i = 1 To 3 <start> #0\n  For j = 1 To 3 <start> #1\n    ERROR NEXT STATEMENT NESTING <err> #_2\n"
       "    Next i <end> #2\n  ERROR - NO next j <err> #ERROR~0~1\nERROR - NO next i <err> #ERROR~~0\n"},
      {"Loop before Do",
       {u"Loop", u"x", u"Do"},
       "Loop <start> #0\n  NO START DO <err> #L0\n  x <default> #1\nDo <end> #2\n"},
      {"Case on a line with its statement",
       {u"Select Case v", u"Case 1: x = 2", u"End Select"},
       "Select Case v <default> #0\nCase 1: x = 2 <start> #1\n   x = 2 <default> #@~1\nEnd Select <end> #2\n"},
      {"three statements on a line",
       {u"", u"a = 1: b = 2: n = 3"},
       "a = 1: b = 2: n = 3 <default> #1\n b = 2: n = 3 <default> #@~1\n n = 3 <default> #@~@~1\n"},
      {"label", {u"ErrHandler:"}, "ErrHandler: <default> #0\n"},
      {"bare End", {u"End"}, "End <default> #0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutlineOf(c.lines), c.outline);
  }
}

// The error takes the place of the unmatched statement, and its id is a prefix plus that
// statement's id. "End If" yields a lower-case "if" because its word comes from the processed
// text. In "##I0" the first # belongs to the outline.
TEST(LineTreeTest, UnmatchedEnds) {
  struct Case {
    std::u16string_view line;
    std::string outline;
  } cases[] = {
      {u"Next", "NO START FOR <err> #N0\n"},
      {u"Wend", "NO START WHILE <err> #WE0\n"},
      {u"End If", "NO START if <err> #I0\n"},
      {u"Else", "NO START IF <err> #I0\n"},
      {u"ElseIf x Then", "NO START IF <err> #I0\n"},
      {u"Case 1", "NO START SELECT <err> #S0\n"},
      {u"#End If", "NO START #IF <err> ##I0\n"},
      {u"#Else", "NO START #IF <err> ##I0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.line));
    EXPECT_EQ(OutlineOf({c.line}), c.outline);
  }
}

// An If opens a block when nothing but spaces follows its last "then", or
// nothing follows the keyword.
TEST(LineTreeTest, WhichIfsOpenABlock) {
  // The last "then" decides, and it need not be a word of its own: "If xThen" opens a block, "If x
  // Then y Then z" does not. A separator colon ends the statement, so "If x Then: y = 1" opens one
  // too.
  struct Case {
    std::u16string_view line;
    bool opens;
  } cases[] = {
      {u"If x Then", true},          {u"If x Then y = 1", false},       {u"If x Then   ' note", true},
      {u"If x Then: y = 1", true},   {u"If a Then b Else If c Then", true}, {u"If", true},
      {u"If x", false},              {u"If xThen", true},               {u"If s = \"then\" Then y", false},
      {u"If s = \"a\" Then", true}, {u"If x Then y Then z", false},    {u"#If A Then", true},
      {u"#If A", false},             {u"#If", true},                    {u"If thenx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.line));
    auto tree = testing::BuildFromText(c.line, Unsorted());
    const std::string outline = testing::Outline(*tree.root);
    // An #If is left open on the block stack, an If is reported.
    EXPECT_EQ(outline.find("ERROR - NO end if") != std::string::npos || tree.block_stack->Count() > 0, c.opens)
        << outline;
  }
}

// Error lines of one text share it; more texts than are remembered at once
// still each get their own, in both forms.
TEST(LineTreeTest, RepeatedErrorTextsAreRight) {
  std::u16string text;
  for (int round = 0; round < 2; ++round) {
    for (char16_t k = u'A'; k <= u'L'; ++k) text += u"End W" + std::u16string(1, k) + u"\r\nNext\r\n";
  }
  auto tree = testing::BuildFromText(text, Unsorted());
  // Two rounds of 12 letters with two lines each give 48 errors. Even children come from the "End
  // W" lines, so child 26 is letter 26 / 2 % 12 = 1 and reads "NO START wb".
  ASSERT_EQ(tree.root->ChildCount(), 48);
  for (int32_t i = 0; i < 48; ++i) {
    const clsLine& line = *tree.root->Child(i);
    SCOPED_TRACE(com::ToUtf8(line.LineID));
    const std::u16string expected =
        i % 2 == 1 ? u"NO START FOR" : u"NO START w" + std::u16string(1, static_cast<char16_t>(u'a' + i / 2 % 12));
    EXPECT_EQ(line.LineContent, expected);
    EXPECT_EQ(line.LCaseContent, com::LCase(expected));
  }
}

// Sub B first closes what is open, from the inside out, and only then opens. Each error stands at
// the level of the block it reports.
TEST(LineTreeTest, NewProcedureClosesOpenBlocks) {
  EXPECT_EQ(OutlineOf({u"Sub A()", u"If x Then", u"Sub B()", u"End Sub"}),
            "Sub A() <start> #0\n"
            "  If x Then <start> #1\n"
            "  ERROR - NO end if <err> #ERROR~0~1\n"
            "ERROR - NO end sub <err> #ERROR~~0\n"
            "Sub B() <start> #2\n"
            "End Sub <end> #3\n");
}

// The id of such an error ends with the open block's own id, after that of the block around it. At
// the top level the middle part is empty, so the last part alone keeps the two keys apart.
TEST(LineTreeTest, TwoUnendedProceduresGetDistinctIds) {
  EXPECT_EQ(OutlineOf({u"Sub A()", u"Sub B()"}),
            "Sub A() <start> #0\n"
            "ERROR - NO end sub <err> #ERROR~~0\n"
            "Sub B() <start> #1\n"
            "ERROR - NO end sub <err> #ERROR~~1\n");
}

TEST(LineTreeTest, ConditionalCompilation) {
  // A directive's row is cut at the colon, whereas ordinary statements keep the rest of their
  // line. Hiding directives moves the lines under them up a level, and y, split off the #Const
  // line, stays visible.
  const std::initializer_list<std::u16string_view> lines = {u"#If DEBUG Then", u"Sub A()", u"End Sub", u"#Else", u"#Const X = 1: y", u"#End If",
                      u"Sub B()", u"End Sub"};
  EXPECT_EQ(OutlineOf(lines),
            "#If DEBUG Then <compiler> #0\n"
            "  Sub A() <start> #1\n"
            "  End Sub <end> #2\n"
            "#Else <compiler> #3\n"
            "  #Const X = 1  <compiler> #4\n"
            "   y <default> #@~4\n"
            "#End If <compiler> #5\n"
            "Sub B() <start> #6\n"
            "End Sub <end> #7\n");
  EXPECT_EQ(OutlineOf(lines, Without(&DisplayOptions::ShowCompiler)),
            "Sub A() <start> #1\n"
            "End Sub <end> #2\n"
            " y <default> #@~4\n"
            "Sub B() <start> #6\n"
            "End Sub <end> #7\n");
}

// The block stack holds the lower-case end statement that each open block waits for. Blocks opened
// inside the #If are closed and reported, then its own marker is left on the stack.
TEST(LineTreeTest, OpenIfIsNotReportedButOtherBlocksAre) {
  auto tree = testing::BuildFromText(testing::JoinLines({u"#If A Then", u"Sub X()", u"If y Then"}), Unsorted());
  EXPECT_EQ(testing::Outline(*tree.root),
            "#If A Then <compiler> #0\n"
            "  Sub X() <start> #1\n"
            "    If y Then <start> #2\n"
            "    ERROR - NO end if <err> #ERROR~1~2\n"
            "  ERROR - NO end sub <err> #ERROR~0~1\n");
  EXPECT_EQ(tree.block_stack->Count(), 1);
  EXPECT_EQ(tree.block_stack->Top().String(), u"#end if");
}

// The hidden #If still pushes its marker: Else finds that on top instead of an If and is reported,
// the first #End If removes it silently, and the second has nothing left to match.
TEST(LineTreeTest, ShowCompilerOffStillTracksIfMarkers) {
  EXPECT_EQ(OutlineOf({u"#If A Then", u"Else", u"#End If", u"#End If"}, Without(&DisplayOptions::ShowCompiler)),
            "NO START IF <err> #I1\n"
            "NO START #IF <err> ##I3\n");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The validator reads P in place where it can: in the processed text the
// reader made, or in the one it makes itself when the reader did not. Both
// must give the same tree, whatever spaces and colons a line holds.
TEST(LineTreeTest, SameTreeWhoeverMakesTheProcessedTexts) {
  const std::u16string text = testing::JoinLines({
      u"Private Type T", u"  Private x As Long", u"  name As String", u"End Type", u"Enum E", u"  A",
      u"  Dim d", u"End Enum", u"Public Sub P(ByVal s As String)  ", u"  If s = \"a: b\" Then   ", u"    x = 1 : y = 2  :z",
      u"  ElseIf s Then", u"  Else:", u"  End If", u"  For Each v In vs : Next v", u"  For i = 1 To 2",
      u"  Next i ,j", u"  Do : Loop", u"  Label1:", u"  Select Case s", u"  Case 1", u"  End Select  ",
      u"End   Sub", u"#If A Then", u"#Const B = 1:", u"#Else", u"#End If", u"Private Const K = 1",
      u"Static y As Integer", u"Friend Function F()", u"End Function ", u"Property Get Q()", u"End Property",
  });
  for (const DisplayOptions& options : {Unsorted(), testing::AllOn(), Without(&DisplayOptions::ShowEnums)}) {
    // Only equality is asked for here; the shapes themselves are pinned by the other tests.
    // Leaving out enums adds block starts that no parent holds.
    CodeTree read_texts = BuildCodeTree(*BuildLineStack(text, true, ProcessedTexts::kEveryLine), options);
    CodeTree made_texts = BuildCodeTree(*BuildLineStack(text, true, ProcessedTexts::kWhereRead), options);
    EXPECT_EQ(testing::Outline(*made_texts.root), testing::Outline(*read_texts.root));
    EXPECT_EQ(made_texts.block_stack->Count(), read_texts.block_stack->Count());
  }
}

// Short statements met again reuse the processed text, P and word made
// the first time; texts of one length that start and end alike share the
// room kept for them, and must never be taken for one another.
TEST(LineTreeTest, StatementsMetAgainKeepTheirOwnProcessedTexts) {
  // Later rounds meet every statement again. "If x Then" and "If y Then" agree in length and at
  // both ends, so only comparing the whole text tells them apart. The Sub line has 60 characters,
  // above kMostRecentLength.
  std::u16string text;
  for (int round = 0; round < 3; ++round) {
    for (std::u16string_view line : {u"For i = 1 To 2", u"For j = 1 To 2", u"Fox = \"a: b\"  2", u"Next j", u"Next i",
                                     u"If x Then", u"If y Then", u"If x Then: z", u"End If", u"Ind If", u"End If",
                                     u"Type T", u"x As Long", u"x As Long", u"End Type", u"Do", u"Loop", u"Loop",
                                     u"Sub Z(ByVal a As String, ByVal b As String, ByVal c As Long)", u"End Sub"}) {
      text.append(line).append(u"\r\n");
    }
  }
  CodeTree read_texts = BuildCodeTree(*BuildLineStack(text, true, ProcessedTexts::kEveryLine), testing::AllOn());
  CodeTree made_texts = BuildCodeTree(*BuildLineStack(text, true, ProcessedTexts::kWhereRead), testing::AllOn());
  EXPECT_EQ(testing::Outline(*made_texts.root), testing::Outline(*read_texts.root));
}

// Lines of their own (each in its own arena, as a caller may make them):
// a block start that no parent holds still stands as the current level,
// and lines go under it, while the build runs.
TEST(LineTreeTest, LevelsNoParentHoldsLiveThroughTheBuild) {
  clsStack lines;
  const std::u16string_view texts[] = {u"Enum E", u"Private x", u"y = 1", u"End Enum", u"Case 1", u"z", u"End Sub"};
  // Pushed last to first, so that the first statement is on top of the stack and is taken first.
  for (size_t i = std::size(texts); i-- > 0;) {
    lines.Push(MakeLine(std::u16string(texts[i]), com::DecimalText(static_cast<int64_t>(i))));
  }
  auto root = NewLine();
  clsStack blocks;
  BuildLineTree(lines, root, blocks, Without(&DisplayOptions::ShowEnums));
  EXPECT_EQ(testing::Outline(*root),
            "NO START SELECT <err> #S4\n"
            "z <default> #5\n"
            "NO START sub <err> #I6\n");
  EXPECT_EQ(blocks.Count(), 0);
}

TEST(LineTreeTest, ManyStatementsOnOneLineStopSplittingAtTheCap) {
  std::u16string line = u"a";
  for (int i = 1; i < 150; ++i) line += u": a";
  auto tree = testing::BuildFromText(line, testing::Unsorted());
  // 150 statements make 100 lines, so the last one holds the remaining 51: a leading space, 51
  // letters and 50 separators of two characters, 152 in all. Its id is "0" behind 99 prefixes of
  // two characters.
  ASSERT_EQ(tree.root->ChildCount(), 100);
  const auto& last = tree.root->Child(99);
  EXPECT_EQ(last->LineContent.size(), 51 * 3 - 1u) << "the rest of the line stays one statement";
  EXPECT_EQ(last->LineID.size(), 99 * 2 + 1u);
}

TEST(LineTreeTest, LongLineOfStatementsSharesItsText) {
  // The line has 2.2 million characters, and each of the 100 statements runs to its end. Copying
  // the rest for each would take about 220 million characters.
  std::u16string line;
  for (int i = 0; i < 200000; ++i) line += u"x = x + 1: ";
  auto tree = testing::BuildFromText(line, testing::Unsorted());
  EXPECT_EQ(tree.root->ChildCount(), 100);
}

}  // namespace
}  // namespace engine
