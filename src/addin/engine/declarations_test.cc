/*
 * Checks the declaration rules by comparing whole outlines: each case joins its source lines,
 * builds the tree and prints every node with its indent, text, colour name and id. The first table
 * hides nothing; the second turns off one option per case and expects the lines it governs to be
 * gone. Ids come from physical line indexes, so a hidden line leaves a gap in the numbers.
 */
#include <gtest/gtest.h>

#include "addin/engine/engine_test_util.h"

namespace engine {
namespace {

using testing::OutlineOf;
using testing::Unsorted;
using testing::Without;

// Private Sub is processed again without its scope and so opens a procedure. Static is matched
// before the word after it, so Static Function opens nothing and its End Function is reported as
// "I2". "Next As Long" is no keyword because its second word is "as". In an open Enum a Dim
// becomes an error line, whereas a Private variable replaces the Enum as current parent: Red lands
// beneath it, and End Enum still closes the block.
TEST(DeclarationsTest, Table) {
  struct Case {
    const char* name;
    std::initializer_list<std::u16string_view> lines;
    std::string outline;
  } cases[] = {
      {"private sub opens a procedure", {u"Private Sub Foo()", u"End Sub"},
       "Private Sub Foo() <start> #0\nEnd Sub <end> #1\n"},
      {"module variable", {u"Private mCount As Long"}, "Private mCount As Long <dim> #0\n"},
      {"constants", {u"Public Const MAX = 10", u"Global Const MIN = 1", u"Const X = 2"},
       "Public Const MAX = 10 <const> #0\nGlobal Const MIN = 1 <const> #1\nConst X = 2 <const> #2\n"},
      {"option declare implements event",
       {u"Option Explicit", u"Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)", u"Implements IFoo",
        u"Public Event Changed()"},
       "Option Explicit <default> #0\nDeclare Sub Sleep Lib \"kernel32\" (ByVal ms As Long) <default> #1\n"
       "Implements IFoo <compiler> #2\nPublic Event Changed() <const> #3\n"},
      {"withevents is an ordinary line", {u"Private WithEvents mForm As Form"},
       "Private WithEvents mForm As Form <default> #0\n"},
      {"dim inside an unclosed enum", {u"Enum E", u"Dim x As Long"},
       "Enum E <const> #0\n  Dim x As Long <err> #1\nERROR - NO end enum <err> #ERROR~~0\n"},
      {"static function is a variable declaration", {u"Static Function Total()", u"x = 1", u"End Function"},
       "Static Function Total() <dim> #0\nx = 1 <default> #1\nNO START function <err> #I2\n"},
      {"private static sub too", {u"Private Static Sub Reset()"}, "Private Static Sub Reset() <dim> #0\n"},
      {"enum", {u"Enum Colours", u"Red", u"Green", u"End Enum"},
       "Enum Colours <const> #0\n  Red <default> #1\n  Green <default> #2\nEnd Enum <end> #3\n"},
      {"type members are not keywords", {u"Type Point", u"X As Long", u"Next As Long", u"End Type"},
       "Type Point <const> #0\n  X As Long <default> #1\n  Next As Long <default> #2\nEnd Type <end> #3\n"},
      {"end sub inside a type", {u"Type T", u"End Sub"}, "Type T <const> #0\nNO START sub <err> #I1\n"},
      {"scoped variable inside an enum takes its place",
       {u"Enum E", u"Private x As Long", u"Red", u"End Enum"},
       "Enum E <const> #0\nPrivate x As Long <const> #1\n  Red <default> #2\nEnd Enum <end> #3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutlineOf(c.lines), c.outline);
  }
}

// A hidden Enum or Type is attached when it opens and taken out again at its End line. A Private
// variable inside a hidden Enum is not attached at all but still becomes the current parent, so
// Red disappears with it. With section ends off, End Enum closes the block without being shown.
TEST(DeclarationsTest, OptionsHideWhatTheyName) {
  struct Case {
    const char* name;
    bool DisplayOptions::*option;
    std::initializer_list<std::u16string_view> lines;
    std::string outline;
  } cases[] = {
      {"variables", &DisplayOptions::ShowVariables, {u"Private m As Long", u"Dim a", u"Static s", u"x = 1"},
       "x = 1 <default> #3\n"},
      {"enums", &DisplayOptions::ShowEnums, {u"Enum Colours", u"Red", u"End Enum", u"x = 1"}, "x = 1 <default> #3\n"},
      {"types", &DisplayOptions::ShowTypes, {u"Private Type P", u"X As Long", u"End Type"}, ""},
      {"scoped variable in hidden enum", &DisplayOptions::ShowEnums,
       {u"Enum E", u"Private x As Long", u"Red", u"End Enum"}, ""},
      {"constants", &DisplayOptions::ShowConstants, {u"Const A = 1", u"Global Const B = 2", u"x"}, "x <default> #2\n"},
      {"section ends", &DisplayOptions::ShowSectionEnd, {u"Enum E", u"End Enum"}, "Enum E <const> #0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without leaves sorting off as well, so the outlines stand in source order.
    EXPECT_EQ(OutlineOf(c.lines, Without(c.option)), c.outline);
  }
}

}  // namespace
}  // namespace engine
