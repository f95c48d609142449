// An open project: its .vbp file, held line by line so that saving changes
// only the lines that changed, and its components.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ide/component.h"
#include "platform/ide/project_file.h"
#include "platform/ide/read_ahead.h"
#include "platform/ide/text_lines.h"
#include "platform/vbide/events.h"
#include "platform/vbide/project.h"

namespace ide {

class Ide;
class Project;

class ProjectComponents final : public vbide::VBComponents {
 public:
  explicit ProjectComponents(std::weak_ptr<Project> project) : project_(std::move(project)) {}
  int32_t Count() override;
  std::shared_ptr<vbide::VBComponent> Item(int32_t index) override;
  std::shared_ptr<vbide::VBComponent> Item(const std::u16string& name) override;
  void Remove(const std::shared_ptr<vbide::VBComponent>& component) override;
  std::shared_ptr<vbide::VBComponent> AddFile(const std::u16string& path, bool isRelatedDocument) override;
  std::shared_ptr<vbide::VBProject> Parent() override;

 private:
  std::shared_ptr<Project> Live() const;
  std::weak_ptr<Project> project_;
};

class Project final : public vbide::VBProject, public std::enable_shared_from_this<Project> {
 public:
  // Reads the project file and each component's header. A component file
  // that is missing or unreadable is left out and noted in problems();
  // an unreadable project file is com::Error 53.
  static std::shared_ptr<Project> Open(std::weak_ptr<Ide> ide, const std::filesystem::path& vbp);
  // Open in two steps, so that the files of many projects can be read
  // ahead together: Read reads the project file (com::Error 53 when it
  // cannot) and finds its entries' files; HeaderFiles lists those whose
  // first bytes LoadComponents takes, in order, from `heads` (from its
  // index `first` on; null: it reads them itself). ReadAhead reads what
  // Read would with ReadFiles.
  // What Read reads of the disk, when it was read ahead: the project file
  // and the listing of its folder.
  struct Files {
    WholeFile file;
    PathLookup::Listing listing;
  };
  static std::shared_ptr<Project> Read(std::weak_ptr<Ide> ide, const std::filesystem::path& vbp,
                                       std::optional<Files> read = std::nullopt);
  std::vector<std::string> HeaderFiles() const;
  static Files ReadFiles(os::FileSystem& files, const std::filesystem::path& vbp);
  void LoadComponents(ReadAhead::Reads<FileHead>* heads, size_t first);

  std::u16string Name() override { return name_; }
  void Name(const std::u16string& name) override;
  std::shared_ptr<vbide::VBComponents> VBComponents() override { return collection_; }
  std::u16string ReadProperty(const std::u16string& section, const std::u16string& key) override;
  void WriteProperty(const std::u16string& section, const std::u16string& key, const std::u16string& value) override;

  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& folder() const { return folder_; }
  const std::u16string& project_type() const { return type_; }
  // "Project.vbp:3: Form1.frm: no such file", one for each entry left out.
  const std::vector<std::string>& problems() const { return problems_; }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  std::shared_ptr<Component> FindComponent(std::u16string_view name) const;
  std::shared_ptr<vbide::VBComponentsEvents> events() const { return events_; }
  std::shared_ptr<Ide> ide() const { return ide_.lock(); }
  // The IDE's file system; kept so that a project the IDE let go still
  // saves where it was read.
  const std::shared_ptr<os::FileSystem>& files() const { return files_; }
  bool IsDirty() const;
  bool file_dirty() const { return dirty_; }

  // Writes every changed component file, then the project file.
  void Save();
  // A new component of `type` with the next free default name (Form1,
  // Module2, ...); its file is written on save. Raises ItemAdded.
  std::shared_ptr<Component> AddNew(vbide::vbext_ComponentType type);
  std::shared_ptr<Component> AddExisting(const std::filesystem::path& path, bool related_document);
  void RemoveComponent(const std::shared_ptr<Component>& component);
  // Name rules for a component of this project (unique among its siblings).
  void CheckComponentName(const Component& component, const std::u16string& name) const;
  // Follows a component's rename in its project file line and in the
  // lines that name it (Startup=, IconForm=).
  void RenameEntry(const Component& component, const std::u16string& old_name, const std::u16string& name);

 private:
  Project() = default;
  // The component of `entry`, whose path resolves to `file`, with the stamp
  // of its file; nullptr and
  // the problem when it cannot be loaded.
  // `head`, when given, is the file's first read, made already.
  std::shared_ptr<Component> Load(const ProjectEntry& entry, std::filesystem::path file, std::optional<FileHead> head,
                                  std::string* problem, os::FileStamp* stamp);
  // The extended properties of the project file's lines as they are now.
  const SectionValues& Sections();
  std::optional<size_t> EntryLine(const Component& component) const;
  size_t NewEntryLine() const;

  std::weak_ptr<Ide> ide_;
  std::shared_ptr<os::FileSystem> files_;
  // Between Read and LoadComponents: the entries read and their files.
  struct PendingEntry {
    ProjectEntry entry;
    std::filesystem::path file;
  };
  std::vector<PendingEntry> pending_;
  std::filesystem::path opened_as_;  // the project file's path as given, in problems()
  std::filesystem::path file_;
  std::filesystem::path folder_;  // the file's
  TextLines lines_;
  std::optional<SectionValues> sections_;  // of lines_ at sections_revision_
  uint64_t sections_revision_ = 0;
  std::u16string name_;
  std::u16string type_;
  bool dirty_ = false;
  std::vector<std::string> problems_;
  std::vector<std::shared_ptr<Component>> components_;
  std::shared_ptr<ProjectComponents> collection_;
  std::shared_ptr<vbide::VBComponentsEvents> events_ = std::make_shared<vbide::VBComponentsEvents>();
};

}  // namespace ide
