/*
 * Checks the top-level sort at three levels. Whole outlines and hand-built trees go through the
 * complete sort, a table checks the key made for a single line, and random keys compare the fast
 * permutation with a plain exchange sort. The order among equal keys matters throughout, because
 * an end line stays behind its start only by sharing its key.
 */
#include "addin/engine/sort_lines.h"

#include <gtest/gtest.h>

#include <random>

#include "addin/engine/engine_test_util.h"

namespace engine {
namespace {

using testing::OutlineOf;

TEST(SortLinesTest, TopLevelOrder) {
  // The number after # is the line's position in the input, counted from 0, so the expected text
  // shows where each line came from. The line x moves along with Sub Alpha, as only the top level
  // is reordered.
  EXPECT_EQ(OutlineOf({u"Option Explicit", u"Private Declare Function GetTickCount Lib \"kernel32\" () As Long",
                       u"Dim a", u"Sub Zed()", u"End Sub", u"Sub Alpha()", u"x", u"End Sub"},
                      testing::AllOn()),
            "Option Explicit <default> #0\n"
            "Private Declare Function GetTickCount Lib \"kernel32\" () As Long <default> #1\n"
            "Dim a <dim> #2\n"
            "Sub Alpha() <start> #5\n"
            "  x <default> #6\n"
            "End Sub <end> #7\n"
            "Sub Zed() <start> #3\n"
            "End Sub <end> #4\n");
}

// Children of other arenas are kept by the parent's arena while a slot
// holds them: reordering them in place must neither lose nor release one.
// An empty slot sorts first, with the empty key.
TEST(SortLinesTest, ChildrenOfOtherArenasSurviveTheSort) {
  auto root = NewLine();
  root->Add(MakeLine(u"Sub b()", u"1"));
  root->Add(MakeLine(u"Sub a()", u"2"));
  root->Add(MakeLine(u"x", u"3"));
  // Empties the third slot without removing it, so four slots are sorted. Their keys are "b()",
  // "a()", the empty key and "c()", which gives the ids -, 2, 1, 4.
  root->Child(2, nullptr);
  root->Add(LineArena::NewLineBeside(*root));
  // This line is filled in by hand without a SortBy, so its key comes from LCaseContent: "sub c()"
  // becomes "c()".
  root->Child(3)->LCaseContent = u"sub c()";
  root->Child(3)->LineID = u"4";
  SortLines(*root);
  std::vector<std::u16string_view> ids;
  for (const clsLine* child : root->ChildList()) ids.push_back(child ? child->LineID.view() : u"-");
  EXPECT_EQ(ids, (std::vector<std::u16string_view>{u"-", u"2", u"1", u"4"}));
  EXPECT_EQ(root->Child(1)->Parent(), root);
}

// Branches and ends at the top level sort by the key of the block they
// belong to, nested blocks inside them or not.
TEST(SortLinesTest, BranchesAndEndsFollowTheirBlockStart) {
  // The # lines come first because # lies below the letters, and they keep their source order 1,
  // 7, 10. An end line follows the last branch rather than the opening line: Else and End If stand
  // before If a Then, and Case 1 and End Select before Select Case a.
  EXPECT_EQ(OutlineOf({u"Dim z", u"#If W Then", u"Sub W()", u"#If V Then", u"#Else", u"#End If", u"End Sub",
                       u"#ElseIf V Then", u"Sub V()", u"End Sub", u"#End If", u"If a Then", u"Else", u"End If",
                       u"Select Case a", u"Case 1", u"End Select", u"Dim b"},
                      testing::AllOn()),
            "#If W Then <compiler> #1\n"
            "  Sub W() <start> #2\n"
            "    #If V Then <compiler> #3\n"
            "    #Else <compiler> #4\n"
            "    #End If <compiler> #5\n"
            "  End Sub <end> #6\n"
            "#ElseIf V Then <compiler> #7\n"
            "  Sub V() <start> #8\n"
            "  End Sub <end> #9\n"
            "#End If <compiler> #10\n"
            "Case 1 <start> #15\n"
            "End Select <end> #16\n"
            "Dim b <dim> #17\n"
            "Dim z <dim> #0\n"
            "Else <start> #12\n"
            "End If <end> #13\n"
            "If a Then <start> #11\n"
            "Select Case a <default> #14\n");
}

TEST(SortLinesTest, PropertiesOfOneNameStaySideBySide) {
  // The key drops the first 12 characters, "property get" or "property let", so both properties
  // sort by what follows. "name() as string" precedes "name(byval v as string)" because ")" is
  // below "b", and both precede "name2()" because "(" is below "2".
  EXPECT_EQ(OutlineOf({u"Public Property Let Name(ByVal v As String)", u"End Property", u"Function Name2()",
                       u"End Function", u"Public Property Get Name() As String", u"End Property"},
                      testing::AllOn()),
            "Public Property Get Name() As String <start> #4\n"
            "End Property <end> #5\n"
            "Public Property Let Name(ByVal v As String) <start> #0\n"
            "End Property <end> #1\n"
            "Function Name2() <start> #2\n"
            "End Function <end> #3\n");
}

TEST(SortLinesTest, KeysTable) {
  // A SortBy that is not blank wins over the processed text. Words are cut by fixed length and
  // procedure names trimmed afterwards, so the two spaces in "function  f()ZZZ" do no harm. A line
  // without text still gets three spaces, which keeps it behind an empty slot with its empty key.
  struct Case {
    std::u16string_view sort_by, lcase, key;
  } cases[] = {
      {u"", u"option explicit", u"     option explicit"},
      {u"", u"declare sub sleep lib", u"   declare sleep lib"},
      {u"", u"declare function f lib", u"   declare f lib"},
      {u"", u"static s", u"   dim s"},
      {u"", u"global g as long", u"   dim g as long"},
      {u"sub a()", u"", u"a()"},
      {u"function  f()ZZZ", u"", u"f()ZZZ"},
      {u"property get p()", u"", u"p()"},
      {u"", u"  x = 1 ", u"   x = 1"},
      {u"", u"", u"   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.lcase) + "|" + com::ToUtf8(c.sort_by));
    auto line = NewLine();
    line->SortBy = std::u16string(c.sort_by);
    line->LCaseContent = std::u16string(c.lcase);
    EXPECT_EQ(SortKey(*line), c.key);
  }
}

// The exchange sort itself, as the reference for the fast permutation.
std::vector<int32_t> SlowExchangeSort(const std::vector<std::u16string>& keys) {
  std::vector<int32_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  for (size_t i = 0; i < order.size(); ++i) {
    for (size_t j = i; j < order.size(); ++j) {
      // Equal keys are never swapped with each other, yet a swap with a lighter key can carry one
      // past its equals. For keys c c a b, a takes slot 0 and sends the first c behind the second,
      // then b takes slot 1 and sends the second c to the end: 2, 3, 0, 1.
      if (keys[order[i]] > keys[order[j]]) std::swap(order[i], order[j]);
    }
  }
  return order;
}

// Keys of one character tie often; longer keys over a few characters
// share long starts, end inside each other and hold characters above
// 0x7FFF, which must order as unsigned.
TEST(SortLinesTest, FastPermutationEqualsTheExchangeSortWithTies) {
  // The fixed seed gives the same keys on each run, so a reported trial number leads back to the
  // same case.
  std::mt19937 random(12345);
  const char16_t alphabet[] = {u'a', u'b', u'\u00e9', u'\uffff'};
  for (int trial = 0; trial < 6000; ++trial) {
    const bool long_keys = trial % 2 == 1;
    // From 0 to 39 keys, so the empty list is covered too.
    size_t n = random() % 40;
    size_t distinct = 1 + random() % (long_keys ? 4 : 6);
    std::vector<std::u16string> keys;
    for (size_t i = 0; i < n; ++i) {
      if (!long_keys) {
        keys.push_back(std::u16string(1, static_cast<char16_t>(u'a' + random() % distinct)));
        continue;
      }
      // Lengths run from 0 to 12 and about one character in four is redrawn. Keys therefore differ
      // inside, between and after the blocks of four that KeyLess compares at once.
      std::u16string key(random() % 13, u'a');
      for (char16_t& c : key) c = random() % 4 == 0 ? alphabet[random() % distinct] : u'a';
      keys.push_back(std::move(key));
    }
    SCOPED_TRACE(trial);
    ASSERT_EQ(ExchangeSortOrder(keys), SlowExchangeSort(keys));
  }
}

}  // namespace
}  // namespace engine
