#include "app/cli/tree_command.h"

#include <unistd.h>

#include <map>

#include "addin/engine/node_dump.h"
#include "addin/engine/code_tree.h"
#include "app/cli/commands.h"
#include "app/cli/component_input.h"
#include "app/cli/default_options.h"
#include "app/cli/parallel.h"

namespace app {
namespace {

struct Rendered {
  std::string out;
  std::string error;
};

}  // namespace

int RunTree(const TreeArgs& args, CommandContext& ctx, bool stdout_is_terminal) {
  std::optional<engine::DisplayOptions> run_options = RunDisplayOptions(args.options, "tree", ctx);
  if (!run_options) return kExitUsage;
  const engine::DisplayOptions& options = *run_options;
  CollectedPaths collected = CollectComponentFiles(args.paths);
  if (args.component && collected.files.size() > 1) {
    ctx.err << "fernwick tree: --component names one component, but " << collected.files.size()
            << " files were given\n";
    return kExitUsage;
  }
  const bool tsv = args.format == "tsv";
  const bool color = !tsv && UseColor(args.color, stdout_is_terminal);

  auto results = ParallelMap<Rendered>(collected.files.size(), [&](size_t i) {
    InputFile file = ReadInputFile(collected.files[i]);
    if (!file.ok) return Rendered{{}, file.error};
    std::u16string key = args.component ? com::FromUtf8(*args.component) : ComponentKey(collected.files[i], file);
    engine::LoadedCode code = engine::LoadCode(key, file.source.code_text, options);
    if (tsv) return Rendered{engine::FormatTsv(code.nodes), {}};
    return Rendered{FormatTextTree(com::ToUtf8(key) + "  (" + file.path.string() + ")", code.nodes, color), {}};
  });

  int status = collected.errors.empty() ? kExitOk : kExitUsage;
  for (const std::string& error : collected.errors) ctx.err << "fernwick tree: " << error << "\n";
  for (const Rendered& r : results) {
    if (!r.error.empty()) {
      ctx.err << "fernwick tree: " << r.error << "\n";
      status = kExitUsage;
    }
    ctx.out << r.out;
  }
  return status;
}

void RegisterTreeCommand(CLI::App& cli, CommandContext& ctx) {
  auto args = std::make_shared<TreeArgs>();
  CLI::App* sub = cli.add_subcommand("tree", "Print the logic-flow tree of each component file");
  sub->add_option("--options", args->options,
                  "Display options for this run: Name=on|off,... (ShowConstants, ShowVariables, ShowTypes, "
                  "ShowEnums, ShowCompiler, ShowSectionEnd, SortByName)");
  sub->add_option("--component", args->component, "The component node key (default: VB name + \"~Project1~\")");
  sub->add_option("--format", args->format, "text (default) or tsv: depth, key, colour, text, tag, V")
      ->check(CLI::IsMember({"text", "tsv"}));
  std::map<std::string, ColorMode> modes{{"auto", ColorMode::kAuto}, {"always", ColorMode::kAlways},
                                         {"never", ColorMode::kNever}};
  sub->add_option("--color", args->color, "auto (default), always or never")
      ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case));
  sub->add_option("FILE", args->paths, "Component files, projects (.vbp), groups (.vbg) or folders (default: the bundled example project)");
  sub->callback([args, &ctx] {
    TreeArgs run = *args;
    if (run.paths.empty()) run.paths.push_back(FERNWICK_EXAMPLES_DIR "/Inventory.vbp");
    ctx.exit_code = RunTree(run, ctx, isatty(STDOUT_FILENO) == 1);
  });
}

}  // namespace app
