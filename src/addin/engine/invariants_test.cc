// Checks that hold for every input under every combination of the display
// options, over snippets chosen to stress the rules that move lines around.
#include "addin/engine/invariants.h"

#include <gtest/gtest.h>

#include "addin/engine/engine_test_util.h"

namespace engine {
namespace {

// Each string is one physical line, however many statements its colons separate. In the fourth
// snippet, "Next j, i, k" closes both loops and then finds none open for k, the third variable, so
// its error id starts with three underscores; the bare Next after it is reported as having no For.
const std::initializer_list<std::u16string_view> kSnippets[] = {
    {u"Enum E", u"Private x As Long", u"Private y", u"End Enum", u"Type T", u"Public z As Long", u"End Type"},
    {u"Type T", u"Friend a As Long: Private b: Public c As T", u"Dim d", u"End Type"},
    {u"Sub A()", u"Sub B()", u"Sub C()", u"#If X Then", u"Sub D()", u"If y Then", u"Sub E()", u"If z Then", u"#End If"},
    {u"For i = 1 To 2: For j = 1 To 2: Next j, i, k: Next", u"Next i, i, i"},
    {u"Loop: Loop: Do: Do", u"Wend: While x: Wend: Wend"},
    {u"#Else", u"#If A Then", u"#ElseIf B Then", u"#Else", u"#Else", u"#End If", u"#End If"},
    {u"Select Case x: Case 1: Case 2: End Select: Case 3", u"End Select", u"End"},
    {u"Private Private x", u"Public", u"Private Sub", u"Friend Friend Function f()", u"End Function"},
    {u"If a Then", u"ElseIf b Then: Else: Else", u"End If: End If"},
    {u"Enum A", u"Enum B", u"End Enum", u"End Enum", u"Type C", u"Sub D()", u"End Type"},
    {u"With x", u"End With: End With", u"Property Get P()", u"Exit Property", u"End Property"},
    {u"x = 1 _", u"", u"' c _", u"y _", u"Rem z", u"10 If a Then", u"20 End If"},
};

TEST(InvariantsTest, HoldForEveryOptionCombination) {
  for (size_t s = 0; s < std::size(kSnippets); ++s) {
    std::u16string text = testing::JoinLines(kSnippets[s]);
    // Seven options give 128 masks, so rules that depend on two options at once are covered too.
    for (unsigned bits = 0; bits < 128; ++bits) {
      SCOPED_TRACE("snippet " + std::to_string(s) + ", options " + std::to_string(bits));
      auto tree = testing::BuildFromText(text, DisplayOptionsFromBits(bits));
      TextStore texts;
      auto nodes = CodeLineNodes(tree.root->ChildList(), texts);
      // The entry count is the number of physical lines: 2 for the fourth snippet, whose ids must
      // all end in 0 or 1. Comparing with an empty vector makes a failure print the violations
      // themselves.
      EXPECT_EQ(CheckTreeInvariants(*tree.root, nodes, u"SM~P~@", static_cast<int32_t>(kSnippets[s].size())),
                std::vector<std::string>());
      if (bits == 127) {
        // Only the full mask qualifies, as the other masks may drop statements on purpose: without
        // ShowSectionEnd, a matching End Sub closes its block but is not attached.
        EXPECT_EQ(CheckEveryStatementShown(text, nodes), std::vector<std::string>());
      }
    }
  }
}

}  // namespace
}  // namespace engine
