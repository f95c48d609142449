// What tree and check share beyond the display options: how sources are
// read (--encoding, --define), how many workers (-j), and the check that
// the output really was written.
#pragma once

#include <optional>
#include <string>

#include "app/cli/command.h"
#include "app/cli/component_input.h"

namespace app {

// Adds --encoding NAME, --define NAME=VALUE,... and -j,--jobs N.
void AddSourceOptions(CLI::App& sub, std::optional<std::string>& encoding, std::optional<std::string>& defines,
                      unsigned& jobs);

// The options for reading sources; a bad encoding or define is reported on
// ctx.err ("fernwick COMMAND: ...") and gives nullopt.
std::optional<SourceOptions> MakeSourceOptions(const std::optional<std::string>& encoding,
                                               const std::optional<std::string>& defines, const char* command,
                                               CommandContext& ctx);

// Flushes ctx.out; when anything could not be written (a full disk, a
// closed pipe) says so on ctx.err and returns false.
bool FlushOutput(const char* command, CommandContext& ctx);

}  // namespace app
