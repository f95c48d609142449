// Conditions evaluated as VB's compiler evaluates them, and the lines that
// stay when only the compiled branches are kept.
#include "app/cli/conditional_compilation.h"

#include <gtest/gtest.h>

#include "platform/com/text.h"

namespace app {
namespace {

TEST(ConditionalCompilationTest, Expressions) {
  CompilationConstants constants = PredefinedConstants();
  // The shared constants for the table: the list mixes a comma and a colon as separators with
  // spaces around them, and holds a number, a string and a Boolean. An empty return means every
  // entry was accepted; without them the Level, Name and Flag cases below would read undefined
  // names.
  ASSERT_EQ(ApplyDefines("Level=3, Name=\"x64\" : Flag=True", constants), "");
  struct Case {
    std::u16string text;
    std::optional<double> value;  // nullopt: not an expression
  } cases[] = {
      {u"Win32", -1},           {u"Win16", 0},          {u"Win64", 0},          {u"Undefined", 0},
      {u"VBA7 And Win64", 0},   {u"Not Win16", -1},     {u"Win32 Or Win16", -1}, {u"Win32 Xor Win32", 0},
      {u"Level >= 3", -1},      {u"Level = 3 And Flag", -1}, {u"Level + 2 * 3", 9}, {u"(Level + 2) * 3", 15},
      {u"-Level ^ 2", -9},      {u"7 \\ 2", 3},        {u"7 Mod 4", 3},        {u"&H10 + &O10", 24},
      {u"Name = \"x64\"", -1},  {u"Name & \"!\" = \"x64!\"", -1}, {u"level <> 3", 0}, {u"Win32 Imp Win16", 0},
      {u"Win16 Eqv Win16", -1}, {u"Level%", 3},
      {u"(Win32", std::nullopt}, {u"Win32 Then", std::nullopt}, {u"1 / 0", std::nullopt}, {u"", std::nullopt},
      {u"1E300 And 1", std::nullopt}, {u"Not 1E19", std::nullopt}, {u"(-2 ^ 63) \\ -1", std::nullopt},
      {u"(-2 ^ 63) Mod -1", std::nullopt}, {u"(1E308 * 10 - 1E308 * 10) Or 0", std::nullopt},
      {u"\"open", std::nullopt}, {std::u16string(5000, u'(') + u"1" + std::u16string(5000, u')'), std::nullopt},
      {u"Not " + [] { std::u16string s; for (int i = 0; i < 5000; ++i) s += u"Not "; return s; }() + u"0", std::nullopt},
  };
  // Precedence shows in the numbers: -Level ^ 2 is -(3 ^ 2) = -9, and &H10 + &O10 is 16 + 8 = 24.
  // The nullopt cases include operands too large for a 64-bit integer, -2^63 divided by -1, whose
  // result is one above the largest such integer, infinity minus infinity, and 5000 nested
  // parentheses or Nots.
  for (const Case& c : cases) {
    // Cut to 60 characters because the deep nesting cases are thousands of characters long.
    SCOPED_TRACE(com::ToUtf8(c.text.substr(0, 60)));
    std::optional<ConstantValue> v = EvaluateExpression(c.text, constants);
    ASSERT_EQ(v.has_value(), c.value.has_value());
    if (v && c.value) {
      if (const double* d = std::get_if<double>(&*v)) {
        // Exact comparison of doubles is fine here, since each expected value is a small whole
        // number.
        EXPECT_EQ(*d, *c.value);
      } else {
        ADD_FAILURE() << "a string";
      }
    }
  }
}

TEST(ConditionalCompilationTest, DefinesThatAreNotNameEqualsValue) {
  for (const char* list : {"1x=1", "A", "A=", "A=(", "=1", "A=1,,B=2"}) {
    SCOPED_TRACE(list);
    // Fresh constants for each list, so a name defined by an earlier entry cannot affect a later
    // one.
    CompilationConstants constants;
    EXPECT_NE(ApplyDefines(list, constants), "");
  }
}

TEST(ConditionalCompilationTest, OnlyCompiledLinesStay) {
  const std::u16string code =
      u"#Const Debugging = 1\r\n"
      u"#If Debugging Then\r\n"
      u"a\r\n"
      u"  #If Win16 Then\r\n"
      u"b\r\n"
      u"  #ElseIf Win32 Then\r\n"
      u"c\r\n"
      u"  #Else\r\n"
      u"d\r\n"
      u"  #End If\r\n"
      u"#Else ' release\r\n"
      u"e\r\n"
      u"#End If\r\n"
      u"#If (Broken Then\r\n"
      u"f\r\n"
      u"#End If\r\n"
      u"g";
  LiveCode live = KeepLiveBranches(code, PredefinedConstants());
  EXPECT_EQ(live.code_text, u"\r\n\r\na\r\n\r\n\r\n\r\nc\r\n\r\n\r\n\r\n\r\n\r\n\r\n#If (Broken Then\r\nf\r\n#End If\r\ng");
  ASSERT_EQ(live.warnings.size(), 1u);
  EXPECT_EQ(live.warnings[0].code_line, 13u);
}

}  // namespace
}  // namespace app
