// A temporary folder with files written byte for byte, for tests that use
// the IDE over real files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ide::testing {

// Owns one directory for the life of the object and removes it with everything in it at the end.
// Copying is deleted because the end of a copy would delete the files the original still uses.
class TempDir {
 public:
  TempDir() {
    // The process id keeps test programs running at the same time apart, and the counter keeps
    // folders within one process apart. Process ids are reused, so leftovers under the same name
    // are removed before the folder is made.
    path_ = std::filesystem::temp_directory_path() /
            ("fernwick-ide-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Makes the folders in `name` first, so "App/App.vbp" needs no separate step. Binary mode keeps
  // "\n" and "\r\n" as given, and the temporary stream closes at the end of its statement, so the
  // bytes are in the file before the path is returned.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  // A file that cannot be opened gives "", the same as an empty one; Exists tells the two apart.
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// "a\nb\n" -> "a\r\nb\r\n"
inline std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace ide::testing
