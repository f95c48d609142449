#include "platform/ide/disk.h"

#include <dirent.h>

#include <algorithm>
#include <string_view>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"
#include "platform/os/replace_file.h"

namespace ide {
namespace fs = std::filesystem;

std::string ReadWholeFile(os::FileSystem& files, const fs::path& path, os::FileStamp* stamp) {
  std::string bytes;
  os::FileStamp read;
  os::Status status = files.ReadFile(path.string(), bytes, read);
  // Set before the status is checked, so the caller has the stamp even when the read throws.
  if (stamp) *stamp = read;
  if (!status.ok()) throw com::Error(com::kErrFileNotFound, u"VBIDE", com::FromUtf8(status.message()));
  return bytes;
}

WholeFile ReadWhole(os::FileSystem& files, const std::string& path) {
  WholeFile read;
  read.status = files.ReadFile(path, read.bytes);
  return read;
}

std::string BytesOf(WholeFile read) {
  if (!read.status.ok()) throw com::Error(com::kErrFileNotFound, u"VBIDE", com::FromUtf8(read.status.message()));
  return std::move(read.bytes);
}

void WriteFileAtomic(os::FileSystem& files, const fs::path& path, const std::string& bytes) {
  os::Status status = os::ReplaceFile(files, path.string(), bytes, 0644);
  if (!status.ok()) throw com::Error(com::kErrPathFileAccess, u"VBIDE", com::FromUtf8(status.message()));
}

namespace {

// No "." or ".." part and no empty one but the root's and a trailing
// slash's: lexically_normal() would give the path back as it is.
bool IsLexicallyNormal(std::string_view path) {
  if (path.empty()) return false;
  for (size_t begin = 0; begin <= path.size();) {
    size_t end = std::min(path.find('/', begin), path.size());
    std::string_view part = path.substr(begin, end - begin);
    bool root_or_trailing = part.empty() && (begin == 0 || end == path.size());
    if ((part.empty() && !root_or_trailing) || part == "." || part == "..") return false;
    begin = end + 1;
  }
  return true;
}

// Relative, each part a name: no "." or ".." and no empty part.
bool IsPlainRelative(std::string_view path) {
  if (path.empty()) return false;
  for (size_t begin = 0; begin <= path.size();) {
    size_t end = std::min(path.find('/', begin), path.size());
    std::string_view part = path.substr(begin, end - begin);
    if (part.empty() || part == "." || part == "..") return false;
    begin = end + 1;
  }
  return true;
}

}  // namespace

fs::path ResolveProjectPath(const fs::path& base_dir, std::u16string_view written) {
  std::string text = com::ToUtf8(written);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  fs::path given(text);
  // A project named without a folder part lies in the current folder.
  fs::path result = given.is_absolute() ? fs::path("/") : base_dir.empty() ? fs::path(".") : base_dir;
  std::error_code ec;
  // Mostly the path exists as written; then so does each part on the way,
  // and one look at the whole answers for all of them. (Nothing written is
  // the folder itself, without the separator that joining would add.)
  if (fs::path exact = result / given.relative_path(); !text.empty() && fs::exists(exact, ec)) {
    return IsLexicallyNormal(exact.native()) ? exact : exact.lexically_normal();
  }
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

fs::path PathLookup::Resolve(std::u16string_view written) {
  std::string text = com::ToUtf8(written);
  std::replace(text.begin(), text.end(), '\\', '/');
  const std::string& base = base_dir_.native();
  // Then ResolveProjectPath looks first at the path as written, joined to
  // the folder, and gives it as it is when it exists.
  if (!base.empty() && IsLexicallyNormal(base) && IsPlainRelative(text)) {
    std::string joined = base.back() == '/' ? base + text : base + "/" + text;
    const size_t name_at = joined.size() - (text.size() - (text.rfind('/') + 1));
    std::string folder = name_at > 1 ? joined.substr(0, name_at - 1) : "/";
    if (Lists(folder, std::string_view(joined).substr(name_at))) return fs::path(std::move(joined));
  }
  return ResolveProjectPath(base_dir_, written);
}

bool PathLookup::Lists(const std::string& folder, std::string_view name) {
  auto it = listings_.find(folder);
  if (it == listings_.end()) it = listings_.emplace(folder, ListFolder(folder)).first;
  return std::binary_search(it->second.begin(), it->second.end(), name);
}

PathLookup::Listing PathLookup::ListFolder(const std::string& folder) {
  Listing names;
  // The entry types come with the listing; a link, or a type the file
  // system does not give, is left to ResolveProjectPath.
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_type == DT_REG || entry->d_type == DT_DIR) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::u16string ProjectRelativePath(const fs::path& base_dir, const fs::path& target) {
  fs::path relative = target.lexically_normal().lexically_relative(base_dir.lexically_normal());
  // The relative path is empty when none can be formed, for example between an absolute and a
  // relative path; the target is then written in full.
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
