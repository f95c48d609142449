/*
 * Registers the source-reading options that sub-commands share, turns their parsed strings into a
 * SourceOptions, and confirms at the end that the output was written. The options are added before
 * parsing and checked after it. Failures go to ctx.err under the command's name and come back as
 * nullopt or false, which leaves the exit status to the caller.
 */
#include "app/cli/run_options.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/ide/code_page.h"

namespace app {

// CLI11 keeps references to the three variables and fills them while parsing, so they must outlive
// the parse.
void AddSourceOptions(CLI::App& sub, std::optional<std::string>& encoding, std::optional<std::string>& defines,
                      unsigned& jobs) {
  sub.add_option("--encoding", encoding,
                 "The code page the files were written in, as iconv names it (GBK, SHIFT_JIS, BIG5, ...); "
                 "default: UTF-8 where a file is, else Windows-1252");
  sub.add_option("--define", defines,
                 "Evaluate #If/#ElseIf with these constants (NAME=VALUE,...; Win32 is True, Win16 False) "
                 "and analyse only the code that would be compiled");
  // The range starts at 1, so a jobs value of 0 can only mean that the option was not given.
  sub.add_option("-j,--jobs", jobs, "Files read at once (default: the CPUs this process may use)")
      ->check(CLI::Range(1u, 1024u));
}

std::optional<SourceOptions> MakeSourceOptions(const std::optional<std::string>& encoding,
                                               const std::optional<std::string>& defines, const char* command,
                                               CommandContext& ctx) {
  SourceOptions options;
  if (encoding) {
    if (std::optional<std::string> error = ide::CodePage::Check(*encoding)) {
      ctx.err << "fernwick " << command << ": " << *error << "\n";
      return std::nullopt;
    }
    options.encoding = *encoding;
  }
  if (defines) {
    // Starts from the predefined constants, so that --define works on top of them.
    CompilationConstants constants = PredefinedConstants();
    if (std::string error = ApplyDefines(*defines, constants); !error.empty()) {
      ctx.err << "fernwick " << command << ": " << error << "\n";
      return std::nullopt;
    }
    options.constants = std::move(constants);
  }
  return options;
}

bool FlushOutput(const char* command, CommandContext& ctx) {
  // Cleared so that a stale errno is not reported as the reason. good() also catches a write that
  // failed earlier; errno may then still be 0 and the message gives no reason.
  errno = 0;
  ctx.out.flush();
  if (ctx.out.good()) return true;
  int error = errno;
  ctx.err << "fernwick " << command << ": cannot write the output"
          << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
  return false;
}

}  // namespace app
