// fernwick ide [--headless --script FILE] [--scale N] [PROJECT ...]
#include "app/desktop/ide_command.h"

#include <cstdlib>
#include <iostream>

#include "app/desktop/script_runner.h"
#include "app/desktop/sdl_window.h"
#include "app/desktop/shell.h"
#include "platform/com/text.h"

namespace app {
namespace {

bool DisplayPresent() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable set to an empty string counts as no display.
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

void RegisterIdeCommand(CLI::App& cli, CommandContext& ctx) {
  struct Args {
    std::vector<std::string> projects;
    std::string script;
    bool headless = false;
    bool builtin_font = false;
    int32_t width = 1024, height = 720;
    // Zero means not given, as the option accepts 1 to 4.
    int32_t scale = 0;
  };
  // Shared with the callback, which runs while the command line is parsed, after this function has
  // returned and its locals are gone. ctx is held by reference and must outlive the parse.
  auto args = std::make_shared<Args>();
  CLI::App* cmd = cli.add_subcommand("ide", "Open the IDE with the add-in, in a window or headless with a script");
  cmd->add_option("PROJECT", args->projects, "projects (.vbp) or groups (.vbg) to open");
  cmd->add_flag("--headless", args->headless, "run without a window (also when no display is found)");
  cmd->add_option("--script", args->script, "play the commands of FILE (see the README)");
  cmd->add_flag("--builtin-font", args->builtin_font, "draw every text in the built-in bitmap font");
  cmd->add_option("--width", args->width, "the main window's width in pixels")->check(CLI::Range(320, 8192));
  cmd->add_option("--height", args->height, "the main window's height in pixels")->check(CLI::Range(240, 8192));
  cmd->add_option("--scale", args->scale, "show each pixel N times as large (default: $FERNWICK_SCALE or $GDK_SCALE)")
      ->check(CLI::Range(1, 4));
  cmd->callback([args, &ctx] {
    // Without a display the run is headless even when the flag is absent, and then a script is
    // required.
    const bool headless = args->headless || !DisplayPresent();
    if (headless && args->script.empty()) {
      ctx.err << "fernwick ide: without a display the shell runs only a script (--script FILE)\n";
      ctx.exit_code = kExitUsage;
      return;
    }
    desktop::ShellOptions options;
    options.width = args->width;
    options.height = args->height;
    options.builtin_font = args->builtin_font;
    options.registry_file = ctx.registry_file;
    options.addin_folder = com::FromUtf8(FERNWICK_HELP_DIR);
    desktop::Shell shell(options);
    // A registry problem is a warning: the run goes on with its exit code untouched.
    if (!shell.registry_problem().empty())
      ctx.err << "fernwick ide: the registry file cannot be used, settings are not kept: " << shell.registry_problem()
              << "\n";
    // Opened in the order given and before any script command; the first that fails ends the run,
    // its reason taken from the shell's status.
    for (const std::string& project : args->projects) {
      if (!shell.Open(project)) {
        ctx.err << "fernwick ide: " << com::ToUtf8(shell.status()) << "\n";
        ctx.exit_code = kExitUsage;
        return;
      }
    }
    // With a script the run takes no window, even where a display is present and --headless was
    // not given; it goes on to RunScriptFile below.
    if (!headless && args->script.empty()) {
#ifdef FERNWICK_HAVE_SDL
      desktop::WindowOptions window;
      // An explicit --scale wins over the environment.
      window.scale = args->scale > 0 ? args->scale : desktop::ScaleFromEnvironment();
      std::string error;
      if (!desktop::RunWindow(shell, window, &error)) {
        ctx.err << "fernwick ide: cannot open a window: " << error << "\n";
        ctx.exit_code = kExitUsage;
        return;
      }
      ctx.exit_code = kExitOk;
#else
      ctx.err << "fernwick ide: this build has no window (SDL2 was not found); use --headless --script FILE\n";
      ctx.exit_code = kExitUsage;
#endif
      return;
    }
    // An empty result means the script ran through; otherwise the message is led by the script's
    // name and line number, as in "a.txt:3: ".
    if (auto error = desktop::RunScriptFile(shell, args->script)) {
      ctx.err << args->script << ":" << error->line << ": " << error->message << "\n";
      ctx.exit_code = kExitUsage;
      return;
    }
    ctx.exit_code = kExitOk;
  });
}

}  // namespace app
