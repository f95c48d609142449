/*
 * Turns command-line paths into a list of component files and reads each into source text.
 * CollectComponentFiles expands folders and gathers errors beside the files it found;
 * ReadInputFile then handles one path, and DefaultComponentKey builds the node key from its
 * result. Errors are returned as text that starts with the path, not thrown.
 */
#include "app/component_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace app {
namespace fs = std::filesystem;
namespace {

bool IsComponentFile(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* known : {".bas", ".cls", ".frm", ".ctl", ".pag", ".dob", ".dsr"}) {
    if (ext == known) return true;
  }
  return false;
}

}  // namespace

CollectedPaths CollectComponentFiles(const std::vector<std::string>& paths) {
  CollectedPaths collected;
  for (const std::string& given : paths) {
    fs::path path(given);
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
      collected.errors.push_back(given + ": no such file or folder");
      continue;
    }
    // A file named directly is taken whatever its extension; IsComponentFile filters only what a
    // folder search finds.
    if (!fs::is_directory(status)) {
      collected.files.push_back(path);
      continue;
    }
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && IsComponentFile(it->path())) collected.files.push_back(it->path());
    }
    // Files found before the listing failed stay in the result beside the error.
    if (ec) collected.errors.push_back(given + ": cannot list the folder: " + ec.message());
  }
  // std::unique removes only neighbours, so the sort must come first. Giving both "src" and
  // "src/a.bas" then yields that file once.
  std::sort(collected.files.begin(), collected.files.end());
  collected.files.erase(std::unique(collected.files.begin(), collected.files.end()), collected.files.end());
  return collected;
}

InputFile ReadInputFile(const fs::path& path) {
  InputFile file;
  file.path = path;
  std::error_code ec;
  // Checked first because on Linux opening a folder for reading can succeed and fail only at the
  // first read.
  if (fs::is_directory(path, ec)) {
    file.error = path.string() + ": is a folder, not a component file";
    return file;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    file.error = path.string() + ": cannot read: " + std::strerror(errno);
    return file;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Tests the input stream, not `bytes`: copying an empty file sets failbit on `bytes`, yet it is
  // no read error and goes on as empty text.
  if (in.bad()) {
    file.error = path.string() + ": cannot read: " + std::strerror(errno);
    return file;
  }
  ide::ComponentSourceResult result = ide::ReadComponentSource(bytes.str());
  if (!result.ok) {
    file.error = path.string() + ": " + result.error;
    return file;
  }
  file.ok = true;
  file.source = std::move(result.source);
  return file;
}

std::u16string DefaultComponentKey(const InputFile& file) {
  std::u16string name = file.source.vb_name;
  if (name.empty()) name = com::FromUtf8(file.path.stem().string());
  return name + u"~Project1~";
}

}  // namespace app
