// Our IDE: the object model over project files on disk, without a code
// editor. Open a project (.vbp) or a group (.vbg); the add-ins in the
// registry's add-in list are loaded at Startup.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/ide/code_page.h"
#include "platform/ide/command_bars.h"
#include "platform/ide/disk.h"
#include "platform/ide/project.h"
#include "platform/ide/read_ahead.h"
#include "platform/ide/recent_projects.h"
#include "platform/ide/text_lines.h"
#include "platform/ide/tool_windows.h"
#include "platform/vbide/vbe.h"

namespace ide {

class AddIns;

// The registry value under the IDE's key naming the code page (an iconv
// name) of component files that are not UTF-8; absent or empty:
// Windows-1252.
inline constexpr std::u16string_view kSourceEncodingValue = u"SourceEncoding";

class Ide final : public vbide::VBE, public std::enable_shared_from_this<Ide> {
 public:
  // `classes` creates tool-window documents and add-ins by ProgID and must
  // outlive the IDE; project files are read and written through `files`
  // (the disk when none).
  static std::shared_ptr<Ide> Create(com::ClassRegistry& classes, std::shared_ptr<os::FileSystem> files = nullptr);
  ~Ide() override;

  std::shared_ptr<vbide::VBProjects> VBProjects() override { return project_list_; }
  std::shared_ptr<vbide::VBProject> ActiveVBProject() override { return active_project_.lock(); }
  void ActiveVBProject(const std::shared_ptr<vbide::VBProject>& project) override;
  std::shared_ptr<vbide::CodePane> ActiveCodePane() override { return active_pane_.lock(); }
  std::shared_ptr<vbide::Windows> Windows() override { return windows_; }
  std::shared_ptr<vbide::CommandBars> CommandBars() override { return command_bars_; }
  std::shared_ptr<vbide::Events> Events() override { return events_; }

  // Opens a .vbp or .vbg (by extension) next to what is open; com::Error
  // naming the file when it cannot be read. Problems with the files it
  // names are collected in problems().
  void Open(const std::filesystem::path& path);
  std::shared_ptr<Project> OpenProject(const std::filesystem::path& vbp);
  // Closes one project, raising ItemRemoved; error 5 when it is not open.
  void RemoveProject(const std::shared_ptr<Project>& project);
  // Closes every project (raising ItemRemoved) and the group.
  void CloseAll();
  // The IDE has started: add-ins in the registry's list that load at
  // start-up (or from the command line) connect.
  void Startup(bool from_command_line = false);
  // The IDE closes: connected add-ins are disconnected.
  void Shutdown();
  // Saves every changed project and the group file.
  void SaveAll();
  // F1 in a tool window: the help file resolved (help.h) and handed to the
  // help viewer; by default the desktop's, and without a display the path
  // is reported in problems() instead.
  void ShowHelp(const std::u16string& help_file);
  std::function<void(const std::filesystem::path&)> help_viewer;

  // The code page of component files that are not UTF-8, read from the
  // registry when the IDE is created; an unknown name there is reported in
  // problems() and Windows-1252 is used. Files keep the code page they
  // were first read in until they are reloaded.
  const CodePage& code_page() const { return code_page_; }
  // Sets and remembers it ("" for Windows-1252); com::Error 5 naming an
  // unknown encoding, and nothing changes then.
  void SetSourceEncoding(const std::string& name);

  const std::vector<std::string>& problems() const { return problems_; }
  void Report(std::string problem) { problems_.push_back(std::move(problem)); }

  const std::vector<std::shared_ptr<Project>>& projects() const { return projects_; }
  std::shared_ptr<Project> FindProject(std::u16string_view name) const;
  std::shared_ptr<Project> active_project() const { return active_project_.lock(); }
  std::shared_ptr<Project> start_project() const;
  void SetStartProject(const std::shared_ptr<Project>& project);

  // The component selected in the IDE's own project window; View Code and
  // View Object act on it. Raises ItemSelected.
  void SelectComponent(const std::shared_ptr<Component>& component);
  std::shared_ptr<Component> selected_component() const { return selected_.lock(); }
  // The component whose designer was shown last.
  std::shared_ptr<Component> active_designer() const { return designer_.lock(); }
  void ShowCode(const std::shared_ptr<Component>& component);
  void ShowDesigner(const std::shared_ptr<Component>& component);
  void SetActiveCodePane(const std::shared_ptr<CodePane>& pane) { active_pane_ = pane; }

  std::shared_ptr<vbide::VBProjectsEvents> project_events() const { return project_events_; }
  std::shared_ptr<ide::CommandBarsImpl> command_bars() const { return command_bars_; }
  std::shared_ptr<ToolWindows> tool_windows() const { return windows_; }
  com::ClassRegistry& classes() { return classes_; }
  const std::shared_ptr<os::FileSystem>& file_system() const { return files_; }
  // The workers that read component files ahead; null on a file system
  // given by the caller, which may not allow reads from other threads.
  ReadAhead* read_ahead() const { return read_ahead_.get(); }
  AddIns& addins() { return *addins_; }

  // Called by projects and components.
  void CheckProjectName(const Project& project, const std::u16string& name) const;
  void Forget(const std::shared_ptr<Component>& component);

 private:
  explicit Ide(com::ClassRegistry& classes);
  void OpenGroup(const std::filesystem::path& vbg);
  // Adds an opened project; com::Error when its file is already open.
  // `group_files` holds the (device, inode) of the files of the projects
  // added before it from one group, which are then all that is open.
  void AddProject(const std::shared_ptr<Project>& project,
                  std::set<std::pair<uint64_t, uint64_t>>* group_files = nullptr);

  com::ClassRegistry& classes_;
  std::shared_ptr<os::FileSystem> files_;
  std::unique_ptr<ReadAhead> read_ahead_;
  std::vector<std::shared_ptr<Project>> projects_;
  std::weak_ptr<Project> active_project_;
  std::weak_ptr<Project> start_project_;
  std::weak_ptr<CodePane> active_pane_;
  std::weak_ptr<Component> selected_;
  std::weak_ptr<Component> designer_;
  std::vector<std::string> problems_;
  CodePage code_page_;
  struct Group {
    std::filesystem::path file;
    TextLines lines;
    bool dirty = false;
  };
  std::optional<Group> group_;

  std::shared_ptr<vbide::VBProjects> project_list_;
  std::shared_ptr<vbide::VBProjectsEvents> project_events_ = std::make_shared<vbide::VBProjectsEvents>();
  std::shared_ptr<vbide::Events> events_;
  std::shared_ptr<CommandBarsImpl> command_bars_;
  std::shared_ptr<ToolWindows> windows_;
  std::unique_ptr<AddIns> addins_;
};

}  // namespace ide
