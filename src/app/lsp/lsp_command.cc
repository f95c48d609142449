/*
 * Adds the subcommand that connects the server to standard input and output, blocks in Run until
 * the session ends and keeps its result as the exit code.
 */
#include "app/lsp/lsp_command.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "app/cli/default_options.h"
#include "app/lsp/server.h"

namespace app {

void RegisterLspCommand(CLI::App& cli, CommandContext& ctx) {
  CLI::App* sub = cli.add_subcommand(
      "lsp", "Serve the logic-flow trees and block errors to an editor (Language Server Protocol on stdin/stdout)");
  sub->callback([&ctx] {
    // A client that goes away must end the server, not kill it mid-write.
    std::signal(SIGPIPE, SIG_IGN);
    lsp::ServerEnvironment env;
    env.persisted_options = [&ctx] { return DefaultDisplayOptions(ctx); };
    env.write = [](const std::string& frame) {
      // Flushed per frame, since the client waits for whole messages. A short write or a failed
      // flush returns false, on which the server stops.
      return std::fwrite(frame.data(), 1, frame.size(), stdout) == frame.size() && std::fflush(stdout) == 0;
    };
    env.version = FERNWICK_VERSION;
    lsp::Server server(std::move(env));
    lsp::FdSource input(STDIN_FILENO);
    lsp::MessageReader reader(input);
    ctx.exit_code = server.Run(reader);
  });
}

}  // namespace app
