/*
 * Converts between file URIs and paths, and indexes which project lists which component file. Scan
 * gathers the project files under the folders, passes them in one batch to CollectComponentFiles
 * and keys the results by NormalPath. Origin puts its argument through the same NormalPath, so
 * differently spelled paths to one file can meet. Its answers come from the latest Scan, which
 * starts by dropping the earlier results.
 */
#include "app/lsp/workspace.h"

#include <algorithm>

namespace lsp {
namespace fs = std::filesystem;
namespace {

constexpr size_t kMaxScannedEntries = 200000;  // a workspace of a whole disk is not searched to the end

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string LowerExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

fs::path PathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size()) return {};
  for (size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(uri[i])) != kScheme[i]) return {};
  }
  std::string_view rest = uri.substr(kScheme.size());
  size_t slash = rest.find('/');  // skip the authority ("localhost" or empty)
  if (slash == std::string_view::npos) return {};
  rest = rest.substr(slash);
  // The query and fragment are cut off before decoding, so an escaped %23 or %3F in a file name
  // survives as "#" or "?".
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // An escape needs two hex digits: %20 gives 2 * 16 + 0 = 32, a space. A malformed or cut-off
    // one, such as a final "%2", is copied as it stands.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  // %00 decodes to a NUL, at which system calls that take C strings would end the path.
  if (path.find('\0') != std::string::npos) return {};
  return fs::path(path);
}

std::string UriOfPath(const fs::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // The bytes are read as unsigned so that c >> 4 stays within 0 to 15 as an index; 0xC3 becomes
  // %C3.
  for (unsigned char c : path.string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

fs::path NormalPath(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  return (ec ? absolute : canonical).lexically_normal();
}

void ProjectIndex::Scan(const std::vector<fs::path>& folders) {
  files_.clear();
  by_path_.clear();
  problems_.clear();
  std::vector<std::string> projects;
  size_t seen = 0;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    if (ec) {
      problems_.push_back(folder.string() + ": cannot list the folder: " + ec.message());
      continue;
    }
    // The count carries over from folder to folder, so the limit bounds the whole scan.
    for (; it != end && seen < kMaxScannedEntries; it.increment(ec), ++seen) {
      if (ec) break;
      const fs::path& path = it->path();
      // Only entries below a folder are tested, so a workspace folder whose own name starts with a
      // dot is still searched.
      if (it->is_directory(ec) && path.filename().string().starts_with('.')) {
        it.disable_recursion_pending();
        continue;
      }
      std::string ext = LowerExtension(path);
      if ((ext == ".vbp" || ext == ".vbg") && it->is_regular_file(ec)) projects.push_back(path.string());
    }
    if (seen >= kMaxScannedEntries) {
      problems_.push_back(folder.string() + ": stopped looking for projects after " +
                          std::to_string(kMaxScannedEntries) + " entries");
    }
  }
  if (projects.empty()) return;
  // Projects first, so that a component a group's project lists is keyed
  // by the project file that names it; the order is the sorted one.
  app::CollectedPaths collected = app::CollectComponentFiles(projects);
  problems_.insert(problems_.end(), collected.errors.begin(), collected.errors.end());
  files_ = std::move(collected.files);
  for (size_t i = 0; i < files_.size(); ++i) by_path_.emplace(NormalPath(files_[i].path), i);
}

app::CollectedFile ProjectIndex::Origin(const fs::path& file) const {
  auto it = by_path_.find(NormalPath(file));
  if (it == by_path_.end()) return {file, {}, {}, {}};
  app::CollectedFile origin = files_[it->second];
  // The caller's spelling of the path replaces the one in the index.
  origin.path = file;
  return origin;
}

}  // namespace lsp
