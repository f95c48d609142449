/*
 * Builds the failed results, putting the operation, path and reason into one message while also
 * keeping the reason apart so a caller can reword it.
 */
#include "platform/os/status.h"

#include <cstring>

namespace os {

Status Status::NotFound(const std::string& path) { return Status(Code::kNotFound, path + ": no such file", "no such file"); }

Status Status::Error(std::string_view what, const std::string& path, std::string reason) {
  // Built before the reason is moved from below.
  std::string message = "cannot " + std::string(what) + " " + path + ": " + reason;
  return Status(Code::kError, std::move(message), std::move(reason));
}

Status Status::FromErrno(std::string_view what, const std::string& path, int errno_value) {
  return Error(what, path, std::strerror(errno_value));
}

}  // namespace os
