/*
 * Opens the settings registry, reads the persisted display options from it and lays a command's
 * --options argument over them. Control runs from RunDisplayOptions to DefaultDisplayOptions to
 * OpenSettingsRegistry, with the CommandContext carrying the chosen file, the error stream and the
 * flag that limits the registry warning to one. A registry failure leaves the command running on
 * defaults, while a bad --options argument ends in nullopt. The --registry option must be parsed
 * before the registry is opened, as the path is taken from the context at that moment.
 */
#include "app/cli/default_options.h"

#include <ostream>

#include "addin/settings/m_settings.h"
#include "addin/settings/option_snapshot.h"
#include "app/cli/options_arg.h"
#include "platform/com/text.h"

namespace app {

void AddRegistryOption(CLI::App& cli, CommandContext& ctx) {
  cli.add_option("--registry", ctx.registry_file,
                 "The registry file holding the settings (default: $FERNWICK_REGISTRY, else "
                 "$XDG_CONFIG_HOME/fernwick/registry.reg)");
}

std::shared_ptr<winreg::Registry> OpenSettingsRegistry(const CommandContext& ctx) {
  std::string path = ctx.registry_file.empty() ? winreg::DefaultRegistryPath() : ctx.registry_file;
  return std::make_shared<winreg::Registry>(std::make_unique<winreg::RegistryFile>(path));
}

std::string RegistryFailureText(const com::Error& error, const winreg::Registry& registry) {
  std::string problem = registry.Problem();
  return problem.empty() ? com::ToUtf8(error.description()) : problem;
}

engine::DisplayOptions DefaultDisplayOptions(CommandContext& ctx) {
  std::shared_ptr<winreg::Registry> registry = OpenSettingsRegistry(ctx);
  // The settings object works on the same registry object that RegistryFailureText asks for its
  // problem afterwards; a second registry opened on the file would not have seen this read.
  settings::mSettings settings(registry);
  std::optional<com::Error> error;
  engine::DisplayOptions options = settings::ReadDisplayOptions(settings, &error);
  std::string failure = error ? RegistryFailureText(*error, *registry) : std::string();
  // The flag lives in the context, so later calls with the same context stay quiet even when the
  // read fails again.
  if (!failure.empty() && !ctx.registry_warned) {
    ctx.err << "fernwick: warning: cannot use the settings: " << failure
            << "; going on with the default display options\n";
    ctx.registry_warned = true;
  }
  return options;
}

std::optional<engine::DisplayOptions> RunDisplayOptions(const std::optional<std::string>& options_argument,
                                                        const char* command, CommandContext& ctx) {
  engine::DisplayOptions options = DefaultDisplayOptions(ctx);
  if (options_argument) {
    // Applied in place on top of the stored settings, so options the argument leaves out keep
    // their persisted values.
    if (std::string error = ApplyOptionsArgument(*options_argument, options); !error.empty()) {
      ctx.err << "fernwick " << command << ": " << error << "\n";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace app
