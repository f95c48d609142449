// fernwick render-form NAME OUT.png: draws one of the add-in's dialogs as
// shown (the About box also after N steps of its timer) into a PNG file.
#include <ostream>

#include "app/cli/commands.h"
#include "app/cli/picture_output.h"
#include "app/render/form_render.h"

namespace app {

void RegisterRenderFormCommand(CLI::App& cli, CommandContext& ctx) {
  struct Args {
    std::string name, out;
    int32_t steps = 0;
    bool builtin_font = false;
  };
  auto args = std::make_shared<Args>();
  CLI::App* cmd = cli.add_subcommand("render-form", "Draw one of the add-in's dialogs into a PNG");
  cmd->add_option("NAME", args->name, "the dialog: properties (display options) or about")->required();
  cmd->add_option("OUT", args->out, "PNG file to write")->required();
  cmd->add_option("--steps", args->steps, "let the About box's scrolling timer fire N times first");
  cmd->add_flag("--builtin-font", args->builtin_font,
                "draw every text in the built-in bitmap font, the same on every machine");
  cmd->callback([args, &ctx] {
    FormPicture rendered = RenderForm(args->name, args->steps, args->builtin_font);
    WritePicture(rendered.picture, "render-form " + args->name, rendered.error, args->out, ctx);
  });
}

}  // namespace app
