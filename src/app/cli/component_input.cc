#include "app/cli/component_input.h"

#include <algorithm>
#include <optional>

#include "addin/keys/node_key.h"
#include "platform/com/text.h"
#include "platform/ide/disk.h"
#include "platform/ide/new_component.h"
#include "platform/ide/project_file.h"
#include "platform/ide/text_lines.h"
#include "platform/os/file_system.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// A code component by its extension, as the IDE knows them (resource files
// carry no code).
bool IsComponentFile(const fs::path& path) {
  std::optional<ide::EntryKind> kind = ide::KindOfExtension(com::FromUtf8(path.extension().string()));
  return kind && *kind != ide::EntryKind::kResFile;
}

std::string LowerExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

os::FileSystem& Files() {
  static const std::shared_ptr<os::FileSystem> files = os::PosixFileSystem();
  return *files;
}

std::optional<ide::TextLines> ReadLines(const fs::path& path, const std::string& shown, CollectedPaths& collected) {
  std::string bytes;
  if (os::Status status = Files().ReadFile(path.string(), bytes); !status.ok()) {
    collected.errors.push_back(shown + ": " + status.reason());
    return std::nullopt;
  }
  return ide::TextLines::Parse(bytes);
}

void CollectProject(const fs::path& vbp, const std::string& shown, CollectedPaths& collected) {
  auto lines = ReadLines(vbp, shown, collected);
  if (!lines) return;
  ide::ProjectInfo info = ide::ReadProjectInfo(*lines);
  std::u16string project = info.name.empty() ? u"Project1" : info.name;
  for (const ide::ProjectEntry& entry : info.entries) {
    if (entry.kind == ide::EntryKind::kRelatedDoc || entry.kind == ide::EntryKind::kResFile) continue;
    std::string origin = shown + ":" + std::to_string(entry.line + 1);
    fs::path file = ide::ResolveProjectPath(vbp.parent_path(), entry.path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      collected.errors.push_back(origin + ": " + com::ToUtf8(entry.path) + ": no such file");
      continue;
    }
    collected.files.push_back({file, project, entry.name, origin});
  }
}

void CollectGroup(const fs::path& vbg, const std::string& shown, CollectedPaths& collected) {
  auto lines = ReadLines(vbg, shown, collected);
  if (!lines) return;
  ide::GroupInfo info = ide::ReadGroupInfo(*lines);
  if (!info.ok) {
    collected.errors.push_back(shown + ": " + info.error);
    return;
  }
  for (const ide::GroupProject& entry : info.projects) {
    fs::path vbp = ide::ResolveProjectPath(vbg.parent_path(), entry.path);
    std::error_code ec;
    std::string origin = shown + ":" + std::to_string(entry.line + 1);
    if (!fs::is_regular_file(vbp, ec)) {
      collected.errors.push_back(origin + ": " + com::ToUtf8(entry.path) + ": no such file");
      continue;
    }
    CollectProject(vbp, vbp.string(), collected);
  }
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
    if (!fs::is_directory(status)) {
      if (LowerExtension(path) == ".vbp") {
        CollectProject(path, given, collected);
      } else if (LowerExtension(path) == ".vbg") {
        CollectGroup(path, given, collected);
      } else {
        collected.files.push_back({path, {}, {}, {}});
      }
      continue;
    }
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && IsComponentFile(it->path())) collected.files.push_back({it->path(), {}, {}, {}});
    }
    if (ec) collected.errors.push_back(given + ": cannot list the folder: " + ec.message());
  }
  std::sort(collected.files.begin(), collected.files.end());
  collected.files.erase(std::unique(collected.files.begin(), collected.files.end()), collected.files.end());
  return collected;
}

InputFile ReadInputFile(const fs::path& path) {
  InputFile file;
  file.path = path;
  std::string bytes;
  if (os::Status status = Files().ReadFile(path.string(), bytes); !status.ok()) {
    file.error = path.string() + ": " + status.reason();
    return file;
  }
  ide::ComponentSourceResult result = ide::ReadComponentSource(bytes);
  if (!result.ok) {
    file.error = path.string() + ": " + result.error;
    return file;
  }
  file.ok = true;
  file.source = std::move(result.source);
  return file;
}

InputFile ReadInputFile(const CollectedFile& collected) {
  InputFile file = ReadInputFile(collected.path);
  if (!file.ok && !collected.origin.empty()) file.error = collected.origin + ": " + file.error;
  return file;
}

std::u16string ComponentKey(const CollectedFile& collected, const InputFile& file) {
  if (collected.project.empty()) return DefaultComponentKey(file);
  std::u16string name = file.source.vb_name;
  if (name.empty()) name = collected.entry_name;
  if (name.empty()) name = com::FromUtf8(file.path.stem().string());
  return keys::ComponentKey(name, collected.project);
}

std::u16string DefaultComponentKey(const InputFile& file) {
  std::u16string name = file.source.vb_name;
  if (name.empty()) name = com::FromUtf8(file.path.stem().string());
  return keys::ComponentKey(name, u"Project1");
}

}  // namespace app
