// A popup menu described in a small text or JSON file, for rendering it.
//
// Text form: one item per line, its caption first ("\t" stands for the tab
// before a shortcut, "\\" for a backslash), two spaces of indentation per
// sub-menu level, and after " {" a space-separated list of attributes
// closed by "}": icon=N, key=NAME, checked, radio, disabled, default.
// Lines starting with "@" set the menu: "@header caption-bar|separator",
// "@gradient on|off", "@highlight-checked on|off", "@tick-icon N",
// "@option-icon N", "@picture FILE.png" (beside the description), and
// "@script STEPS" (the input that positions the highlight and opens
// sub-menus: "hover entry 3", "down", "right", ...). "#" starts a comment.
//
// JSON form: an object with "header", "gradient", "highlight_checked",
// "tick_icon", "option_icon", "picture", "script" and "items", each item an
// object with "caption" and optional "icon", "key", "checked", "radio",
// "disabled", "default" and "items".
//
// Limits, so that no description costs minutes or a picture of absurd size:
// at most kMaxMenuItems items in all, kMaxMenuDepth levels of sub-menus,
// kMaxCaptionLength characters per caption, kMaxScriptSteps script steps
// and kMaxDescriptionBytes bytes of description. Icons are indices into the
// bundled image list (0 to 7, or -1 for none).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr size_t kMaxMenuItems = 500;
inline constexpr size_t kMaxMenuDepth = 8;
inline constexpr size_t kMaxCaptionLength = 256;
inline constexpr size_t kMaxScriptSteps = 200;
inline constexpr size_t kMaxDescriptionBytes = 1u << 20;

struct MenuItemSpec {
  std::u16string caption;
  int32_t icon = -1;
  std::u16string key;
  bool checked = false;
  bool radio = false;
  bool disabled = false;
  bool is_default = false;
  std::vector<MenuItemSpec> items;
};

struct MenuSpec {
  bool header_separator = false;
  bool gradient = false;
  bool highlight_checked = true;
  int32_t tick_icon = -1;
  int32_t option_icon = -1;
  std::string picture;  // a PNG file, resolved against the description's folder
  std::string script;
  std::vector<MenuItemSpec> items;
};

struct MenuSpecResult {
  std::optional<MenuSpec> menu_spec;
  std::string error;  // names the file and line (for JSON syntax, line and column) when menu_spec is empty
};

// `name` is what error messages call the input.
MenuSpecResult ParseMenuText(const std::string& text, const std::string& name);
MenuSpecResult ParseMenuJson(const std::string& text, const std::string& name);
// By extension: ".json" is JSON, anything else text. The picture path is
// made relative to the file's folder.
MenuSpecResult LoadMenuSpec(const std::string& path);

}  // namespace app
