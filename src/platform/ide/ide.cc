/*
 * Keeps the state of a running IDE: the open projects, the open group, and weak references to the
 * active and start-up projects, the active pane, the selected component and the designer shown.
 * Create builds the object and wires its parts; Startup and Shutdown pass on to the add-ins. Open
 * leads to OpenProject or OpenGroup, and both add through AddProject, which refuses duplicates and
 * raises ItemAdded. Bad arguments throw com::Error, while one project's failure within a group is
 * only noted in problems_. ProjectList and IdeEvents show the same state through the vbide
 * interfaces.
 */
#include "platform/ide/ide.h"

#include <algorithm>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"
#include "platform/ide/addins.h"
#include "platform/ide/builtin_commands.h"
#include "platform/ide/disk.h"
#include "platform/ide/help.h"
#include "platform/ide/names.h"
#include "platform/ide/project_file.h"

namespace ide {
namespace fs = std::filesystem;
namespace {

// Callers use the result without a null check, so an expired Ide has to end in ThrowDetached. The
// strong reference returned keeps the Ide alive for the rest of the call.
std::shared_ptr<Ide> LiveIde(const std::weak_ptr<Ide>& weak) {
  auto ide = weak.lock();
  if (!ide) ThrowDetached();
  return ide;
}

// The Ide owns this list through project_list_, so the list refers back weakly; a strong reference
// would be a cycle that keeps both alive.
class ProjectList final : public vbide::VBProjects {
 public:
  explicit ProjectList(std::weak_ptr<Ide> ide) : ide_(std::move(ide)) {}
  int32_t Count() override { return static_cast<int32_t>(LiveIde(ide_)->projects().size()); }
  std::shared_ptr<vbide::VBProject> Item(int32_t index) override {
    auto ide = LiveIde(ide_);
    // Indexes count from 1: with two projects open, 1 gives projects()[0], 2 gives projects()[1],
    // and 0 or 3 is refused.
    if (index < 1 || index > Count()) throw com::Error(com::kErrSubscriptOutOfRange, u"VBIDE", u"Subscript out of range");
    return ide->projects()[static_cast<size_t>(index - 1)];
  }
  std::shared_ptr<vbide::VBProject> Item(const std::u16string& name) override {
    if (auto p = LiveIde(ide_)->FindProject(name)) return p;
    throw com::Error(com::kErrSubscriptOutOfRange, u"VBIDE", u"Subscript out of range: no project '" + name + u"'");
  }
  std::shared_ptr<vbide::VBProject> StartProject() override { return LiveIde(ide_)->start_project(); }
  void StartProject(const std::shared_ptr<vbide::VBProject>& project) override {
    // A null project, or one that is not our Project class, becomes null in the cast, and
    // SetStartProject refuses null.
    LiveIde(ide_)->SetStartProject(std::dynamic_pointer_cast<Project>(project));
  }

 private:
  std::weak_ptr<Ide> ide_;
};

// Only the project events need a live Ide. Component and command-bar events belong to the project
// or control passed in, so null or a foreign implementation is an error.
class IdeEvents final : public vbide::Events {
 public:
  explicit IdeEvents(std::weak_ptr<Ide> ide) : ide_(std::move(ide)) {}
  std::shared_ptr<vbide::VBProjectsEvents> VBProjectsEvents() override { return LiveIde(ide_)->project_events(); }
  std::shared_ptr<vbide::VBComponentsEvents> VBComponentsEvents(const std::shared_ptr<vbide::VBProject>& project) override {
    auto p = std::dynamic_pointer_cast<Project>(project);
    if (!p) throw com::Error(com::kErrInvalidCall, u"VBIDE", u"Invalid procedure call or argument: no project");
    return p->events();
  }
  std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(
      const std::shared_ptr<vbide::CommandBarControl>& control) override {
    auto c = std::dynamic_pointer_cast<ControlImpl>(control);
    if (!c) throw com::Error(com::kErrInvalidCall, u"VBIDE", u"Invalid procedure call or argument: no command-bar control");
    return c->events();
  }

 private:
  std::weak_ptr<Ide> ide_;
};

}  // namespace

Ide::Ide(com::ClassRegistry& classes) : classes_(classes) {}
Ide::~Ide() = default;

// The object is put in a shared_ptr first and filled in afterwards, because its parts take
// references to it that a constructor could not yet hand out.
std::shared_ptr<Ide> Ide::Create(com::ClassRegistry& classes, std::shared_ptr<os::FileSystem> files) {
  std::shared_ptr<Ide> ide(new Ide(classes));
  // Reading ahead is set up only for our own file system. With one passed in, read_ahead_ stays
  // null and OpenGroup hands no reads made ahead to its projects.
  if (files) {
    ide->files_ = std::move(files);
  } else {
    ide->files_ = os::PosixFileSystem();
    ide->read_ahead_ = std::make_unique<ReadAhead>(ide->files_, ReadAhead::DefaultWorkers());
  }
  // A missing or empty value leaves the default code page without a word; a name that
  // CodePage::Check rejects leaves it too, but is reported.
  if (auto name = classes.registry().GetString(com::RegistryRoot::kCurrentUser, std::u16string(kIdeKey),
                                               std::u16string(kSourceEncodingValue));
      name && !name->empty()) {
    std::string encoding = com::ToUtf8(*name);
    if (std::optional<std::string> error = CodePage::Check(encoding)) {
      ide->Report("The registry's " + com::ToUtf8(kSourceEncodingValue) + " for component files: " + *error +
                  "; Windows-1252 is used");
    } else {
      ide->code_page_ = CodePage(encoding);
    }
  }
  ide->project_list_ = std::make_shared<ProjectList>(ide);
  ide->events_ = std::make_shared<IdeEvents>(ide);
  ide->windows_ = std::make_shared<ToolWindows>(classes);
  // The callback is stored inside windows_, which the Ide holds, so capturing the shared_ptr would
  // keep the Ide alive for good.
  std::weak_ptr<Ide> weak = ide;
  ide->windows_->open_help = [weak](const std::u16string& help_file) {
    if (auto self = weak.lock()) self->ShowHelp(help_file);
  };
  ide->addins_ = std::make_unique<AddIns>(ide);
  ide->command_bars_ = BuildCommandBars(ide);
  return ide;
}

void Ide::Startup(bool from_command_line) {
  addins_->LoadList(classes_.registry());
  addins_->Startup(from_command_line);
}

void Ide::Shutdown() { addins_->Shutdown(); }

// A missing help file or display is reported, not thrown. When help_viewer is set it takes the
// place of the desktop's viewer. For a missing "Tool.chm" with "Tool.html" beside it, either one
// gets the HTML file.
void Ide::ShowHelp(const std::u16string& help_file) {
  if (help_file.empty()) return;
  fs::path named = com::ToUtf8(help_file);
  std::optional<fs::path> file = ResolveHelpFile(named);
  if (!file) {
    Report("the help file " + named.string() + " was not found");
  } else if (help_viewer) {
    help_viewer(*file);
  } else if (!OpenWithDesktop(*file)) {
    Report("help: " + file->string() + " (no display to open it on)");
  }
}

void Ide::ActiveVBProject(const std::shared_ptr<vbide::VBProject>& project) {
  auto p = std::dynamic_pointer_cast<Project>(project);
  if (!p || std::find(projects_.begin(), projects_.end(), p) == projects_.end()) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", u"Invalid procedure call or argument: the project is not open");
  }
  // Activating the active project again raises nothing. Otherwise the reference is set before the
  // event, so that a handler already sees the new project as active.
  if (active_project_.lock() == p) return;
  active_project_ = p;
  project_events_->ItemActivated.Raise(p);
}

// The extension is compared in lower case, so "MAIN.VBG" is a group too; everything else is taken
// for a project. A group replaces what is open, a project is added to it.
void Ide::Open(const fs::path& path) {
  std::u16string ext = com::LCase(com::FromUtf8(path.extension().string()));
  if (ext == u".vbg") {
    OpenGroup(path);
  } else {
    OpenProject(path);
  }
}

// The name is checked before anything is stored, so a bad one changes neither the registry nor the
// code page in use.
void Ide::SetSourceEncoding(const std::string& name) {
  if (std::optional<std::string> error = CodePage::Check(name)) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", com::FromUtf8(*error));
  }
  classes_.registry().SetString(com::RegistryRoot::kCurrentUser, std::u16string(kIdeKey),
                                std::u16string(kSourceEncodingValue), com::FromUtf8(name));
  code_page_ = CodePage(name);
}

std::shared_ptr<Project> Ide::OpenProject(const fs::path& vbp) {
  auto project = Project::Open(weak_from_this(), vbp);
  AddProject(project);
  return project;
}

// Throws before changing anything when the file is already open. `group_files` holds the device
// and inode of each file the current group has added; without it the file is compared with every
// open project.
void Ide::AddProject(const std::shared_ptr<Project>& project, std::set<std::pair<uint64_t, uint64_t>>* group_files) {
  auto already_open = [&] {
    // Each file's identity once per group, not once for every pair.
    if (group_files) {
      os::FileStamp stamp = files_->Stat(project->file().string());
      // emplace reports false for a pair already in the set, so a group that lists one file twice,
      // even under two spellings, has its second entry refused. A file that does not exist never
      // counts as open.
      return stamp.exists && !group_files->emplace(stamp.device, stamp.inode).second;
    }
    std::error_code ec;
    return std::any_of(projects_.begin(), projects_.end(),
                       [&](const auto& p) { return fs::equivalent(p->file(), project->file(), ec); });
  };
  if (already_open()) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", com::FromUtf8(project->file().string() + ": the project is already open"));
  }
  projects_.push_back(project);
  problems_.insert(problems_.end(), project->problems().begin(), project->problems().end());
  // The first project added becomes both active and start-up project; this raises no
  // ItemActivated.
  if (!active_project_.lock()) active_project_ = project;
  if (!start_project_.lock()) start_project_ = project;
  project_events_->ItemAdded.Raise(project);
}

void Ide::OpenGroup(const fs::path& vbg) {
  // The group is read and parsed before CloseAll, so one that cannot be read leaves the open
  // projects as they were. group_ is set after it, since CloseAll resets group_.
  TextLines lines = TextLines::Parse(ReadWholeFile(*files_, vbg));
  GroupInfo info = ReadGroupInfo(lines);
  if (!info.ok) throw com::Error(com::kErrInvalidCall, u"VBIDE", com::FromUtf8(vbg.string() + ": " + info.error));
  CloseAll();
  group_ = Group{fs::absolute(vbg).lexically_normal(), std::move(lines), false};
  // Every project file is read first, so that all their component files
  // are read ahead together while the projects are loaded and added.
  struct Opening {
    std::shared_ptr<Project> project;
    std::optional<com::Error> error;
    size_t first_head = 0;
  };
  // `openings`, `paths` and `project_reads` all share the index of info.projects, so a project
  // that fails keeps its slot and the others stay aligned.
  std::vector<Opening> openings(info.projects.size());
  std::vector<fs::path> paths;
  for (const GroupProject& entry : info.projects) paths.push_back(ResolveProjectPath(group_->file.parent_path(), entry.path));
  std::optional<ReadAhead::Reads<Project::Files>> project_reads;
  if (read_ahead_) {
    std::vector<std::function<Project::Files()>> reads;
    // The task holds its own reference to the file system and its own copy of the path, so it does
    // not depend on this loop's variables.
    for (const fs::path& path : paths) reads.push_back([files = files_, path] { return Project::ReadFiles(*files, path); });
    project_reads = read_ahead_->Start(std::move(reads));
  }
  std::vector<std::string> heads;
  for (size_t i = 0; i < info.projects.size(); ++i) {
    try {
      std::optional<Project::Files> read;
      if (project_reads) read = project_reads->Take(i);
      openings[i].project = Project::Read(weak_from_this(), paths[i], std::move(read));
      // All projects share one list of header files, and each remembers where its own begin: if
      // the first has 3 files, the second starts at 3. LoadComponents needs this to find its
      // reads.
      openings[i].first_head = heads.size();
      std::vector<std::string> files = openings[i].project->HeaderFiles();
      heads.insert(heads.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    } catch (const com::Error& e) {
      // The error is kept until the second loop, where it is rethrown and noted in the group's
      // order with the other failures.
      openings[i].error = e;
    }
  }
  std::optional<ReadAhead::Reads<FileHead>> reads;
  if (read_ahead_) reads = read_ahead_->Start(std::move(heads), kHeaderFirstRead);
  std::set<std::pair<uint64_t, uint64_t>> group_files;
  for (size_t i = 0; i < info.projects.size(); ++i) {
    const GroupProject& entry = info.projects[i];
    try {
      if (openings[i].error) throw *openings[i].error;
      std::shared_ptr<Project> project = std::move(openings[i].project);
      project->LoadComponents(reads ? &*reads : nullptr, openings[i].first_head);
      AddProject(project, &group_files);
      // Set after AddProject, which has made the first project added the start-up one; the entry
      // marked in the group file overrides that.
      if (entry.startup) start_project_ = project;
    } catch (const com::Error& e) {
      problems_.push_back(vbg.string() + ":" + std::to_string(entry.line + 1) + ": " + com::ToUtf8(e.description()));
    }
  }
}

// The project leaves the list first, so front() below is one that remains. Handlers of ItemRemoved
// run last and find no reference to the removed project here.
void Ide::RemoveProject(const std::shared_ptr<Project>& project) {
  auto it = std::find(projects_.begin(), projects_.end(), project);
  if (it == projects_.end()) throw com::Error(com::kErrInvalidCall, u"VBIDE", u"Invalid procedure call or argument: the project is not open");
  projects_.erase(it);
  for (const auto& c : project->components()) Forget(c);
  if (active_project_.lock() == project) active_project_ = projects_.empty() ? nullptr : projects_.front();
  if (start_project_.lock() == project) start_project_ = projects_.empty() ? nullptr : projects_.front();
  project_events_->ItemRemoved.Raise(project);
}

void Ide::CloseAll() {
  // Each project is taken off the list before its event, and the local reference keeps it alive
  // while handlers run. The list is checked anew each time round, so a project added by a handler
  // is closed as well.
  while (!projects_.empty()) {
    std::shared_ptr<Project> project = projects_.back();
    projects_.pop_back();
    project_events_->ItemRemoved.Raise(project);
  }
  group_.reset();
  active_project_.reset();
  start_project_.reset();
  active_pane_.reset();
  selected_.reset();
  designer_.reset();
}

// Projects are saved before the group file. If a write throws, `dirty` stays set and the next
// SaveAll tries the group again.
void Ide::SaveAll() {
  for (const auto& p : projects_) p->Save();
  if (group_ && group_->dirty) {
    WriteFileAtomic(*files_, group_->file, group_->lines.Bytes());
    group_->dirty = false;
  }
}

std::shared_ptr<Project> Ide::FindProject(std::u16string_view name) const {
  for (const auto& p : projects_) {
    if (com::EqualsNoCase(p->Name(), name)) return p;
  }
  return nullptr;
}

std::shared_ptr<Project> Ide::start_project() const { return start_project_.lock(); }

void Ide::SetStartProject(const std::shared_ptr<Project>& project) {
  if (!project || std::find(projects_.begin(), projects_.end(), project) == projects_.end()) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", u"Invalid procedure call or argument: the project is not open");
  }
  start_project_ = project;
  if (!group_) return;
  // The group file marks its start-up project by the key of its line.
  std::error_code ec;
  for (const GroupProject& entry : ReadGroupInfo(group_->lines).projects) {
    fs::path path = ResolveProjectPath(group_->file.parent_path(), entry.path);
    bool is_start = fs::equivalent(path, project->file(), ec);
    // Only lines whose mark is wrong are rewritten. Moving the start from A to B turns A's line
    // into "Project=" and B's into "StartupProject=", each with its path as written; a third
    // project's line is untouched. The file itself is written by SaveAll.
    if (is_start == entry.startup) continue;
    group_->lines.Set(entry.line, (is_start ? u"StartupProject=" : u"Project=") + entry.path);
    group_->dirty = true;
  }
}

// Null clears the selection without an event, and so does a component without a project get
// selected silently, as the event belongs to the project.
void Ide::SelectComponent(const std::shared_ptr<Component>& component) {
  selected_ = component;
  if (component && component->project()) component->project()->events()->ItemSelected.Raise(component);
}

// A component without a pane leaves the active pane as it was.
void Ide::ShowCode(const std::shared_ptr<Component>& component) {
  if (auto pane = component->pane()) active_pane_ = pane;
}

void Ide::ShowDesigner(const std::shared_ptr<Component>& component) { designer_ = component; }

void Ide::CheckProjectName(const Project& project, const std::u16string& name) const {
  if (std::u16string problem = NameProblem(name); !problem.empty()) RefuseName(problem);
  for (const auto& p : projects_) {
    // The project itself is skipped, so it may keep its name or change only the case of its
    // letters.
    if (p.get() != &project && com::EqualsNoCase(p->Name(), name)) {
      RefuseName(u"'" + name + u"' is already the name of an open project.");
    }
  }
}

// Others may still hold the component, and then the weak references would not expire by
// themselves. Each is cleared only if it points at this component.
void Ide::Forget(const std::shared_ptr<Component>& component) {
  if (auto pane = active_pane_.lock(); pane && pane == component->pane()) active_pane_.reset();
  if (selected_.lock() == component) selected_.reset();
  if (designer_.lock() == component) designer_.reset();
}

}  // namespace ide
