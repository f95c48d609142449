#include "app/cli/check_command.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "app/cli/check_report.h"
#include "app/cli/commands.h"
#include "app/cli/component_input.h"
#include "app/cli/default_options.h"
#include "app/cli/findings.h"
#include "app/cli/parallel.h"
#include "app/cli/run_options.h"
#include "app/cli/visible_text.h"
#include "platform/com/text.h"

namespace app {
namespace {

// What the check of one file yields. A non-empty error means the file was not read: of the other
// fields only the path is then set, and findings and warnings stay empty.
struct Checked {
  ReportedFile file;
  std::vector<Finding> findings;
  std::vector<std::string> warnings;
  std::string error;
};

Checked CheckFile(const CollectedFile& collected, const SourceOptions& source_options,
                  const engine::DisplayOptions& options) {
  InputFile file = ReadInputFile(collected, source_options);
  Checked checked;
  checked.file.path = collected.path.string();
  if (!file.ok) {
    checked.error = file.error;
    return checked;
  }
  std::u16string key = ComponentKey(collected, file);
  checked.file.component = com::ToUtf8(key.substr(0, key.find(u'~')));
  checked.file.project = com::ToUtf8(collected.project);
  if (!collected.project.empty()) checked.file.projects.push_back(checked.file.project);
  for (const std::u16string& other : collected.other_projects) checked.file.projects.push_back(com::ToUtf8(other));
  checked.findings = FindBlockErrors(key, std::move(file.source), options);
  checked.warnings = std::move(file.warnings);
  return checked;
}

}  // namespace

int RunCheck(const CheckArgs& args, CommandContext& ctx, unsigned workers) {
  std::optional<engine::DisplayOptions> run_options = RunDisplayOptions(args.options, "check", ctx);
  if (!run_options) return kExitUsage;
  const engine::DisplayOptions& options = *run_options;
  std::optional<SourceOptions> source_options = MakeSourceOptions(args.encoding, args.defines, "check", ctx);
  if (!source_options) return kExitUsage;
  CollectedPaths collected = CollectComponentFiles(args.paths);
  if (workers == 0) workers = UsableCpuCount();

  bool unreadable = !collected.errors.empty();
  // Made after the option checks because the JSON and SARIF reports write their opening text as
  // they are built; a usage error above thus leaves standard output empty.
  std::unique_ptr<CheckReport> report = MakeCheckReport(args.format, ctx.out);
  for (const std::string& error : collected.errors) {
    ctx.err << "fernwick check: " << VisibleText(std::string_view(error)) << "\n";
    report->Unreadable(error);
  }
  size_t errors = 0, checked_files = 0;
  bool stopped = false;
  ParallelForEachOrdered<Checked>(
      collected.files.size(), workers,
      [&](size_t i) { return CheckFile(collected.files[i], *source_options, options); },
      [&](Checked checked) {
        for (const std::string& warning : checked.warnings) ctx.err << VisibleText(std::string_view(warning)) << "\n";
        if (!checked.error.empty()) {
          ctx.err << "fernwick check: " << VisibleText(std::string_view(checked.error)) << "\n";
          report->Unreadable(checked.error);
          unreadable = true;
          return true;
        }
        ++checked_files;
        for (const Finding& f : checked.findings) {
          // The limit is tested before a finding is added, so stopped is set only when one more
          // exists. With a limit of 3 and files of three errors each, the first file ends at 3
          // without stopping, and the second file's first finding stops the run.
          if (args.max_errors && errors >= *args.max_errors) {
            stopped = true;
            break;
          }
          report->Add(checked.file, f);
          ++errors;
        }
        return !stopped && ctx.out.good();
      });
  report->Finish();
  // Report text may still sit in the stream's buffer, so a full device may show itself only here;
  // the run then ends with status 2 and no summary.
  if (!FlushOutput("check", ctx)) return kExitUsage;
  if (!args.quiet) {
    ctx.err << checked_files << (checked_files == 1 ? " file" : " files") << " checked, " << errors
            << (errors == 1 ? " error" : " errors");
    if (stopped) ctx.err << " (stopped at --max-errors " << *args.max_errors << ")";
    if (unreadable) ctx.err << " (some files could not be read)";
    ctx.err << "\n";
  }
  if (unreadable) return kExitUsage;
  return errors > 0 ? kExitFindings : kExitOk;
}

void RegisterCheckCommand(CLI::App& cli, CommandContext& ctx) {
  // Shared with the callback, which runs after this function has returned, when plain locals would
  // be gone. ctx is captured by reference and must outlive cli.
  auto args = std::make_shared<CheckArgs>();
  auto jobs = std::make_shared<unsigned>(0);
  CLI::App* sub = cli.add_subcommand("check", "Report every missing or misplaced block start or end");
  sub->add_option("--options", args->options, "Display options for this run: Name=on|off,...");
  sub->add_option("--format", args->format, "text (default): PATH:LINE: error: TEXT; json; or sarif (SARIF 2.1.0)")
      ->check(CLI::IsMember({"text", "json", "sarif"}));
  sub->add_flag("-q,--quiet", args->quiet, "No summary on standard error");
  sub->add_option("--max-errors", args->max_errors, "Report at most N errors")->check(CLI::NonNegativeNumber);
  AddSourceOptions(*sub, args->encoding, args->defines, *jobs);
  sub->add_option("PATH", args->paths, "Component files, projects (.vbp), groups (.vbg), or folders searched recursively")->required();
  sub->callback([args, jobs, &ctx] { ctx.exit_code = RunCheck(*args, ctx, *jobs); });
}

}  // namespace app
