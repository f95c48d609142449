// A VB error: number, source and description, thrown as an exception.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace com {

class Error : public std::exception {
 public:
  Error(int32_t number, std::u16string source, std::u16string description);

  int32_t number() const { return number_; }
  const std::u16string& source() const { return source_; }
  const std::u16string& description() const { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int32_t number_;
  std::u16string source_;
  std::u16string description_;
  std::string what_;  // "description (number, source)" in UTF-8
};

// Runs one statement and swallows a com::Error, the way a VB routine with
// "On Error Resume Next" goes on after a failing call. Returns whether the
// statement succeeded, so callers and tests can tell ignored from broken.
template <class F>
bool IgnoreErrors(F&& statement) {
  try {
    std::forward<F>(statement)();
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace com
