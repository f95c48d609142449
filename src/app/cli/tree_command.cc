/*
 * Reads component files, builds each one's node tree and writes the trees as text, TSV or one JSON
 * document. RegisterTreeCommand binds the command line to a TreeArgs, and its callback calls
 * RunTree. RunTree checks the options before it collects files, then hands two callbacks to
 * ParallelForEachOrdered: the first returns a file's result as a Rendered, the second writes it
 * and updates the exit status. The JSON wrapper is printed around that loop, so it goes out even
 * with no components.
 */
#include "app/cli/tree_command.h"

#include <unistd.h>

#include <map>
#include <utility>
#include <nlohmann/json.hpp>

#include "addin/engine/code_tree.h"
#include "addin/engine/node_dump.h"
#include "app/cli/commands.h"
#include "app/cli/component_input.h"
#include "app/cli/default_options.h"
#include "app/cli/parallel.h"
#include "app/cli/run_options.h"
#include "app/cli/visible_text.h"
#include "platform/com/text.h"

namespace app {
namespace {

// What one file's work hands to the writing callback. A non-empty error means the file could not
// be read, and out is then empty.
struct Rendered {
  std::string out;
  std::string error;
  std::vector<std::string> warnings;
  bool shows_errors = false;
};

// One component as a JSON object: the nodes in creation order, each with
// the index of its parent (-1 for the component node), so depth costs
// nothing however deep the nesting.
std::string JsonComponent(const std::string& path, const std::u16string& key, const CollectedFile& collected,
                          const engine::LoadedCode& code) {
  using nlohmann::json;
  json list = json::array();
  for (const engine::CodeNode& node : code.nodes) {
    std::optional<std::u16string_view> tag = node.Tag();
    list.push_back({{"depth", node.depth},
                    {"parent", node.parent},
                    {"key", com::ToUtf8(code.Key(node))},
                    {"colour", node.Colour()},
                    {"text", com::ToUtf8(node.Text())},
                    {"tag", tag ? json(com::ToUtf8(*tag)) : json(nullptr)},
                    {"error", node.Colour() == engine::errColor},
                    {"visible", node.EnsureVisible()}});
  }
  json component = {{"path", path},
                     {"key", com::ToUtf8(key)},
                     {"project", collected.project.empty() ? json(nullptr) : json(com::ToUtf8(collected.project))},
                     {"nodes", std::move(list)}};
  // Compact output on one line. The replace handler turns bytes that are not UTF-8, which a path
  // may hold, into U+FFFD; the default handler would throw.
  return component.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

int RunTree(const TreeArgs& args, CommandContext& ctx, bool stdout_is_terminal) {
  std::optional<engine::DisplayOptions> run_options = RunDisplayOptions(args.options, "tree", ctx);
  if (!run_options) return kExitUsage;
  const engine::DisplayOptions& options = *run_options;
  std::optional<SourceOptions> source_options = MakeSourceOptions(args.encoding, args.defines, "tree", ctx);
  if (!source_options) return kExitUsage;
  CollectedPaths collected = CollectComponentFiles(args.paths);
  // One key for several files would label them all alike. The test counts collected files, not
  // arguments, so one argument that yields two files is refused as well.
  if (args.component && collected.files.size() > 1) {
    ctx.err << "fernwick tree: --component names one component, but " << collected.files.size()
            << " files were given\n";
    return kExitUsage;
  }
  const ColorDepth colors = args.format == "text" ? TerminalColors(args.color, stdout_is_terminal) : ColorDepth::kNone;

  // A bad path already fixes the exit status, but the files that were found are still processed.
  int status = collected.errors.empty() ? kExitOk : kExitUsage;
  for (const std::string& error : collected.errors) ctx.err << "fernwick tree: " << VisibleText(std::string_view(error)) << "\n";
  // The writing callback below changes these and status without a lock, so it must run one call at
  // a time.
  bool shows_errors = false;
  bool first = true;
  if (args.format == "json") ctx.out << "{\"version\":1,\"components\":[";
  ParallelForEachOrdered<Rendered>(
      collected.files.size(), args.jobs == 0 ? UsableCpuCount() : args.jobs,
      [&](size_t i) {
        const CollectedFile& file_entry = collected.files[i];
        InputFile file = ReadInputFile(file_entry, *source_options);
        if (!file.ok) return Rendered{{}, file.error, {}, false};
        // The key is worked out before the next line moves the code text out of file.
        std::u16string key = args.component ? com::FromUtf8(*args.component) : ComponentKey(file_entry, file);
        engine::LoadedCode code = engine::LoadCode(key, std::move(file.source.code_text), options);
        Rendered r{{}, {}, std::move(file.warnings), false};
        for (const engine::CodeNode& node : code.nodes) r.shows_errors = r.shows_errors || node.Colour() == engine::errColor;
        if (args.format == "tsv") {
          r.out = engine::FormatTsv(code.nodes, code.key_prefix);
        } else if (args.format == "json") {
          r.out = JsonComponent(file_entry.path.string(), key, file_entry, code);
        } else {
          r.out = FormatTextTree(com::ToUtf8(key) + "  (" + file_entry.path.string() + ")", code.nodes, colors);
        }
        return r;
      },
      [&](Rendered r) {
        for (const std::string& warning : r.warnings) ctx.err << VisibleText(std::string_view(warning)) << "\n";
        // A failed file leaves first untouched: with A unreadable, B and C are still written as B,
        // a comma, then C, with no stray comma in front.
        if (!r.error.empty()) {
          ctx.err << "fernwick tree: " << VisibleText(std::string_view(r.error)) << "\n";
          status = kExitUsage;
          return true;
        }
        shows_errors = shows_errors || r.shows_errors;
        if (args.format == "json") ctx.out << (first ? "\n" : ",\n");
        first = false;
        ctx.out << r.out;
        return ctx.out.good();
      });
  if (args.format == "json") ctx.out << "\n]}\n";
  // Output that could not be flushed gives kExitUsage whatever the trees showed.
  if (!FlushOutput("tree", ctx)) return kExitUsage;
  // Error lines never cover up a path or read failure, because kExitFindings replaces only
  // kExitOk.
  if (status == kExitOk && shows_errors) status = kExitFindings;
  return status;
}

void RegisterTreeCommand(CLI::App& cli, CommandContext& ctx) {
  // The options write into this object when the command line is parsed, after this function has
  // returned. The callback's copy of the pointer keeps it alive until then; ctx is held by
  // reference and must still exist when the callback runs.
  auto args = std::make_shared<TreeArgs>();
  CLI::App* sub = cli.add_subcommand(
      "tree", "Print the logic-flow tree of each component file (exit status 1 when a tree shows error lines)");
  sub->add_option("--options", args->options,
                  "Display options for this run: Name=on|off,... (ShowConstants, ShowVariables, ShowTypes, "
                  "ShowEnums, ShowCompiler, ShowSectionEnd, SortByName)");
  sub->add_option("--component", args->component, "The component node key (default: VB name + \"~Project1~\")");
  sub->add_option("--format", args->format,
                  "text (default); tsv: depth, key, colour, text, tag, V (see the README); or json")
      ->check(CLI::IsMember({"text", "tsv", "json"}));
  std::map<std::string, ColorMode> modes{{"auto", ColorMode::kAuto}, {"always", ColorMode::kAlways},
                                         {"never", ColorMode::kNever}};
  // The transformer swaps the word for its ColorMode in any letter case and rejects words outside
  // the map; option_text replaces the generated type text in the help.
  sub->add_option("--color", args->color, "auto|always|never (default auto: on a terminal, not with NO_COLOR or TERM=dumb)")
      ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case))
      ->option_text("auto|always|never");
  AddSourceOptions(*sub, args->encoding, args->defines, args->jobs);
  sub->add_option("FILE", args->paths, "Component files, projects (.vbp), groups (.vbg) or folders")->required();
  sub->callback([args, &ctx] { ctx.exit_code = RunTree(*args, ctx, isatty(STDOUT_FILENO) == 1); });
}

}  // namespace app
