// The result of a file operation; a failure carries a message naming the
// operation, the file and the reason.
#pragma once

#include <string>
#include <string_view>

namespace os {

class Status {
 public:
  enum class Code { kOk, kNotFound, kError };

  static Status Ok() { return Status(Code::kOk, {}, {}); }
  // "<path>: no such file"
  static Status NotFound(const std::string& path);
  // "cannot <what> <path>: <reason>"
  static Status Error(std::string_view what, const std::string& path, std::string reason);
  // The reason is strerror(errno_value).
  static Status FromErrno(std::string_view what, const std::string& path, int errno_value);

  bool ok() const { return code_ == Code::kOk; }
  bool not_found() const { return code_ == Code::kNotFound; }
  // The whole message, naming the file.
  const std::string& message() const { return message_; }
  // Only why: "No space left on device".
  const std::string& reason() const { return reason_; }

 private:
  Status(Code code, std::string message, std::string reason)
      : code_(code), message_(std::move(message)), reason_(std::move(reason)) {}
  Code code_;
  std::string message_;
  std::string reason_;
};

}  // namespace os
