/*
 * Turns a .vbp project file and the component files it names into a live project, edits it in
 * memory and writes it back. Loading runs in two steps: reading the project file queues one
 * pending entry per component line, and loading the components drains that queue, with header
 * bytes read ahead where possible. Afterwards the text lines stay the master copy: renames,
 * additions, removals and property writes edit them and set the dirty flag, which saving clears.
 * Entry positions are looked up afresh for each edit, since inserts and erases shift them. Changes
 * are checked first, then applied, then announced through events. The collection class is a thin
 * view that holds the project weakly.
 */
#include "platform/ide/project.h"

#include <algorithm>
#include <map>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"
#include "platform/ide/disk.h"
#include "platform/ide/ide.h"
#include "platform/ide/names.h"
#include "platform/ide/new_component.h"

namespace ide {
namespace fs = std::filesystem;
namespace {

// The class of the forms package's designer on a .dsr file's Begin line.
constexpr std::u16string_view kMsFormsDesigner = u"{C62A69F0-16DC-11CE-9E98-00AA00574A4F}";

com::Error Invalid(const std::u16string& description) { return com::Error(com::kErrInvalidCall, u"VBIDE", description); }

}  // namespace

// Without an IDE, or when the IDE has no read-ahead workers, `heads` stays empty and
// LoadComponents gets null, so each header is read as its entry is loaded.
std::shared_ptr<Project> Project::Open(std::weak_ptr<Ide> ide, const fs::path& vbp) {
  std::shared_ptr<Project> project = Read(std::move(ide), vbp);
  std::optional<ReadAhead::Reads<FileHead>> heads;
  if (auto owner = project->ide(); owner && owner->read_ahead())
    heads = owner->read_ahead()->Start(project->HeaderFiles(), kHeaderFirstRead);
  project->LoadComponents(heads ? &*heads : nullptr, 0);
  return project;
}

// Static and free of project state, so it can run before any Project exists. The folder is worked
// out as in Read, so that the listing belongs to the folder Read provides it for. If the absolute
// path cannot be formed, the listing is left empty.
Project::Files Project::ReadFiles(os::FileSystem& files, const fs::path& vbp) {
  std::error_code ec;
  fs::path folder = fs::absolute(vbp, ec).lexically_normal().parent_path();
  return Files{ReadWhole(files, vbp.string()), ec ? PathLookup::Listing() : PathLookup::ListFolder(folder.string())};
}

std::shared_ptr<Project> Project::Read(std::weak_ptr<Ide> ide, const fs::path& vbp, std::optional<Files> read) {
  std::shared_ptr<Project> project(new Project());
  // The IDE is locked here, before the next line moves `ide` away. With no IDE the project works
  // on the disk directly.
  project->files_ = ide.lock() ? ide.lock()->file_system() : os::PosixFileSystem();
  project->ide_ = std::move(ide);
  project->file_ = fs::absolute(vbp).lexically_normal();
  project->folder_ = project->file_.parent_path();
  project->lines_ = TextLines::Parse(read ? BytesOf(std::move(read->file)) : ReadWholeFile(*project->files_, vbp));
  ProjectInfo info = ReadProjectInfo(project->lines_);
  // The default name is kept in memory only; a Name= line is added to the file's lines when the
  // project is given another name.
  project->name_ = info.name.empty() ? u"Project1" : info.name;
  project->type_ = info.type;
  // The collection takes a weak pointer, so the project owning it makes no cycle.
  project->collection_ = std::make_shared<ProjectComponents>(project);
  project->opened_as_ = vbp;
  PathLookup paths(project->folder_);
  if (read) paths.Provide(project->folder_.string(), std::move(read->listing));
  for (ProjectEntry& entry : info.entries) {
    // The path is resolved before the entry is moved into the queue on the next line.
    fs::path file = paths.Resolve(entry.path);
    project->pending_.push_back({std::move(entry), std::move(file)});
  }
  return project;
}

// The order and the HasHeader filter must match LoadComponents, which takes one head for each path
// listed here. Call it before LoadComponents, which empties the queue.
std::vector<std::string> Project::HeaderFiles() const {
  std::vector<std::string> paths;
  for (const PendingEntry& pending : pending_)
    if (HasHeader(pending.entry.kind)) paths.push_back(pending.file.string());
  return paths;
}

// `first` advances only for entries that have a header. With first = 4 and the entries form,
// headerless file, module, the form takes head 4 and the module head 5. A head is taken even if
// its entry is then refused, or later entries would get the wrong bytes.
void Project::LoadComponents(ReadAhead::Reads<FileHead>* heads, size_t first) {
  // A file named twice, or two files of one name, would be two components
  // whose saves overwrite each other: the first is kept. By the line that
  // loaded it:
  std::map<std::pair<uint64_t, uint64_t>, size_t> files;  // device and inode
  std::map<std::u16string, size_t> names;                  // lower case
  std::vector<PendingEntry> pending = std::move(pending_);
  pending_.clear();
  for (PendingEntry& at : pending) {
    const ProjectEntry& entry = at.entry;
    std::string problem;
    os::FileStamp stamp;
    std::optional<FileHead> head;
    if (heads && HasHeader(entry.kind)) head = heads->Take(first++);
    auto component = Load(entry, std::move(at.file), std::move(head), &problem, &stamp);
    if (component) {
      // Components without code get an empty name here, which keeps them out of the name check.
      std::u16string name = component->HasCode() ? com::LCase(component->name()) : u"";
      if (auto it = files.find({stamp.device, stamp.inode}); stamp.exists && it != files.end()) {
        problem = "the file is already part of the project (line " + std::to_string(it->second + 1) + ")";
      } else if (auto named = names.find(name); !name.empty() && named != names.end()) {
        problem = "the name '" + com::ToUtf8(component->name()) + "' is already that of the component on line " +
                  std::to_string(named->second + 1);
      } else {
        if (stamp.exists) files.emplace(std::make_pair(stamp.device, stamp.inode), entry.line);
        if (!name.empty()) names.emplace(name, entry.line);
      }
    }
    if (component && problem.empty()) {
      components_.push_back(std::move(component));
    } else {
      problems_.push_back(opened_as_.string() + ":" + std::to_string(entry.line + 1) + ": " + com::ToUtf8(entry.path) +
                          ": " + problem);
    }
  }
}

// Builds the component but adds it neither to components_ nor to the lines, so both callers can
// still refuse it for a clash. Only the entry's kind, path and name are used, not its line number.
std::shared_ptr<Component> Project::Load(const ProjectEntry& entry, fs::path file, std::optional<FileHead> head,
                                         std::string* problem, os::FileStamp* stamp) {
  Component::Init init;
  init.kind = entry.kind;
  init.type = DefaultType(entry.kind);
  init.file = std::move(file);
  init.entry_path = entry.path;
  auto not_a_file = [&] {
    std::error_code ec;
    if (fs::is_regular_file(init.file, ec)) return false;
    *problem = fs::exists(init.file, ec) ? "not a file" : "no such file";
    return true;
  };
  if (!HasHeader(entry.kind)) {
    if (not_a_file()) return nullptr;
    *stamp = files_->Stat(init.file.string());
  } else {
    // One read gives the header, the stamp and, for a small file, the
    // whole file, which the component keeps for its first use.
    os::Status status = os::Status::Ok();
    auto owner = ide();
    HeaderRead read;
    // One arm is an object and the other a temporary, so the expression yields a copy, which the
    // reference keeps alive to the end of the block.
    const CodePage& code_page = owner ? owner->code_page() : CodePage();
    ComponentHeader header =
        head ? ReadComponentHeader(*files_, init.file.string(), std::move(*head), status, code_page, &read)
             : ReadComponentHeader(*files_, init.file.string(), status, code_page, &read);
    if (!status.ok()) {
      // A missing file or a folder gets the plain wording; the read's own reason is used only for
      // a regular file.
      if (!not_a_file()) *problem = status.reason();
      return nullptr;
    }
    *stamp = read.stamp;
    // Moved only after the stamp has been copied out of it.
    init.read = std::move(read);
    if (!header.ok()) {
      *problem = header.error;
      return nullptr;
    }
    // The header's name wins over the one in the project file, and the file's stem is the last
    // resort: Tools.bas with no name in either place becomes Tools.
    init.name = !header.name().empty() ? header.name()
                : !entry.name.empty()   ? entry.name
                                        : com::FromUtf8(init.file.stem().string());
    // The entry kind alone does not single out MDI forms or forms-package designers, so the
    // designer class in the header refines the default type.
    if (entry.kind == EntryKind::kForm && com::EqualsNoCase(header.designer, u"VB.MDIForm")) {
      init.type = vbide::vbext_ct_VBMDIForm;
    } else if (entry.kind == EntryKind::kDesigner && com::EqualsNoCase(header.designer, kMsFormsDesigner)) {
      init.type = vbide::vbext_ct_MSForm;
    }
  }
  return std::make_shared<Component>(weak_from_this(), std::move(init));
}

// The check comes before any edit, so a refused name changes nothing. The comparison is exact, so
// a change of case alone counts as a rename. The event is raised last, when handlers already see
// the new name.
void Project::Name(const std::u16string& name) {
  if (name == name_) return;
  auto ide = ide_.lock();
  if (ide) {
    ide->CheckProjectName(*this, name);
  } else if (std::u16string problem = NameProblem(name); !problem.empty()) {
    RefuseName(problem);
  }
  std::u16string line = u"Name=\"" + name + u"\"";
  if (auto at = ReadProjectInfo(lines_).name_line) {
    lines_.Set(*at, line);
  } else {
    lines_.Insert(NewEntryLine(), line);
  }
  std::u16string old = std::move(name_);
  name_ = name;
  dirty_ = true;
  if (ide) ide->project_events()->ItemRenamed.Raise(shared_from_this(), old);
}

const SectionValues& Project::Sections() {
  // The parsed sections are reused until the revision of the lines moves on, so any edit to the
  // lines makes the next call parse again.
  if (!sections_ || sections_revision_ != lines_.revision()) {
    sections_.emplace(lines_);
    sections_revision_ = lines_.revision();
  }
  return *sections_;
}

std::u16string Project::ReadProperty(const std::u16string& section, const std::u16string& key) {
  if (auto value = Sections().Find(section, key)) return *value;
  throw Invalid(u"The project '" + name_ + u"' has no property '" + key + u"' in section '" + section + u"'.");
}

void Project::WriteProperty(const std::u16string& section, const std::u16string& key, const std::u16string& value) {
  // An absent key equals no value, so writing an empty string to a new key still adds it, while
  // repeating the current value does not dirty the project.
  if (Sections().Find(section, key) == value) return;
  WriteSectionValue(lines_, section, key, value);
  // The cache is patched along with the lines and stamped with their new revision, which spares a
  // full parse after each write.
  sections_->Set(section, key, value);
  sections_revision_ = lines_.revision();
  dirty_ = true;
}

std::shared_ptr<Component> Project::FindComponent(std::u16string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& c : components_) {
    if (com::EqualsNoCase(c->Name(), name)) return c;
  }
  return nullptr;
}

bool Project::IsDirty() const {
  return dirty_ || std::any_of(components_.begin(), components_.end(), [](const auto& c) { return c->IsDirty(); });
}

void Project::Save() {
  // Component files first, so the project file never names a file that
  // is not there yet.
  for (const auto& c : components_) c->Save();
  // When only component files changed, the project file is left untouched. The flag is cleared
  // after the write, so an exception on the way leaves the project dirty.
  if (!dirty_) return;
  WriteFileAtomic(*files_, file_, lines_.Bytes());
  dirty_ = false;
}

// The component itself is skipped, so it can be renamed from form1 to Form1. Siblings without code
// do not reserve their names, but the project's own name is refused.
void Project::CheckComponentName(const Component& component, const std::u16string& name) const {
  if (std::u16string problem = NameProblem(name); !problem.empty()) RefuseName(problem);
  for (const auto& c : components_) {
    if (c.get() != &component && c->HasCode() && com::EqualsNoCase(c->Name(), name)) {
      RefuseName(u"'" + name + u"' is already the name of a component in project '" + name_ + u"'.");
    }
  }
  if (com::EqualsNoCase(name, name_)) RefuseName(u"'" + name + u"' is the name of the project.");
}

// Matches by kind and path, not by name, so it still finds the line while a rename is under way.
std::optional<size_t> Project::EntryLine(const Component& component) const {
  for (const ProjectEntry& entry : ReadProjectInfo(lines_).entries) {
    if (entry.kind == component.kind() && com::EqualsNoCase(entry.path, component.entry_path())) return entry.line;
  }
  return std::nullopt;
}

size_t Project::NewEntryLine() const {
  ProjectInfo info = ReadProjectInfo(lines_);
  if (!info.entries.empty()) return info.entries.back().line + 1;
  size_t at = info.main_end;
  // Before the blank lines that end the main part.
  while (at > 0 && com::Trim(lines_.Text(at - 1)).empty()) --at;
  return at;
}

void Project::RenameEntry(const Component& component, const std::u16string& old_name, const std::u16string& name) {
  if (RenameComponentReferences(lines_, old_name, name)) dirty_ = true;
  // Only module and class lines are rewritten with the new name. The path stays: Module=Module1;
  // Module1.bas renamed to Utils becomes Module=Utils; Module1.bas.
  if (component.kind() != EntryKind::kModule && component.kind() != EntryKind::kClass) return;
  if (auto at = EntryLine(component)) {
    lines_.Set(*at, FormatEntry(component.kind(), name, component.entry_path()));
    dirty_ = true;
  }
}

std::shared_ptr<Component> Project::AddNew(vbide::vbext_ComponentType type) {
  auto kind = NewKindOf(type);
  if (!kind) throw Invalid(u"The IDE cannot create a component of type " + com::DecimalText(type) + u".");
  std::u16string name;
  fs::path file;
  for (int n = 1;; ++n) {
    name = std::u16string(kind->base_name) + com::DecimalText(n);
    file = folder() / com::ToUtf8(name + std::u16string(kind->extension));
    std::error_code ec;
    // A number is free only if neither the name nor the file is in use: with a component Form1 and
    // a stray Form2.frm on disk, the result is Form3. The components' paths are compared too,
    // because an added component's file may not be on disk yet.
    bool taken = FindComponent(name) || com::EqualsNoCase(name, name_) || fs::exists(file, ec) ||
                 std::any_of(components_.begin(), components_.end(), [&](const auto& c) { return c->file() == file; });
    if (!taken) break;
  }
  Component::Init init;
  init.kind = kind->kind;
  init.type = type;
  init.name = name;
  init.file = file;
  init.entry_path = name + std::u16string(kind->extension);
  auto owner = ide();
  init.content =
      TextLines::FromText(NewComponentText(type, name), com::TextEncoding::kAnsi, owner ? owner->code_page() : CodePage());
  // The line is formatted before `init` is moved into the component.
  lines_.Insert(NewEntryLine(), FormatEntry(init.kind, name, init.entry_path));
  auto component = std::make_shared<Component>(weak_from_this(), std::move(init));
  components_.push_back(component);
  dirty_ = true;
  events_->ItemAdded.Raise(component);
  return component;
}

std::shared_ptr<Component> Project::AddExisting(const fs::path& given, bool related_document) {
  // Relative paths count from the project's folder, not the current directory.
  fs::path file = (given.is_absolute() ? given : folder() / given).lexically_normal();
  std::u16string shown = com::FromUtf8(given.string());
  std::error_code ec;
  if (fs::is_directory(file, ec)) throw com::Error(com::kErrFileNotFound, u"VBIDE", u"'" + shown + u"' is a folder, not a file.");
  if (!fs::is_regular_file(file, ec)) throw com::Error(com::kErrFileNotFound, u"VBIDE", u"File not found: '" + shown + u"'");
  for (const auto& c : components_) {
    // Compares the files themselves, so another spelling or a link to the same file is caught. If
    // a component's file does not exist yet, the call reports an error in `ec` and returns false.
    if (fs::equivalent(c->file(), file, ec)) {
      throw com::Error(vbide::kErrFileAlreadyInProject, u"VBIDE",
                       u"'" + shown + u"' is already part of project '" + name_ + u"'.");
    }
  }
  std::optional<EntryKind> kind = EntryKind::kRelatedDoc;
  if (!related_document) kind = KindOfExtension(com::FromUtf8(file.extension().string()));
  if (!kind) throw Invalid(u"'" + shown + u"' is not a component file; add it as a related document.");
  ProjectEntry entry{*kind, u"", ProjectRelativePath(folder(), file), 0};
  std::string problem;
  os::FileStamp stamp;
  auto component = Load(entry, ResolveProjectPath(folder(), entry.path), std::nullopt, &problem, &stamp);
  if (!component) throw Invalid(shown + u": " + com::FromUtf8(problem));
  if (component->HasCode()) {
    std::u16string name = component->Name();
    if (FindComponent(name) || com::EqualsNoCase(name, name_)) {
      throw Invalid(u"The name '" + name + u"' of '" + shown + u"' conflicts with a component of project '" + name_ +
                    u"'.");
    }
  }
  // Every check that can refuse the file is above this line, so a refusal leaves lines and
  // components as they were.
  lines_.Insert(NewEntryLine(), FormatEntry(*kind, component->Name(), entry.path));
  components_.push_back(component);
  dirty_ = true;
  events_->ItemAdded.Raise(component);
  return component;
}

void Project::RemoveComponent(const std::shared_ptr<Component>& component) {
  // A null pointer is not found either, which is how Remove rejects an object that is not one of
  // our components.
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) throw Invalid(u"The component is not part of project '" + name_ + u"'.");
  if (auto at = EntryLine(*component)) lines_.Erase(*at);
  components_.erase(it);
  dirty_ = true;
  // The IDE drops the component before handlers run, and Detach must wait until after them.
  if (auto ide = ide_.lock()) ide->Forget(component);
  // Handlers still read the component's name and project.
  events_->ItemRemoved.Raise(component);
  component->Detach();
}

std::shared_ptr<Project> ProjectComponents::Live() const {
  auto p = project_.lock();
  if (!p) ThrowDetached();
  return p;
}

int32_t ProjectComponents::Count() { return static_cast<int32_t>(Live()->components().size()); }

std::shared_ptr<vbide::VBComponent> ProjectComponents::Item(int32_t index) {
  auto p = Live();
  // Indexes start at 1, so Item(1) is components()[0], and an empty project refuses every index.
  if (index < 1 || index > Count()) throw com::Error(com::kErrSubscriptOutOfRange, u"VBIDE", u"Subscript out of range");
  return p->components()[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::VBComponent> ProjectComponents::Item(const std::u16string& name) {
  if (auto c = Live()->FindComponent(name)) return c;
  throw com::Error(com::kErrSubscriptOutOfRange, u"VBIDE", u"Subscript out of range: no component '" + name + u"'");
}

void ProjectComponents::Remove(const std::shared_ptr<vbide::VBComponent>& component) {
  Live()->RemoveComponent(std::dynamic_pointer_cast<Component>(component));
}

std::shared_ptr<vbide::VBComponent> ProjectComponents::AddFile(const std::u16string& path, bool isRelatedDocument) {
  std::string text = com::ToUtf8(path);
  // On POSIX a backslash is an ordinary file name character, so forms\Main.frm must become
  // forms/Main.frm to be read as a folder and a file.
  std::replace(text.begin(), text.end(), '\\', '/');
  return Live()->AddExisting(fs::path(text), isRelatedDocument);
}

std::shared_ptr<vbide::VBProject> ProjectComponents::Parent() { return Live(); }

}  // namespace ide
