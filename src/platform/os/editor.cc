/*
 * Turns the editor variables into an argument list, starts the program with posix_spawnp and
 * returns without waiting. The id of each started child goes into the list behind Started, which
 * ReapEditors goes through to collect those that have ended. That list has no lock, so
 * OpenInEditor and ReapEditors must not run at the same time on different threads.
 */
#include "platform/os/editor.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <string_view>

extern char** environ;

namespace os {
namespace {

// "vim -u  NONE" gives three words, and a blank text gives none, which is how EditorCommand
// recognises a blank variable. The cast is needed because isspace is undefined for negative char
// values.
std::vector<std::string> SplitWhitespace(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// Editors that read "+N" as "start at line N".
bool TakesPlusLine(const std::string& program) {
  static constexpr std::array<std::string_view, 16> kEditors = {
      "vi", "vim", "nvim", "gvim", "view", "vis", "nano", "pico", "emacs", "emacsclient", "mg", "jed", "joe", "ne",
      "kak", "micro"};
  // Only the part after the last slash is compared, and in full: "/usr/bin/nvim" matches as
  // "nvim", but "nvim-qt" does not.
  std::string_view name = program;
  if (size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return std::find(kEditors.begin(), kEditors.end(), name) != kEditors.end();
}

std::vector<pid_t>& Started() {
  static std::vector<pid_t> pids;
  return pids;
}

}  // namespace

std::optional<std::string> ProcessEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> EditorCommand(const std::string& file, int line, const EnvLookup& env) {
  std::vector<std::string> argv;
  for (const char* name : {"VISUAL", "EDITOR"}) {
    if (std::optional<std::string> value = env(name)) argv = SplitWhitespace(*value);
    // A blank VISUAL leaves argv empty, so the loop goes on to EDITOR.
    if (!argv.empty()) break;
  }
  if (argv.empty()) argv = {"xdg-open"};
  if (line > 0 && TakesPlusLine(argv.front())) argv.push_back("+" + std::to_string(line));
  // A file name starting with "-" or "+" must not read as an option or a line.
  argv.push_back(file.starts_with('-') || file.starts_with('+') ? "./" + file : file);
  return argv;
}

Status OpenInEditor(const std::string& file, int line, pid_t* pid, const EnvLookup& env) {
  std::vector<std::string> argv = EditorCommand(file, line, env);
  std::vector<char*> args;
  // The pointers lead into the strings of argv, which must stay unchanged until the spawn returns.
  // The list has to end with a null pointer.
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t child = 0;
  // posix_spawnp returns the error number instead of setting errno. The child gets the process's
  // real environment; `env` only chooses the editor.
  int error = ::posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) return Status::Error("start editor " + argv.front() + " for", file, std::strerror(error));
  Started().push_back(child);
  if (pid) *pid = child;
  return Status::Ok();
}

int ReapEditors() {
  std::vector<pid_t>& pids = Started();
  int reaped = 0;
  std::erase_if(pids, [&](pid_t p) {
    int status = 0;
    pid_t r = ::waitpid(p, &status, WNOHANG);
    // With WNOHANG a running editor gives 0 and stays listed. ECHILD means the child was already
    // waited for elsewhere, so its entry is dropped and counted too. Waiting for each id by itself
    // leaves the process's other children alone.
    if (r == p || (r < 0 && errno == ECHILD)) {
      ++reaped;
      return true;
    }
    return false;
  });
  return reaped;
}

}  // namespace os
