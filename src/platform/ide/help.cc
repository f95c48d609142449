#include "platform/ide/help.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <system_error>

extern char** environ;

namespace ide {

std::optional<std::filesystem::path> ResolveHelpFile(const std::filesystem::path& help_file) {
  std::error_code ec;
  if (help_file.empty()) return std::nullopt;
  if (std::filesystem::is_regular_file(help_file, ec)) return help_file;
  std::filesystem::path html = help_file;
  html.replace_extension(".html");
  if (std::filesystem::is_regular_file(html, ec)) return html;
  return std::nullopt;
}

bool OpenWithDesktop(const std::filesystem::path& file) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
  std::string path = file.string();
  char program[] = "xdg-open";
  char* argv[] = {program, path.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the file to the viewer and ends; reap it without blocking
  // the IDE on a viewer that stays.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

}  // namespace ide
