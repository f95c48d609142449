/*
 * Finds the first word on the raw command line that should be a sub-command and, if none has that
 * name, builds a message with the closest name and the full list. It works on argv itself, so it
 * can run before CLI11 parses. EditDistance supplies the closeness, and an empty result means
 * there is nothing to report.
 */
#include "app/cli/suggest.h"

#include <algorithm>
#include <vector>

namespace app {

// d[i][j] is the distance between the first i characters of a and the first j of b; row and column
// 0 are pure deletions and insertions. The extra case takes a swap of neighbours as one edit, so
// "chekc" is 1 away from "check", not 2.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::string UnknownCommandMessage(const CLI::App& cli, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    // This option's value is a separate argument and would otherwise be taken for the command. The
    // form --registry=VALUE is one argument and is skipped by the dash test below.
    if (word == "--registry") {
      ++i;  // its value
      continue;
    }
    if (word.starts_with("-")) continue;
    std::vector<std::string> names;
    // The overload with a filter lists the registered sub-commands; without one CLI11 returns only
    // those already parsed, which is none yet.
    for (const CLI::App* sub : cli.get_subcommands([](const CLI::App*) { return true; })) names.push_back(sub->get_name());
    if (std::find(names.begin(), names.end(), word) != names.end()) return {};
    std::string best;
    size_t best_distance = 3;  // farther than two edits is no suggestion
    for (const std::string& name : names) {
      // A prefix counts as one edit however much is missing: "ch" is 3 edits from "check" and
      // would otherwise get no suggestion. On a tie the name registered first stays, as the
      // comparison is strict.
      size_t distance = name.starts_with(word) ? 1 : EditDistance(word, name);
      if (distance < best_distance) {
        best = name;
        best_distance = distance;
      }
    }
    std::string message = "unknown command \"" + std::string(word) + "\"";
    if (!best.empty()) message += "; did you mean \"" + best + "\"?";
    std::string all;
    for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
    return message + " (commands: " + all + ")";
  }
  return {};
}

}  // namespace app
