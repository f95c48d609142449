#include "platform/ide/disk.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/com/error.h"
#include "platform/com/text.h"

namespace ide {
namespace fs = std::filesystem;

std::string ReadFileBytes(const fs::path& path, std::string* bytes) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "is a folder";
  if (!fs::exists(path, ec)) return "no such file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot be read: ") + std::strerror(errno);
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::string("cannot be read: ") + std::strerror(errno);
  *bytes = std::move(out).str();
  return {};
}

namespace {

class RealWriter final : public FileWriter {
 public:
  std::string Write(const fs::path& path, const std::string& bytes, const fs::path& like) override {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return std::strerror(errno);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return std::strerror(errno);
    out.close();
    // A rewritten file keeps the permissions it had.
    std::error_code ec;
    fs::file_status status = fs::status(like, ec);
    if (!ec && fs::exists(status)) fs::permissions(path, status.permissions(), fs::perm_options::replace, ec);
    return {};
  }
  std::string Rename(const fs::path& from, const fs::path& to) override {
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec ? ec.message() : std::string();
  }
  void Remove(const fs::path& path) override {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
};

}  // namespace

FileWriter& DiskWriter() {
  static RealWriter writer;
  return writer;
}

void WriteFileAtomic(FileWriter& writer, const fs::path& path, const std::string& bytes) {
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid());
  std::string error = writer.Write(temp, bytes, path);
  if (error.empty()) error = writer.Rename(temp, path);
  if (error.empty()) return;
  writer.Remove(temp);
  throw com::Error(75, u"VBIDE", com::FromUtf8(path.string() + ": cannot be written: " + error));
}

fs::path ResolveProjectPath(const fs::path& base_dir, std::u16string_view written) {
  std::string text = com::ToUtf8(written);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  fs::path given(text);
  // A project named without a folder part lies in the current folder.
  fs::path result = given.is_absolute() ? fs::path("/") : base_dir.empty() ? fs::path(".") : base_dir;
  std::error_code ec;
  for (const fs::path& part : given.relative_path()) {
    fs::path exact = result / part;
    if (part == "." || part == ".." || fs::exists(exact, ec)) {
      result = exact;
      continue;
    }
    std::u16string wanted = com::LCase(com::FromUtf8(part.string()));
    fs::path found;
    for (fs::directory_iterator it(result, ec), end; !ec && it != end; it.increment(ec)) {
      if (com::LCase(com::FromUtf8(it->path().filename().string())) == wanted) {
        found = it->path();
        break;
      }
    }
    ec.clear();
    result = found.empty() ? exact : found;
  }
  return result.lexically_normal();
}

std::u16string ProjectRelativePath(const fs::path& base_dir, const fs::path& target) {
  fs::path relative = target.lexically_normal().lexically_relative(base_dir.lexically_normal());
  std::string text = relative.empty() ? target.string() : relative.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return com::FromUtf8(text);
}

std::u16string ReportedPath(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  std::string text = (ec ? path : absolute).lexically_normal().string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return com::FromUtf8(text);
}

}  // namespace ide
