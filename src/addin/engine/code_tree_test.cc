/*
 * Checks the path from code text to node records: text is read into statements, built into a line
 * tree, and walked by CodeLineNodes into records that carry a parent index, a depth and a pointer
 * to their line. Some tests look at single records, others flatten the records to tab-separated
 * text and compare whole dumps. The records point into the tree and the text store, so each test
 * keeps both alive while it reads them. One test builds its tree by hand to get lines from several
 * arenas.
 */
#include "addin/engine/code_tree.h"

#include <gtest/gtest.h>

#include "addin/engine/engine_test_util.h"
#include "addin/engine/invariants.h"
#include "addin/engine/node_dump.h"
#include "addin/keys/node_key.h"

namespace engine {
namespace {

// The nodes with the tree and the texts they point into.
LoadedCode Load(std::u16string_view text, const DisplayOptions& options = testing::Unsorted()) {
  // The records are made only once the tree and the store sit in `loaded`, since they point into
  // both. The key prefix is a literal here, so the expected keys can be written out in full.
  LoadedCode loaded{testing::BuildFromText(text, options), {}, {}, u"SModule1~Project1~@"};
  loaded.nodes = CodeLineNodes(loaded.tree.root->ChildList(), loaded.node_texts);
  return loaded;
}

std::string Tsv(const LoadedCode& code) { return FormatTsv(code.nodes, code.key_prefix); }

TEST(CodeTreeTest, KeysFollowLineIds) {
  std::u16string text = testing::JoinLines({u"", u"", u"", u"", u"", u"", u"", u"a = 1: b = 2: Else"});
  auto loaded = Load(text);
  const auto& nodes = loaded.nodes;
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(loaded.Key(nodes[0]), u"SModule1~Project1~@7");
  EXPECT_EQ(loaded.Key(nodes[1]), u"SModule1~Project1~@@~7");
  EXPECT_EQ(loaded.Key(nodes[2]), u"SModule1~Project1~@I@~@~7");
  EXPECT_TRUE(nodes[2].EnsureVisible());
  EXPECT_FALSE(nodes[0].EnsureVisible());
}

TEST(CodeTreeTest, LongTextsAreShortenedWithTheirStartInTheTag) {
  struct Case {
    size_t length;
    size_t text_length;
    size_t tag_length;  // 0: no tag
  } cases[] = {{50, 50, 0}, {51, 50, 51}, {200, 50, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // "x = " takes 4 characters, so the statement comes out exactly `length` long.
    std::u16string statement = u"x = " + std::u16string(c.length - 4, u'a');
    auto loaded = Load(statement);
    const auto& nodes = loaded.nodes;
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].Text().size(), c.text_length);
    if (c.tag_length == 0) {
      EXPECT_FALSE(nodes[0].Tag().has_value());
      EXPECT_EQ(nodes[0].Text(), statement);
    } else {
      EXPECT_EQ(nodes[0].Text(), statement.substr(0, 47) + u"...");
      ASSERT_TRUE(nodes[0].Tag().has_value());
      EXPECT_EQ(*nodes[0].Tag(), statement.substr(0, c.tag_length));
    }
  }
}

TEST(CodeTreeTest, NodesComeParentFirstWithDepths) {
  auto loaded = Load(testing::JoinLines({u"Sub A()", u"If x Then", u"y", u"End If", u"End Sub"}));
  std::vector<std::pair<int32_t, int32_t>> shape;  // (parent, depth)
  for (const auto& n : loaded.nodes) shape.push_back({n.parent, n.depth});
  // End If has parent 0 and depth 2, like the If it closes: a closing line is a sibling of its
  // opening line, not a child.
  EXPECT_EQ(shape, (std::vector<std::pair<int32_t, int32_t>>{{-1, 1}, {0, 2}, {1, 3}, {0, 2}, {-1, 1}}));
}

// The records are sized from what the first line's arena holds; lines of
// other arenas and empty slots must neither be lost nor counted.
TEST(CodeTreeTest, NodesOfLinesFromOtherArenas) {
  auto root = NewLine();
  auto a = MakeLine(u"a", u"1");
  a->Add(MakeLine(u"b", u"2"));
  root->Add(LineArena::NewLineBeside(*root));
  root->Add(a);
  root->Add(MakeLine(u"c", u"3"));
  root->Add(MakeLine(u"d", u"4"));
  // Empties the slot of "c", so "d" must still follow with parent -1.
  root->Child(2, nullptr);
  TextStore texts;
  std::vector<std::pair<std::u16string_view, int32_t>> shape;  // (text, parent)
  // The texts outlive the temporary records because short ones are views of the line content,
  // which `root` keeps alive.
  for (const auto& n : CodeLineNodes(root->ChildList(), texts)) shape.push_back({n.Text(), n.parent});
  EXPECT_EQ(shape, (std::vector<std::pair<std::u16string_view, int32_t>>{{u"", -1}, {u"a", -1}, {u"b", 1}, {u"d", -1}}));
}

TEST(CodeTreeTest, EmptyComponentGivesNoNodes) { EXPECT_TRUE(Load(u"").nodes.empty()); }

TEST(CodeTreeTest, SortByNameOnlyWhenAsked) {
  std::u16string text = testing::JoinLines({u"Sub B()", u"End Sub", u"Sub A()", u"End Sub"});
  EXPECT_EQ(Load(text).nodes[0].Text(), u"Sub B()");
  EXPECT_EQ(Load(text, testing::AllOn()).nodes[0].Text(), u"Sub A()");
}

TEST(CodeTreeTest, TsvDump) {
  // The tab inside the first statement comes out as a space, so it cannot pass for a column break.
  // Only the error line ends in V.
  EXPECT_EQ(Tsv(Load(testing::JoinLines({u"If x Then\ty", u"Next"}))),
            "1\tSModule1~Project1~@0\t16711680\tIf x Then y\t\t\n"
            "1\tSModule1~Project1~@N1\t255\tNO START FOR\t\tV\n");
}

// LoadCode keeps processed texts only where they are read after the build
// and cleans a text it takes over in place; neither may change a node.
TEST(CodeTreeTest, LoadCodeGivesTheTreeOfEveryProcessedText) {
  const std::u16string texts[] = {
      testing::JoinLines({u"Option Explicit: Dim a", u"x = 1:2 Dim b", u"Private Const K = 1: Public x As Long", u"Private Sub B()",
                          u"  a = 1:2 b: If a Then", u"  ElseIf \"x:y\" = a Then ' c: d", u"  End If: Next",
                          u"End Sub", u"Public Enum E: One: Two = 2", u"End Enum", u"Private Type T",
                          u"  Name As String: Private Age As Long", u"End Type", u"Sub A(): Dim q: Const C = 2",
                          u"  Call f(a:=1): #If X Then", u"#Else", u"#End If: x:'c", u"End Sub"}),
      testing::JoinLines({u"Dim z", u"Dim a", u"10 Sub Z()", u"  For i = 1 To _", u"    2: Do", u"  Loop: Next i", u"Function Y() _",
                          u"  As Long", u"  Static s: Global g", u"End Function", u"Friend Property Get P()",
                          u"End Property", u"Declare Function F Lib \"k\" ()", u"Implements I: Event E()", u"#If W Then", u"Sub W()", u"#If V Then", u"#Else",
                          u"#End If", u"End Sub", u"#ElseIf V Then", u"Sub V()", u"End Sub", u"#End If",
                          u"If a Then", u"Else", u"End If", u"Select Case a", u"Case 1", u"End Select"}),
  };
  for (const std::u16string& text : texts) {
    // Seven option bits give 128 combinations.
    for (unsigned bits = 0; bits < 128; ++bits) {
      SCOPED_TRACE(com::ToUtf8(text) + " options " + std::to_string(bits));
      const DisplayOptions options = DisplayOptionsFromBits(bits);
      LoadedCode every_line{testing::BuildFromText(text, options), {}, {}, keys::CodeLineKeyPrefix(u"M~P~")};
      every_line.nodes = CodeLineNodes(every_line.tree.root->ChildList(), every_line.node_texts);
      // Compared as text because the records themselves hold addresses that differ from one tree
      // to the next.
      const std::string expected = Tsv(every_line);
      EXPECT_EQ(Tsv(LoadCode(u"M~P~", text, options)), expected);
      // The copy selects the overload that takes the text over, and leaves `text` intact for the
      // next round.
      EXPECT_EQ(Tsv(LoadCode(u"M~P~", std::u16string(text), options)), expected);
    }
  }
}

TEST(CodeTreeTest, DeepNestingNeedsNoRecursion) {
  std::u16string text;
  for (int i = 0; i < 100000; ++i) text += u"If x Then\r\n";
  auto tree = testing::BuildFromText(text, testing::Unsorted());
  TextStore texts;
  auto nodes = CodeLineNodes(tree.root->ChildList(), texts);
  EXPECT_EQ(nodes.size(), 200000u);  // each If and its "ERROR - NO end if"
  // The walk goes down before it goes on, so the first 100,000 records are the Ifs from the
  // outermost in, and index 99999 is the innermost.
  EXPECT_EQ(nodes[99999].depth, 100000);
}

}  // namespace
}  // namespace engine
