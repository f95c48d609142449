// The shell's script: one command a line, run in order. "#" starts a
// comment (outside quotes); arguments are separated by spaces, and an
// argument in double quotes may hold spaces ("" inside stands for one ").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct ScriptCommand {
  int line = 0;  // 1-based, in the script file
  std::string name;
  std::vector<std::string> args;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Splits the script into commands; blank and comment lines are left out.
// An unterminated quote is an error naming its line.
std::vector<ScriptCommand> ParseScript(std::string_view text, std::vector<ScriptError>* errors);

}  // namespace desktop
