// The display options a command starts from before --options is applied:
// the persisted settings, read exactly as the add-in reads them when it
// builds a code tree (a read creates a missing value with its default).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "addin/engine/display_options.h"
#include "app/cli/command.h"
#include "platform/com/error.h"
#include "platform/winreg/registry.h"

namespace app {

// When the registry cannot be used, warns once on ctx.err (naming the file
// and line) and goes on with the defaults for what could not be read.
engine::DisplayOptions DefaultDisplayOptions(CommandContext& ctx);

// The options of one run of `command`: the defaults above with --options
// applied. A bad --options is reported on ctx.err and gives nullopt.
std::optional<engine::DisplayOptions> RunDisplayOptions(const std::optional<std::string>& options_argument,
                                                        const char* command, CommandContext& ctx);

// Adds "--registry FILE" (another registry file than the default) to a
// command or to the whole command line.
void AddRegistryOption(CLI::App& cli, CommandContext& ctx);

// The registry file chosen by --registry, else FERNWICK_REGISTRY or the
// default file.
std::shared_ptr<winreg::Registry> OpenSettingsRegistry(const CommandContext& ctx);

// What to tell a person when a setting could not be read or written: what
// is wrong with the registry file (its name and line) when that is known,
// else the error's description.
std::string RegistryFailureText(const com::Error& error, const winreg::Registry& registry);

}  // namespace app
