/*
 * Turns a list of code nodes into indented, optionally coloured lines for a terminal.
 * TerminalColors settles the colour depth from the mode and the environment; FormatTextTree takes
 * that depth, asks ColourEscape for an escape per node and closes each coloured text with a reset.
 * An empty escape stands for no colour, and it also keeps the reset out of plain output.
 */
#include "app/cli/text_tree.h"

#include <cstdlib>
#include <string_view>

#include "app/cli/visible_text.h"

namespace app {
namespace {

constexpr const char* kErrorMark = "!! ";
constexpr const char* kReset = "\x1b[0m";

// Each kind's colour as a terminal shows it: mid-tones that read on dark
// and on light backgrounds alike (the add-in's own navy and silver do not).
// The default colour stays the terminal's own.
struct PaletteEntry {
  int32_t colour;  // the kind's OLE colour
  int r, g, b;     // 24-bit
  int index;       // nearest of the 256-colour palette
};
constexpr PaletteEntry kPalette[] = {
    {engine::startColor, 38, 110, 225, 26},   {engine::dimColor, 110, 90, 200, 62},
    {engine::constColor, 128, 128, 128, 244}, {engine::compilerColor, 160, 80, 180, 133},
    {engine::endColor, 138, 138, 138, 245},   {engine::errColor, 215, 40, 40, 160},
};

// A colour missing from kPalette gives an empty string, the same as kNone, so the terminal's own
// colour stays. Errors get bold in front: with k256 that is ESC[1m followed by ESC[38;5;160m.
std::string ColourEscape(int32_t colour, ColorDepth colors) {
  if (colors == ColorDepth::kNone) return {};
  for (const PaletteEntry& entry : kPalette) {
    if (entry.colour != colour) continue;
    std::string bold = colour == engine::errColor ? "\x1b[1m" : "";
    if (colors == ColorDepth::k256) return bold + "\x1b[38;5;" + std::to_string(entry.index) + "m";
    return bold + "\x1b[38;2;" + std::to_string(entry.r) + ";" + std::to_string(entry.g) + ";" +
           std::to_string(entry.b) + "m";
  }
  return {};
}

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

ColorDepth TerminalColors(ColorMode mode, bool stdout_is_terminal) {
  if (mode == ColorMode::kNever) return ColorDepth::kNone;
  if (mode == ColorMode::kAuto) {
    const char* term = std::getenv("TERM");
    if (!stdout_is_terminal || EnvironmentSet("NO_COLOR") || term == nullptr || *term == '\0' ||
        std::string_view(term) == "dumb") {
      return ColorDepth::kNone;
    }
  }
  // kAlways arrives here without the checks above, so TERM, NO_COLOR and a piped stdout do not
  // matter to it.
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm && (std::string_view(colorterm) == "truecolor" || std::string_view(colorterm) == "24bit")) {
    return ColorDepth::kTrueColor;
  }
  return ColorDepth::k256;
}

std::string FormatTextTree(const std::string& title, const std::vector<engine::CodeNode>& nodes, ColorDepth colors) {
  std::string out = VisibleText(std::string_view(title)) + "\n";
  for (const engine::CodeNode& node : nodes) {
    // Two spaces a level up to the cap: depth 3 gives 6 spaces, depth 41 gives 60 and then "[41]
    // ".
    out.append(2 * static_cast<size_t>(std::min(node.depth, kMaxIndentDepth)), ' ');
    if (node.depth > kMaxIndentDepth) out += "[" + std::to_string(node.depth) + "] ";
    std::string escape = ColourEscape(node.Colour(), colors);
    out += escape;
    if (node.Colour() == engine::errColor) out += kErrorMark;
    out += VisibleText(node.Text());
    if (!escape.empty()) out += kReset;
    out += '\n';
  }
  return out;
}

}  // namespace app
