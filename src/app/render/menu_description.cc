/*
 * Turns a text or JSON menu description into a MenuSpec, or into one error message that says where
 * the input is wrong. LoadMenuSpec checks the file, picks a parser by extension and resolves the
 * picture path. Both parsers share the icon, caption, script and item limits, whose helpers throw
 * LineError; the parsers catch it and return it as a result, so the first error ends the parse.
 * The text parser builds the tree with a stack of list pointers, the JSON parser by recursion.
 */
#include "app/render/menu_description.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/render/menu_icons.h"
#include "platform/com/text.h"

namespace app {
namespace {

// Carries a message without the input's name, which the helper throwing it doesn't know.
// ParseMenuText adds name and line, ParseMenuJson the name; neither lets it out.
struct LineError {
  std::string message;
};

std::string TrimAscii(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The whole text must be consumed, so "3x" and " 3" are refused, and so is "+3", since from_chars
// takes only a minus sign. A number too large for 32 bits gets the same message.
int32_t ParseInt(const std::string& text, const std::string& what) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw LineError{what + " needs a whole number, not \"" + text + "\""};
  return value;
}

int32_t CheckIcon(int32_t icon, const std::string& what) {
  if (icon < -1 || icon >= kBundledIconCount) {
    throw LineError{what + " " + std::to_string(icon) + " is not an icon: the bundled image list has icons 0 to " +
                    std::to_string(kBundledIconCount - 1) + " (-1 for none)"};
  }
  return icon;
}

// The length is in UTF-16 units, so a character outside the basic plane counts as two. In the text
// form this runs after unescaping, where "\t" counts as one.
std::u16string CheckCaption(std::u16string caption) {
  if (caption.size() > kMaxCaptionLength) {
    throw LineError{"a caption of " + std::to_string(caption.size()) + " characters; at most " +
                    std::to_string(kMaxCaptionLength) + " are drawn"};
  }
  return caption;
}

// Counts every item against the limits as it is added.
struct ItemBudget {
  size_t items = 0;
  // Depth is 1 for a top-level item. The JSON parser calls this before it reads an item's
  // sub-items, so the depth limit also bounds its recursion.
  void Add(size_t depth) {
    if (++items > kMaxMenuItems) throw LineError{"more than " + std::to_string(kMaxMenuItems) + " items"};
    if (depth > kMaxMenuDepth) throw LineError{"sub-menus nested deeper than " + std::to_string(kMaxMenuDepth) + " levels"};
  }
};

void CheckScript(const std::string& script) {
  // Steps are counted by their commas: "down, right" has one comma and so two steps. An empty
  // script counts as one.
  size_t steps = 1 + static_cast<size_t>(std::count(script.begin(), script.end(), ','));
  if (steps > kMaxScriptSteps) throw LineError{"a script of more than " + std::to_string(kMaxScriptSteps) + " steps"};
}

bool ParseOnOff(const std::string& text, const std::string& what) {
  if (text == "on") return true;
  if (text == "off") return false;
  throw LineError{what + " needs on or off, not \"" + text + "\""};
}

// Works on the UTF-8 bytes before conversion, which cannot split a character because bytes of
// multi-byte sequences are never a backslash. Pairs are taken from the left, so two backslashes
// and a "t" give one backslash and a "t", not a tab. A backslash before any other character stays.
std::u16string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 't' || text[i + 1] == '\\')) {
      out.push_back(text[i + 1] == 't' ? '\t' : '\\');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return com::FromUtf8(out);
}

void ParseSetting(const std::string& line, MenuSpec& menu_spec) {
  const size_t space = line.find(' ');
  // The leading "@" is skipped: in "@tick-icon 3" the space is at 10, so 9 characters from
  // position 1 give "tick-icon". Without a space the value is empty, which the settings other than
  // script refuse.
  const std::string name = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
  const std::string value = space == std::string::npos ? "" : TrimAscii(line.substr(space + 1));
  if (name == "header") {
    if (value != "caption-bar" && value != "separator")
      throw LineError{"@header needs caption-bar or separator, not \"" + value + "\""};
    menu_spec.header_separator = value == "separator";
  } else if (name == "gradient") {
    menu_spec.gradient = ParseOnOff(value, "@gradient");
  } else if (name == "highlight-checked") {
    menu_spec.highlight_checked = ParseOnOff(value, "@highlight-checked");
  } else if (name == "tick-icon") {
    menu_spec.tick_icon = CheckIcon(ParseInt(value, "@tick-icon"), "@tick-icon");
  } else if (name == "option-icon") {
    menu_spec.option_icon = CheckIcon(ParseInt(value, "@option-icon"), "@option-icon");
  } else if (name == "picture") {
    if (value.empty()) throw LineError{"@picture needs a file name"};
    menu_spec.picture = value;
  } else if (name == "script") {
    CheckScript(value);
    menu_spec.script = value;
  } else {
    throw LineError{"unknown setting \"@" + name + "\""};
  }
}

void ParseAttribute(const std::string& word, MenuItemSpec& item) {
  // Splits at the first "=", so "key=a=b" gives the key "a=b". Flags are compared as whole words,
  // which makes "checked=1" an unknown attribute, as is "icon" without a value.
  const size_t equals = word.find('=');
  const std::string name = word.substr(0, equals);
  const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
  if (equals != std::string::npos && name == "icon") item.icon = CheckIcon(ParseInt(value, "icon="), "icon");
  else if (equals != std::string::npos && name == "key") item.key = com::FromUtf8(value);
  else if (word == "checked") item.checked = true;
  else if (word == "radio") item.radio = true;
  else if (word == "disabled") item.disabled = true;
  else if (word == "default") item.is_default = true;
  else throw LineError{"unknown attribute \"" + word + "\""};
}

MenuItemSpec ParseItem(const std::string& text) {
  MenuItemSpec item;
  std::string caption = text;
  // The last " {" opens the attributes, so an earlier one can be part of the caption.
  if (const size_t brace = text.rfind(" {"); brace != std::string::npos) {
    if (text.back() != '}') throw LineError{"attributes after \" {\" must end with \"}\""};
    caption = text.substr(0, brace);
    // With the closing brace checked, the text is at least brace + 3 long and the length cannot go
    // below zero. For "Open {icon=2}", 13 characters with brace at 4, it takes 13 - 4 - 3 = 6
    // characters from position 6: "icon=2".
    std::istringstream words(text.substr(brace + 2, text.size() - brace - 3));
    for (std::string word; words >> word;) ParseAttribute(word, item);
  }
  if (caption.empty()) throw LineError{"an item needs a caption"};
  item.caption = CheckCaption(Unescape(caption));
  return item;
}

// Builds one item and, by recursion, its sub-items. The location grows on the way down, as in
// "items[0].items[2].icon", so an error deep in the tree can name its member. The budget is shared
// by the whole tree, not counted per list.
MenuItemSpec ItemFromJson(const nlohmann::json& j, const std::string& where, ItemBudget& budget, size_t depth) {
  if (!j.is_object() || !j.contains("caption") || !j["caption"].is_string())
    throw LineError{where + ": an item must be an object with a \"caption\" string"};
  budget.Add(depth);
  MenuItemSpec item;
  // CheckCaption knows no location, so its error is caught and thrown again with one.
  try {
    item.caption = CheckCaption(com::FromUtf8(j["caption"].get<std::string>()));
  } catch (const LineError& e) {
    throw LineError{where + ": " + e.message};
  }
  for (const auto& [name, value] : j.items()) {
    const std::string at = where + "." + name;
    if (name == "caption") continue;
    if (name == "icon" && value.is_number_integer()) {
      // The range is tested on 64 bits before narrowing; 4294967298 cast straight to 32 bits would
      // pass as icon 2.
      if (!value.is_number_integer() || value.get<int64_t>() < -1 || value.get<int64_t>() >= kBundledIconCount)
        throw LineError{at + ": " + value.dump() + " is not an icon: the bundled image list has icons 0 to " +
                        std::to_string(kBundledIconCount - 1) + " (-1 for none)"};
      item.icon = value.get<int32_t>();
    }
    else if (name == "key" && value.is_string()) item.key = com::FromUtf8(value.get<std::string>());
    else if (name == "checked" && value.is_boolean()) item.checked = value.get<bool>();
    else if (name == "radio" && value.is_boolean()) item.radio = value.get<bool>();
    else if (name == "disabled" && value.is_boolean()) item.disabled = value.get<bool>();
    else if (name == "default" && value.is_boolean()) item.is_default = value.get<bool>();
    else if (name == "items" && value.is_array()) {
      for (size_t i = 0; i < value.size(); ++i)
        item.items.push_back(ItemFromJson(value[i], at + "[" + std::to_string(i) + "]", budget, depth + 1));
    } else {
      // Each branch above tests name and type together, so a known name with the wrong type ends
      // here too.
      throw LineError{at + ": unknown member or wrong type"};
    }
  }
  return item;
}

// "LINE:COLUMN" of the byte a JSON parse error names (1-based, as the
// parser counts: the byte after the last one read).
std::string JsonErrorPosition(const std::string& text, size_t byte) {
  // The reported byte is one past the last one read. For the text "{" the parser reports 2, so one
  // byte is walked over and the result is "1:2". The bound by the text's size matters when the
  // error is at the end of input.
  size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      // UTF-8 continuation bytes don't advance the column, so a two-byte letter counts as one.
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// The parser's own words without its error id and position.
std::string JsonErrorReason(const std::string& what) {
  // Syntax errors carry their position up to the first ": "; errors without a position have only
  // the bracketed id, so "] " is the fallback. Both separators are two characters long, which is
  // why colon + 2 fits either. What precedes " - " is the parser's context and is dropped too.
  size_t colon = what.find(": ");
  if (colon == std::string::npos && what.starts_with("[")) colon = what.find("] ");  // "[json.exception...] reason"
  std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
  if (size_t dash = reason.find(" - "); dash != std::string::npos) reason = reason.substr(dash + 3);
  return reason;
}

}  // namespace

MenuSpecResult ParseMenuText(const std::string& text, const std::string& name) {
  MenuSpec menu_spec;
  // Where an item of each level goes: the top list, then the sub-items of
  // the last item of each level above. Deeper entries are dropped before
  // a list they point into can grow.
  std::vector<std::vector<MenuItemSpec>*> levels{&menu_spec.items};
  ItemBudget budget;
  std::istringstream in(text);
  int line_number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines are counted as well, so the number matches the one an editor shows.
    ++line_number;
    try {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string trimmed = TrimAscii(line);
      if (trimmed.empty() || trimmed[0] == '#') continue;
      // Tested on the trimmed line, so settings may be indented and may stand between items
      // without affecting the levels.
      if (trimmed[0] == '@') {
        ParseSetting(trimmed, menu_spec);
        continue;
      }
      const size_t indent = line.find_first_not_of(' ');
      if (indent % 2 != 0) throw LineError{"indentation must be two spaces per level"};
      const size_t level = indent / 2;
      // Four spaces mean level 2, which exists only once an item of level 1 stands above. The
      // first item must be at level 0, the only level open at the start.
      if (level >= levels.size()) throw LineError{"an item is indented deeper than the item above it allows"};
      budget.Add(level + 1);
      // After an item at level 2 there are 4 entries. A following item at level 1 cuts them to 2,
      // and its own list makes 3.
      levels.resize(level + 1);
      levels[level]->push_back(ParseItem(TrimAscii(line)));
      levels.push_back(&levels[level]->back().items);
    } catch (const LineError& e) {
      return {std::nullopt, name + ":" + std::to_string(line_number) + ": " + e.message};
    }
  }
  if (menu_spec.items.empty()) return {std::nullopt, name + ": the menu has no items"};
  return {std::move(menu_spec), {}};
}

MenuSpecResult ParseMenuJson(const std::string& text, const std::string& name) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // parse_error derives from the exception type caught below, so it must be caught first; it
    // alone has the byte from which the position is found.
    return {std::nullopt, name + ":" + JsonErrorPosition(text, e.byte) + ": not valid JSON: " + JsonErrorReason(e.what())};
  } catch (const nlohmann::json::exception& e) {  // a number too large for any type
    return {std::nullopt, name + ": not valid JSON: " + JsonErrorReason(e.what())};
  }
  if (!j.is_object()) return {std::nullopt, name + ": the top level must be an object"};
  MenuSpec menu_spec;
  ItemBudget budget;
  try {
    // Members come in key order, not in file order, so of several mistakes the one reported need
    // not be the first in the file.
    for (const auto& [key, value] : j.items()) {
      if (key == "header" && value.is_string()) {
        const std::string style = value.get<std::string>();
        if (style != "caption-bar" && style != "separator")
          throw LineError{"header needs \"caption-bar\" or \"separator\""};
        menu_spec.header_separator = style == "separator";
      } else if (key == "gradient" && value.is_boolean()) {
        menu_spec.gradient = value.get<bool>();
      } else if (key == "highlight_checked" && value.is_boolean()) {
        menu_spec.highlight_checked = value.get<bool>();
      } else if (key == "tick_icon" && value.is_number_integer()) {
        // The clamp keeps a large number from wrapping into a valid icon when narrowed; both of
        // its ends lie outside the accepted range, so CheckIcon still refuses it.
        menu_spec.tick_icon = CheckIcon(static_cast<int32_t>(std::clamp<int64_t>(value.get<int64_t>(), -2, 1 << 20)), "tick_icon");
      } else if (key == "option_icon" && value.is_number_integer()) {
        menu_spec.option_icon = CheckIcon(static_cast<int32_t>(std::clamp<int64_t>(value.get<int64_t>(), -2, 1 << 20)), "option_icon");
      } else if (key == "picture" && value.is_string()) {
        menu_spec.picture = value.get<std::string>();
      } else if (key == "script" && value.is_string()) {
        menu_spec.script = value.get<std::string>();
        CheckScript(menu_spec.script);
      } else if (key == "items" && value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
          menu_spec.items.push_back(ItemFromJson(value[i], "items[" + std::to_string(i) + "]", budget, 1));
      } else {
        throw LineError{key + ": unknown member or wrong type"};
      }
    }
  } catch (const LineError& e) {
    return {std::nullopt, name + ": " + e.message};
  }
  if (menu_spec.items.empty()) return {std::nullopt, name + ": the menu has no items"};
  return {std::move(menu_spec), {}};
}

MenuSpecResult LoadMenuSpec(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Devices, pipes and folders are turned away before opening, since reading a pipe could block. A
  // missing file passes on to the failed open below.
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return {std::nullopt, path + ": not a regular file"};
  // On failure file_size returns the largest possible value, so without the test of ec a missing
  // file would be called too large.
  if (std::uintmax_t size = fs::file_size(path, ec); !ec && size > kMaxDescriptionBytes)
    return {std::nullopt, path + ": too large (" + std::to_string(size) + " bytes; at most " +
                              std::to_string(kMaxDescriptionBytes) + ")"};
  std::ifstream file(path, std::ios::binary);
  if (!file) return {std::nullopt, path + ": cannot be read"};
  std::ostringstream buffer;
  buffer << file.rdbuf();
  // The comparison is case-sensitive: "menu.JSON" is read as text.
  const bool json = fs::path(path).extension() == ".json";
  MenuSpecResult result = json ? ParseMenuJson(buffer.str(), path) : ParseMenuText(buffer.str(), path);
  // A picture "p.png" named in "menus/a.txt" becomes "menus/p.png"; an absolute path is kept. The
  // parsers themselves leave the path as written.
  if (result.menu_spec && !result.menu_spec->picture.empty() && fs::path(result.menu_spec->picture).is_relative())
    result.menu_spec->picture = (fs::path(path).parent_path() / result.menu_spec->picture).string();
  return result;
}

}  // namespace app
