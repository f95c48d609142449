// Conditional compilation as VB's compiler does it: #If / #ElseIf / #Else /
// #End If with conditions over #Const constants and the command line's
// defines, so that a check can look at the code that would be compiled.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

// A constant's value: a number (True is -1, False 0) or a string. A name
// that nothing defines is Empty, which counts as 0 and "".
using ConstantValue = std::variant<double, std::u16string>;

// Constants by lower-case name.
using CompilationConstants = std::map<std::u16string, ConstantValue>;

// What VB6's compiler defines: Win32 True, Win16 False. Win64, Mac, VBA6
// and VBA7 are not defined there (so they are False); --define sets them.
CompilationConstants PredefinedConstants();

// Applies "NAME=VALUE,..." (commas or colons between entries, as a
// project's conditional compilation arguments are written) to `constants`.
// VALUE is an expression as in #Const. Returns an error message, or empty.
std::string ApplyDefines(std::string_view list, CompilationConstants& constants);

// Evaluates a condition or #Const expression; nullopt when it is not one.
std::optional<ConstantValue> EvaluateExpression(std::u16string_view expression,
                                                const CompilationConstants& constants);

struct LiveCodeWarning {
  size_t code_line;     // 0-based line of the code text
  std::string message;  // about a condition that cannot be evaluated
};

struct LiveCode {
  std::u16string code_text;  // same lines; dead branches and directives blanked
  std::vector<LiveCodeWarning> warnings;
};

// Keeps the lines that the compiler would compile: the lines of branches not
// taken and every #If/#ElseIf/#Else/#End If/#Const line become empty (so
// line numbers stay). #Const lines in live code define constants for the
// lines after them. A block whose condition cannot be evaluated is kept
// whole, directives included, and reported in `warnings`.
LiveCode KeepLiveBranches(std::u16string_view code_text, CompilationConstants constants);

}  // namespace app
