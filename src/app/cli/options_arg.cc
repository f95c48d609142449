/*
 * Turns a list such as "ShowTypes=on,SortByName=off" into writes to a DisplayOptions. One table
 * ties each name to the member it sets, and both the lookup and the usage message read it. Pairs
 * take effect from left to right as they are parsed, so a repeated name ends with its last value,
 * and pairs before a bad one have already been applied when the message is returned.
 */
#include "app/cli/options_arg.h"

#include <algorithm>
#include <cctype>

namespace app {
namespace {

struct OptionName {
  const char* name;
  bool engine::DisplayOptions::*field;
};

// A row here is enough for an option to be accepted and to be listed in the usage message.
constexpr OptionName kOptionNames[] = {
    {"ShowConstants", &engine::DisplayOptions::ShowConstants},
    {"ShowVariables", &engine::DisplayOptions::ShowVariables},
    {"ShowTypes", &engine::DisplayOptions::ShowTypes},
    {"ShowEnums", &engine::DisplayOptions::ShowEnums},
    {"ShowCompiler", &engine::DisplayOptions::ShowCompiler},
    {"ShowSectionEnd", &engine::DisplayOptions::ShowSectionEnd},
    {"SortByName", &engine::DisplayOptions::SortByName},
};

// The casts matter because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Usage(std::string_view pair) {
  std::string message = "invalid --options entry \"" + std::string(pair) + "\": expected Name=on|off with Name one of";
  for (const OptionName& option : kOptionNames) message += std::string(" ") + option.name;
  return message;
}

}  // namespace

std::string ApplyOptionsArgument(std::string_view list, engine::DisplayOptions& options) {
  size_t start = 0;
  // start may equal the size: an empty list, or a comma at the end, gives one empty pair, which
  // has no '=' and is refused.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string_view pair = list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return Usage(pair);
    std::string_view name = pair.substr(0, equals);
    std::string_view value = pair.substr(equals + 1);
    bool on = EqualsIgnoringCase(value, "on");
    if (!on && !EqualsIgnoringCase(value, "off")) return Usage(pair);
    auto option = std::find_if(std::begin(kOptionNames), std::end(kOptionNames),
                               [&](const OptionName& o) { return EqualsIgnoringCase(o.name, name); });
    if (option == std::end(kOptionNames)) return Usage(pair);
    options.*(option->field) = on;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return {};
}

}  // namespace app
