#include "app/cli/check_command.h"

#include <algorithm>
#include <thread>

#include "addin/engine/code_tree.h"
#include "addin/keys/node_key.h"
#include "app/cli/commands.h"
#include "app/cli/component_input.h"
#include "app/cli/default_options.h"
#include "app/cli/parallel.h"

namespace app {
namespace {

struct Finding {
  int32_t line;  // 1-based, in the file
  std::string text;
};

struct Checked {
  std::vector<Finding> findings;
  std::string error;
};

// An error line's id ends with the index of the code line it concerns: the
// statement itself, or for a block left open the line that opened it.
Checked CheckFile(const CollectedFile& collected, const engine::DisplayOptions& options) {
  InputFile file = ReadInputFile(collected);
  if (!file.ok) return {{}, file.error};
  engine::LoadedCode code = engine::LoadCode(ComponentKey(collected, file), file.source.code_text, options);
  Checked checked;
  for (const engine::CodeNode& node : code.nodes) {
    if (node.colour != engine::errColor) continue;
    int32_t line = 0;
    if (auto index = keys::TrailingLineIndex(node.line->LineID);
        index && *index < static_cast<int32_t>(file.source.file_lines.size())) {
      line = file.source.file_lines[*index];
    }
    checked.findings.push_back({line, com::ToUtf8(node.line->LineContent)});
  }
  std::stable_sort(checked.findings.begin(), checked.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return checked;
}

}  // namespace

int RunCheck(const CheckArgs& args, CommandContext& ctx, unsigned workers) {
  std::optional<engine::DisplayOptions> run_options = RunDisplayOptions(args.options, "check", ctx);
  if (!run_options) return kExitUsage;
  const engine::DisplayOptions& options = *run_options;
  CollectedPaths collected = CollectComponentFiles(args.paths);
  if (workers == 0) workers = std::thread::hardware_concurrency();
  auto results = ParallelMap<Checked>(
      collected.files.size(), [&](size_t i) { return CheckFile(collected.files[i], options); }, workers);

  bool unreadable = !collected.errors.empty();
  for (const std::string& error : collected.errors) ctx.err << "fernwick check: " << error << "\n";
  size_t errors = 0;
  size_t checked_files = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    if (!results[i].error.empty()) {
      ctx.err << "fernwick check: " << results[i].error << "\n";
      unreadable = true;
      continue;
    }
    ++checked_files;
    for (const Finding& f : results[i].findings) {
      ctx.out << collected.files[i].path.string() << ":" << f.line << ": error: " << f.text << "\n";
      ++errors;
    }
  }
  ctx.out << checked_files << (checked_files == 1 ? " file" : " files") << " checked, " << errors
          << (errors == 1 ? " error" : " errors");
  if (unreadable) ctx.out << " (some files could not be read)";
  ctx.out << "\n";
  if (unreadable) return kExitUsage;
  return errors > 0 ? kExitFindings : kExitOk;
}

void RegisterCheckCommand(CLI::App& cli, CommandContext& ctx) {
  auto args = std::make_shared<CheckArgs>();
  CLI::App* sub = cli.add_subcommand("check", "Report every missing or misplaced block start or end");
  sub->add_option("--options", args->options, "Display options for this run: Name=on|off,...");
  sub->add_option("PATH", args->paths, "Component files, projects (.vbp), groups (.vbg), or folders searched recursively")->required();
  sub->callback([args, &ctx] { ctx.exit_code = RunCheck(*args, ctx); });
}

}  // namespace app
