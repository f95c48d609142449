#include "app/cli/text_tree.h"

#include <cstdlib>

#include "platform/com/text.h"

namespace app {
namespace {

constexpr const char* kErrorMark = "!! ";
constexpr const char* kReset = "\x1b[0m";

// A 24-bit foreground escape for an OLE colour (0x00BBGGRR). The default
// colour stays the terminal's own, so the tree reads on dark and light
// backgrounds alike.
std::string ColourEscape(int32_t colour) {
  if (colour == engine::defaultColor) return {};
  int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return "\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
}

}  // namespace

bool UseColor(ColorMode mode, bool stdout_is_terminal) {
  if (mode != ColorMode::kAuto) return mode == ColorMode::kAlways;
  const char* no_color = std::getenv("NO_COLOR");
  return stdout_is_terminal && (no_color == nullptr || *no_color == '\0');
}

std::string FormatTextTree(const std::string& title, const std::vector<engine::CodeNode>& nodes, bool color) {
  std::string out = title + "\n";
  for (const engine::CodeNode& node : nodes) {
    out.append(2 * node.depth, ' ');
    bool error = node.colour == engine::errColor;
    std::string escape = color ? ColourEscape(node.colour) : std::string();
    if (color && error) escape = "\x1b[1m" + escape;
    out += escape;
    if (error) out += kErrorMark;
    out += com::ToUtf8(node.text);
    if (!escape.empty()) out += kReset;
    out += '\n';
  }
  return out;
}

}  // namespace app
