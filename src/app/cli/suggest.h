// "fernwick tre": the nearest sub-command, suggested before parsing.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace app {

// When the first word of the command line that is not an option (or an
// option's value) names no sub-command of `cli`, the message that says so
// and suggests the nearest one; else empty.
std::string UnknownCommandMessage(const CLI::App& cli, int argc, const char* const* argv);

// Edit distance (insertions, deletions, substitutions, swaps of neighbours).
size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace app
