// One component of an open project: a module, class, form, user control,
// property page, user document, designer, related document or resource
// file, over its file on disk. The file is read as far as its header when
// the project opens and whole when its code or properties are asked for;
// a small file is whole in that first read, and its code and properties
// come from those bytes until a change makes its lines.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ide/code_module.h"
#include "platform/ide/component_file.h"
#include "platform/ide/component_header.h"
#include "platform/ide/disk.h"
#include "platform/ide/project_file.h"
#include "platform/ide/text_lines.h"
#include "platform/vbide/project.h"

namespace ide {

class Project;

class Component final : public vbide::VBComponent, public std::enable_shared_from_this<Component> {
 public:
  struct Init {
    EntryKind kind = EntryKind::kModule;
    vbide::vbext_ComponentType type = vbide::vbext_ct_StdModule;
    std::u16string name;
    std::filesystem::path file;
    std::u16string entry_path;          // as the project file writes it
    std::optional<TextLines> content;   // a new component's file, not yet on disk
    HeaderRead read;                    // what reading its header saw of the file
  };
  Component(std::weak_ptr<Project> project, Init init);

  std::u16string Name() override;
  void Name(const std::u16string& name) override;
  vbide::vbext_ComponentType Type() override { return type_; }
  std::u16string FileNames(int16_t index) override;
  std::shared_ptr<vbide::VBComponents> Collection() override;
  bool IsDirty() override { return dirty_; }
  void Activate() override;
  std::shared_ptr<vbide::CodeModule> CodeModule() override;
  std::optional<std::u16string> FindProperty(const std::u16string& key) override;
  std::u16string ReadProperty(const std::u16string& key) override;
  void WriteProperty(const std::u16string& key, const std::u16string& value) override;

  EntryKind kind() const { return kind_; }
  // The name, also when the project has let the component go.
  const std::u16string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  const std::u16string& entry_path() const { return entry_path_; }
  bool HasCode() const;
  bool HasDesigner() const;
  std::shared_ptr<Project> project() const { return project_.lock(); }
  std::shared_ptr<ide::CodePane> pane();

  // The code text and line map, read from the file on first use.
  const ComponentSource& Source();
  // What Source() would read the code from, while it has not and no change
  // has made the lines: the file as its header's read kept it, read in
  // code_page(). Nothing otherwise.
  std::optional<std::string_view> UnreadSourceBytes() const;
  // The IDE's code page, in which bytes read now are read.
  CodePage code_page() const;
  // Writes the file when it changed; com::Error when it cannot.
  void Save();
  // Reads the file again from disk, dropping unsaved changes, and raises
  // ItemReloaded. The name follows the file's; com::Error when it cannot
  // be read (nothing changes then).
  void Reload();
  // The file as this IDE last read or wrote it (not existing before the
  // first whole read); a different stamp on disk is someone else's change.
  const os::FileStamp& disk_stamp() const { return disk_stamp_; }
  // Called when the project lets the component go.
  void Detach() { project_.reset(); }

 private:
  std::shared_ptr<Project> LiveProject() const;
  TextLines& Lines();
  void Changed();
  bool KeepsProperties() const;

  std::weak_ptr<Project> project_;
  std::shared_ptr<os::FileSystem> files_;
  EntryKind kind_;
  vbide::vbext_ComponentType type_;
  std::u16string name_;
  std::filesystem::path file_;
  std::u16string entry_path_;
  std::optional<TextLines> lines_;
  HeaderRead read_;  // the whole file as its header's read saw it, until the lines are made
  std::optional<ComponentSource> source_;
  bool dirty_ = false;
  os::FileStamp disk_stamp_;
  std::shared_ptr<ide::CodeModule> code_;
};

}  // namespace ide
