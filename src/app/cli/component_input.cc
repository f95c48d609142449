/*
 * Turns the paths given on the command line into a list of component files, and reads a file from
 * that list into code text. Collecting comes first: folders are walked, projects and groups are
 * opened for the files they name, and a final merge by real path leaves each file once. Reading
 * then takes an entry of the list, and its component key is built from the entry together with the
 * file read. Failures to open or read are returned as text, so one bad path does not stop the
 * others.
 */
#include "app/cli/component_input.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "addin/keys/node_key.h"
#include "platform/com/text.h"
#include "platform/ide/disk.h"
#include "platform/ide/new_component.h"
#include "platform/ide/project_file.h"
#include "platform/ide/text_lines.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// A code component by its extension, as the IDE knows them (resource files
// carry no code).
bool IsComponentFile(const fs::path& path) {
  // An unknown extension gives no kind and so no component. Only the folder walk asks this; a file
  // given by itself is taken whatever its extension.
  std::optional<ide::EntryKind> kind = ide::KindOfExtension(com::FromUtf8(path.extension().string()));
  return kind && *kind != ide::EntryKind::kResFile;
}

std::string LowerExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Reads a whole regular file of at most kMaxInputFileBytes. Opened without
// blocking, so a FIFO that no one writes cannot hold the run up; anything
// but a regular file is refused before a byte is read.
std::string ReadBoundedFile(const fs::path& path, std::string* bytes) {
  // Returns an empty string on success, else the reason without the path, which the callers put in
  // front. O_NOCTTY keeps a terminal device from becoming the controlling terminal before it is
  // refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return "no such file";
    return std::string("cannot read: ") + std::strerror(errno);
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info{};
  // Asks the open descriptor, not the path, so the checks and the reads concern the same file even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) return std::string("cannot read: ") + std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "is a folder, not a component file";
  if (!S_ISREG(info.st_mode)) return "not a regular file (a device, FIFO or socket is not read)";
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxInputFileBytes) {
    return "too large (" + std::to_string(info.st_size) + " bytes; at most " + std::to_string(kMaxInputFileBytes) +
           " are read)";
  }
  bytes->clear();
  // The size is only a hint for the allocation; the loop reads until end of file and checks the
  // limit again.
  bytes->reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::string("cannot read: ") + std::strerror(errno);
    if (got == 0) break;
    bytes->append(buffer, static_cast<size_t>(got));
    if (bytes->size() > kMaxInputFileBytes) {  // the file grew while being read
      return "too large (more than " + std::to_string(kMaxInputFileBytes) + " bytes)";
    }
  }
  return {};
}

// On failure the error is already recorded under `shown`, so callers only have to return.
std::optional<ide::TextLines> ReadLines(const fs::path& path, const std::string& shown, CollectedPaths& collected) {
  std::string bytes;
  if (std::string error = ReadBoundedFile(path, &bytes); !error.empty()) {
    collected.errors.push_back(shown + ": " + error);
    return std::nullopt;
  }
  return ide::TextLines::Parse(bytes);
}

// Converts `bytes` from `encoding` to UTF-8 in place; the error names the
// offset of the first byte that is not text in that encoding.
std::string ConvertToUtf8(const std::string& encoding, std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return "unknown encoding " + encoding;
  // iconv is called once, so the output must have room for everything: UTF-8 needs at most 4 bytes
  // a character. 10 input bytes get 56 bytes of room.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = bytes.data();
  size_t in_left = bytes.size();
  char* to = out.data();
  size_t out_left = out.size();
  size_t done = iconv(cd, &in, &in_left, &to, &out_left);
  // Saved at once, because iconv_close may change errno before the message is built.
  int error = errno;
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) {
    // iconv leaves `in` at the input it could not convert, so the distance from the start is the
    // offset to report.
    return "byte " + std::to_string(in - bytes.data()) + " is not " + encoding + " text" +
           (error == EINVAL ? " (the file ends inside a character)" : "");
  }
  // Cuts the unused room off: with 56 bytes of room and 44 left, 12 were written.
  out.resize(out.size() - out_left);
  bytes = std::move(out);
  return {};
}

// Why a file a project names cannot be taken.
std::string MissingReason(const fs::path& path) {
  // Called after is_regular_file has said no, so a path that exists is a folder, a device or the
  // like.
  std::error_code ec;
  return fs::exists(path, ec) ? "not a regular file" : "no such file";
}

fs::path RealPath(const fs::path& path) {
  std::error_code ec;
  // Resolves links in the part of the path that exists. If that fails, the absolute path with its
  // dots removed serves as the identity instead.
  fs::path real = fs::weakly_canonical(path, ec);
  if (ec) real = fs::absolute(path, ec).lexically_normal();
  return real;
}

// Sorts by real path and keeps the first of each file, noting the further
// projects that name it.
void MergeSameFiles(std::vector<CollectedFile>& files) {
  for (CollectedFile& file : files) file.real_path = RealPath(file.path);
  // The sort must be stable: among equal real paths the one collected first stays in front, and
  // that decides which project owns the file.
  std::stable_sort(files.begin(), files.end(),
                   [](const CollectedFile& a, const CollectedFile& b) { return a.real_path < b.real_path; });
  std::vector<CollectedFile> merged;
  for (CollectedFile& file : files) {
    if (!merged.empty() && merged.back().real_path == file.real_path) {
      CollectedFile& first = merged.back();
      // A file given by itself and also named by a project takes on that project's name and origin
      // but keeps its own path. Later projects are then only noted, each once.
      if (first.project.empty()) {
        first.project = file.project;
        first.entry_name = file.entry_name;
        first.origin = file.origin;
      } else if (!file.project.empty() && file.project != first.project &&
                 std::find(first.other_projects.begin(), first.other_projects.end(), file.project) ==
                     first.other_projects.end()) {
        first.other_projects.push_back(file.project);
      }
      continue;
    }
    merged.push_back(std::move(file));
  }
  files = std::move(merged);
}

void CollectProject(const fs::path& vbp, const std::string& shown, CollectedPaths& collected) {
  auto lines = ReadLines(vbp, shown, collected);
  if (!lines) return;
  ide::ProjectInfo info = ide::ReadProjectInfo(*lines);
  // An unnamed project gets the same name that DefaultComponentKey uses.
  std::u16string project = info.name.empty() ? u"Project1" : info.name;
  for (const ide::ProjectEntry& entry : info.entries) {
    if (entry.kind == ide::EntryKind::kRelatedDoc || entry.kind == ide::EntryKind::kResFile) continue;
    std::string origin = shown + ":" + std::to_string(entry.line + 1);
    // Entries are resolved against the project's own folder, not the current directory.
    fs::path file = ide::ResolveProjectPath(vbp.parent_path(), entry.path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      collected.errors.push_back(origin + ": " + com::ToUtf8(entry.path) + ": " + MissingReason(file));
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
      collected.errors.push_back(origin + ": " + com::ToUtf8(entry.path) + ": " + MissingReason(vbp));
      continue;
    }
    // The project's resolved path is passed as the shown name, so errors inside it point at the
    // project file and not at the group.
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
        // Not checked here any further: a device or FIFO given by name is refused when
        // ReadInputFile opens it.
        collected.files.push_back({path, {}, {}, {}});
      }
      continue;
    }
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
    // increment(ec) sets the code anew at each step, so an entry whose type cannot be read is
    // passed over, while a failed step ends the walk and is reported below. Files found until then
    // stay in the list.
    for (; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && IsComponentFile(it->path())) collected.files.push_back({it->path(), {}, {}, {}});
    }
    if (ec) collected.errors.push_back(given + ": cannot list the folder: " + ec.message());
  }
  MergeSameFiles(collected.files);
  return collected;
}

InputFile ReadInputFile(const fs::path& path, const SourceOptions& options) {
  InputFile file;
  file.path = path;
  std::string bytes;
  if (std::string error = ReadBoundedFile(path, &bytes); !error.empty()) {
    file.error = path.string() + ": " + error;
    return file;
  }
  // Must come before the component is parsed, which then sees UTF-8 whatever the file's code page
  // was.
  if (!options.encoding.empty()) {
    if (std::string error = ConvertToUtf8(options.encoding, bytes); !error.empty()) {
      file.error = path.string() + ": " + error;
      return file;
    }
  }
  ide::ComponentSourceResult result = ide::ReadComponentSource(bytes);
  if (!result.ok) {
    file.error = path.string() + ": " + result.error;
    return file;
  }
  file.ok = true;
  file.source = std::move(result.source);
  if (options.constants) {
    // Left-out lines are emptied, not removed, so the indexes into file_lines still fit the new
    // code text.
    LiveCode live = KeepLiveBranches(file.source.code_text, *options.constants);
    file.source.code_text = std::move(live.code_text);
    for (const LiveCodeWarning& warning : live.warnings) {
      size_t index = warning.code_line;
      int32_t line = index < file.source.file_lines.size() ? file.source.file_lines[index] : 0;
      file.warnings.push_back(path.string() + ":" + std::to_string(line) + ": warning: " + warning.message);
    }
  }
  return file;
}

InputFile ReadInputFile(const CollectedFile& collected, const SourceOptions& options) {
  InputFile file = ReadInputFile(collected.path, options);
  // Gives "Project.vbp:4: PATH: reason". Warnings stay without the project line.
  if (!file.ok && !collected.origin.empty()) file.error = collected.origin + ": " + file.error;
  return file;
}

std::u16string ComponentKey(const CollectedFile& collected, const InputFile& file) {
  if (collected.project.empty()) return DefaultComponentKey(file);
  // The name inside the file wins over the one on the project line, and the file name is the last
  // resort. With no name inside, "Module=Utils; u.bas" in project Calc gives "Utils~Calc~".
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
