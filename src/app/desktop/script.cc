/*
 * Splits a script into lines and each line into words; the first word becomes the command's name
 * and the rest its arguments. Blank and comment lines are numbered too, so the numbers match the
 * file.
 */
#include "app/desktop/script.h"

namespace desktop {

std::vector<ScriptCommand> ParseScript(std::string_view text, std::vector<ScriptError>* errors) {
  std::vector<ScriptCommand> commands;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> words;
    bool bad = false;
    size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      // A # inside a bare word, as in a#b, does not get here and stays part of the word.
      if (c == '#') break;
      std::string word;
      if (c == '"') {
        ++i;
        bool closed = false;
        while (i < line.size()) {
          if (line[i] == '"') {
            if (i + 1 < line.size() && line[i + 1] == '"') {
              word += '"';
              i += 2;
              continue;
            }
            closed = true;
            ++i;
            break;
          }
          word += line[i++];
        }
        if (!closed) {
          bad = true;
          break;
        }
      } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
      }
      // An empty pair of quotes gives an empty argument.
      words.push_back(std::move(word));
    }
    // The whole line is dropped, but parsing goes on, so later errors are found too.
    if (bad) {
      if (errors) errors->push_back({number, "a quoted argument is not closed"});
      continue;
    }
    if (words.empty()) continue;
    ScriptCommand command{number, words.front(), {words.begin() + 1, words.end()}};
    commands.push_back(std::move(command));
  }
  return commands;
}

}  // namespace desktop
