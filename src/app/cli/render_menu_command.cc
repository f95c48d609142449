// fernwick render-menu SPEC OUT.png: draws a described menu (see
// menu_description.h) as it looks while shown, into a PNG file.
#include <ostream>

#include "app/cli/commands.h"
#include "app/cli/picture_output.h"
#include "app/render/menu_description.h"
#include "app/render/menu_render.h"

namespace app {

void RegisterRenderMenuCommand(CLI::App& cli, CommandContext& ctx) {
  struct Args {
    std::string menu_spec, out;
    bool builtin_font = false;
  };
  // Shared with the callback, which runs during parsing, when this function has already returned.
  auto args = std::make_shared<Args>();
  CLI::App* cmd = cli.add_subcommand("render-menu", "Draw a popup menu described in a text or JSON file into a PNG");
  cmd->add_option("SPEC", args->menu_spec, "menu description (.txt or .json)")->required();
  cmd->add_option("OUT", args->out, "PNG file to write")->required();
  cmd->add_flag("--builtin-font", args->builtin_font,
                "draw every text in the built-in bitmap font, the same on every machine");
  cmd->callback([args, &ctx] {
    MenuSpecResult loaded = LoadMenuSpec(args->menu_spec);
    // A description that cannot be loaded ends the command here, as there is nothing to render.
    // The message is printed without adding the path, since the loader's error already names the
    // file.
    if (!loaded.menu_spec) {
      ctx.err << "fernwick: " << loaded.error << "\n";
      ctx.exit_code = kExitUsage;
      return;
    }
    RenderResult rendered = RenderMenu(*loaded.menu_spec, args->builtin_font);
    // Also takes the case where rendering failed: the picture is then null, and the error is
    // printed after the name of the description.
    WritePicture(rendered.picture, args->menu_spec, rendered.error, args->out, ctx);
  });
}

}  // namespace app
