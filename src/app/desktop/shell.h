// The desktop shell: our IDE in one main window, with the add-in loaded
// from the registry's add-in list and its tool window docked at the left.
// The main window paints the menu bar (from the "Menu Bar" command bar),
// the "Standard" toolbar, the dock's caption and splitter, the code window
// and the status line; the add-in's document, dialogs and open menus are
// windows and surfaces of their own, laid over it in the picture.
//
// The shell owns the session every window lives in. Front ends (the
// headless script, the real window) feed it input and show Picture().
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/error_count.h"
#include "platform/com/class_registry.h"
#include "platform/gdi/surface.h"
#include "platform/session/session.h"
#include "platform/win32/menu_tracking.h"
#include "platform/win32/types.h"

namespace comctl {
class TreeView;
}
namespace host {
class docAddin;
}
namespace ide {
class CodePane;
class FileWatch;
class Component;
class ControlImpl;
class Ide;
}  // namespace ide
namespace os {
class FileSystem;
}
namespace settings {
class mSettings;
}
namespace winreg {
class ComStore;
class Registry;
}  // namespace winreg

namespace desktop {

class CodeWindow;

struct ShellOptions {
  int32_t width = 1024;  // the main window, in pixels
  int32_t height = 720;
  bool builtin_font = false;     // every text in the built-in bitmap font
  std::string registry_file;     // empty: the default registry file
  std::u16string addin_folder;   // where the add-in's help lies
  std::shared_ptr<os::FileSystem> files;  // the IDE's project files; null: the real ones
};

// Where the parts of the main window are, in its client pixels.
struct ShellLayout {
  win32::RECT menu_bar, toolbar, dock, dock_caption, splitter, code, code_tabs, code_page, status;
};

class Shell {
 public:
  explicit Shell(ShellOptions options);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  session::Session& session() { return session_; }
  ide::Ide& ide() { return *ide_; }
  win32::HWND hwnd() const { return main_; }
  // The add-in's document and its tree, when the add-in is loaded.
  host::docAddin* document() const;
  comctl::TreeView* tree() const;
  win32::HWND document_window() const;
  // A warning about the registry file, when it could not be used.
  const std::string& registry_problem() const { return registry_problem_; }

  // Opens a project or group as File > Open Project does; false (with the
  // reason in the status line) when it cannot be read.
  bool Open(const std::filesystem::path& path);
  // A new size of the main window.
  void Resize(int32_t width, int32_t height);
  // The main window's parts, and the tool window placed in its dock.
  const ShellLayout& layout() const { return layout_; }
  void Relayout();
  // Moves the splitter between the dock and the code window to x.
  void MoveSplitter(int32_t x);

  // What the screen shows: every window, the menus `tracker` has open on top.
  std::shared_ptr<gdi::Surface> Picture(const win32::MenuTracker* tracker = nullptr);

  // The menu bar's titles (captions without "&") and where they are.
  struct Title {
    std::u16string caption;
    win32::RECT rect;
    std::shared_ptr<ide::ControlImpl> control;
  };
  const std::vector<Title>& titles() const { return titles_; }
  // Opens the menu-bar menu at `index` and runs its loop; the chosen
  // control runs after the loop.
  void OpenMenu(size_t index);
  // The caption of an entry of an open menu, without "&" and shortcut.
  std::u16string EntryCaption(const win32::MenuTracker& tracker, size_t level, int32_t position) const;

  // The code window: the panes opened, in order, and the active one.
  std::vector<std::shared_ptr<ide::CodePane>> panes() const;
  std::shared_ptr<ide::CodePane> active_pane() const;
  // The window that shows the active pane's code.
  const CodeWindow& code_window() const { return *code_window_; }
  // Whether the code window shows the designer of the last View Object.
  bool showing_designer() const { return showing_designer_; }

  const std::u16string& status() const { return status_; }
  void SetStatus(std::u16string text);
  // Opening a project or reloading files counts the block errors on a
  // worker; the status line says so until CheckFiles takes the result.
  // This waits for the count and shows it.
  void FinishBackgroundWork();
  // Runs on the worker when a count is done, so a waiting loop wakes.
  void SetBackgroundWake(std::function<void()> wake);
  bool quit_requested() const { return quit_; }

  // Edit in External Editor: the active pane's component at its cursor
  // line (else the component selected in the IDE) in the user's editor.
  void EditExternally();
  // Files changed on disk reload their components, editors that ended are
  // collected and a finished block-error count is shown. The front ends
  // call it when input may have come.
  void CheckFiles();
  // Readable when a watched file changed (-1 when not watching).
  int watch_fd() const;

  // Ours: the shell looks for changes (a pane shown, the tool window
  // hidden) after each piece of input, and repaints what changed.
  void Refresh();

 private:
  // The components' code as it is now, for counting.
  std::vector<CountedSource> CodeSources();
  void StartErrorCount(std::u16string before, std::u16string after);
  void TakeErrorCount(bool wait);
  win32::LRESULT MainProc(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam);
  void Paint(gdi::HDC dc, const win32::RECT& client);
  void PaintMenuBar(gdi::HDC dc);
  void PaintToolbar(gdi::HDC dc);
  void PaintDock(gdi::HDC dc);
  void PaintCode(gdi::HDC dc);
  void PaintStatus(gdi::HDC dc);
  void OnMouseDown(int32_t x, int32_t y);
  void OnMouseMove(int32_t x, int32_t y, bool left_held);
  void OnMouseUp(int32_t x, int32_t y);
  void BuildTitles();
  void WireCommands();
  void TrackPanes();
  // The document's view buttons are drawn and clicked through its window,
  // as the controls on it would be.
  void HookDocument(win32::HWND hwnd);
  win32::LRESULT DocumentProc(win32::HWND hwnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam);
  void PaintViewButtons(win32::HWND hwnd);
  struct ToolButton {
    std::shared_ptr<ide::ControlImpl> control;
    win32::RECT rect;
  };
  std::vector<ToolButton> ToolButtons() const;

  ShellOptions options_;
  session::Session session_;
  session::Scope scope_{session_};
  std::shared_ptr<winreg::Registry> registry_;
  std::string registry_problem_;
  std::unique_ptr<winreg::ComStore> store_;
  std::unique_ptr<com::ClassRegistry> classes_;
  std::shared_ptr<settings::mSettings> settings_;
  std::shared_ptr<com::InprocServer> server_;
  std::shared_ptr<ide::Ide> ide_;
  std::unique_ptr<ide::FileWatch> watch_;
  win32::HHOOK key_hook_{};
  win32::HWND main_{};
  ShellLayout layout_;
  int32_t dock_width_ = 300;
  bool dragging_splitter_ = false;
  win32::HWND hooked_document_{};
  win32::LONG document_proc_ = 0;
  int32_t pressed_button_ = -1;  // the view button held down
  int32_t open_title_ = -1;  // the menu-bar title whose menu is open
  std::vector<Title> titles_;
  std::vector<std::weak_ptr<ide::CodePane>> panes_;
  std::weak_ptr<ide::CodePane> last_active_;
  std::weak_ptr<ide::Component> last_designer_;
  std::unique_ptr<CodeWindow> code_window_;
  bool showing_designer_ = false;
  bool dock_visible_ = false;
  std::u16string status_;
  bool quit_ = false;
  // The status line around the count's summary.
  std::u16string count_before_, count_after_;
  BackgroundErrorCount error_count_;  // last, so its worker ends first
};

}  // namespace desktop
