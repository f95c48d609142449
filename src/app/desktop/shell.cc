/*
 * Builds and runs a small development-environment shell: one main window with a menu bar, a
 * toolbar, a docked add-in tool window, a code area and a status bar. Mouse messages reach
 * MainProc, which hit-tests them against rectangles kept in layout_ and titles_ and then runs
 * commands on ide_. After a command, Refresh first works out which pane or designer is in front
 * and then lays the window out again, and the painting methods draw from that same state. The
 * docked document window belongs to the add-in, so it is subclassed and its messages pass through
 * DocumentProc first. Counting of block errors runs in the background, and its result reaches the
 * status bar only when TakeErrorCount collects it.
 */
#include "app/desktop/shell.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "addin/host/doc_addin.h"
#include "addin/host/registration.h"
#include "addin/settings/m_settings.h"
#include "addin/toolwindow/view_button.h"
#include "app/desktop/code_view.h"
#include "app/desktop/code_window.h"
#include "app/desktop/drawing.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/treeview.h"
#include "platform/forms/file_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/ide/code_module.h"
#include "platform/ide/component.h"
#include "platform/ide/file_watch.h"
#include "platform/ide/ide.h"
#include "platform/ide/recent_projects.h"
#include "platform/os/editor.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/gdi_menu_painter.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/menus.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"
#include "platform/winreg/com_store.h"
#include "platform/winreg/registry.h"
#include "platform/winreg/registry_file.h"

namespace desktop {
namespace {

// Sizes in pixels, shared by layout, painting and hit-testing, so that a change here moves what is
// drawn and what is clicked together.
constexpr int32_t kMenuBarHeight = 20;
constexpr int32_t kToolbarHeight = 28;
constexpr int32_t kStatusHeight = 20;
constexpr int32_t kCaptionHeight = 18;
constexpr int32_t kSplitterWidth = 4;
constexpr int32_t kTabHeight = 20;
constexpr int32_t kButtonSize = 23;
constexpr int32_t kMinDock = 120;
// Menu command ids count up from here. They stay above zero because TrackPopupMenu returns 0 when
// nothing is chosen.
constexpr int32_t kFirstMenuId = 100;

session::Options SessionOptions(const ShellOptions& o) {
  session::Options options;
  options.builtin_fonts = o.builtin_font;
  options.screen.width = o.width;
  options.screen.height = o.height;
  return options;
}

// Left and top edges count as inside, right and bottom edges do not. Two rectangles that share an
// edge therefore never both claim a point, and a zero-width one, such as the splitter while the
// dock is hidden, contains nothing.
bool Inside(const win32::RECT& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Cuts the shortcut text off at the first tab before the access keys are removed: "Edit in
// E&xternal Editor\tCtrl+E" goes on as "Edit in E&xternal Editor".
std::u16string CleanCaption(std::u16string_view caption) {
  if (size_t tab = caption.find(u'\t'); tab != std::u16string_view::npos) caption = caption.substr(0, tab);
  return ide::WithoutAccessKeys(caption);
}

// A small picture for a toolbar button, drawn from its caption.
void PaintFace(gdi::HDC dc, const std::u16string& caption, int32_t x, int32_t y, bool addin) {
  // Box coordinates are relative to the picture's top left corner, so one set of numbers serves a
  // button at any place.
  auto box = [&](int l, int t, int r, int b, gdi::COLORREF c) { Fill(dc, {x + l, y + t, x + r, y + b}, c); };
  const gdi::COLORREF dark = Rgb(0, 0, 0);
  if (addin) {
    // A little tree: a root and two branches.
    box(2, 2, 7, 6, Rgb(0, 0, 160));
    box(4, 6, 5, 13, dark);
    box(5, 8, 9, 9, dark);
    box(5, 12, 9, 13, dark);
    box(9, 6, 14, 10, Rgb(0, 128, 0));
    box(9, 10, 14, 14, Rgb(200, 0, 0));
    return;
  }
  // The caption is compared as the control holds it, so only an exact match gets this picture.
  // Anything unmatched falls through to the framed initial at the end.
  if (caption == u"Open Project") {
    box(1, 5, 14, 13, Rgb(200, 160, 40));
    box(1, 3, 6, 5, Rgb(200, 160, 40));
    return;
  }
  if (caption == u"Save Project") {
    box(2, 2, 14, 14, Rgb(0, 0, 128));
    box(4, 3, 12, 7, Rgb(255, 255, 255));
    box(5, 10, 11, 14, Rgb(192, 192, 192));
    return;
  }
  if (caption.starts_with(u"Add ")) {
    box(3, 2, 13, 14, Rgb(255, 255, 255));
    box(3, 2, 13, 3, dark);
    box(3, 13, 13, 14, dark);
    box(3, 2, 4, 14, dark);
    box(12, 2, 13, 14, dark);
    box(6, 7, 11, 8, Rgb(0, 128, 0));
    box(8, 5, 9, 10, Rgb(0, 128, 0));
    return;
  }
  // Others: a framed initial.
  box(2, 2, 14, 14, Rgb(128, 128, 128));
  box(3, 3, 13, 13, Rgb(236, 236, 236));
  // An empty caption is allowed here: substr(0, 1) of an empty string is empty and does not throw.
  Text(dc, caption.substr(0, 1), {x + 2, y + 2, x + 14, y + 14}, dark, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}

}  // namespace

// Sets things up in order of dependence: registry and add-in registration, main window, code
// window on top of it, IDE, file watch, then commands and layout. Relayout dereferences both
// code_window_ and ide_, so it can only come after them. The session options are read from
// options_, because the parameter has already been moved from by then.
Shell::Shell(ShellOptions options) : options_(std::move(options)), session_(SessionOptions(options_)) {
  std::string path = options_.registry_file.empty() ? winreg::DefaultRegistryPath() : options_.registry_file;
  // The steps are shared by the registry file and the fallback in memory. Each rests on the one
  // before: the store reads the registry, the class registry reads the store, and the add-in is
  // registered with the classes and the settings.
  auto start = [&](std::shared_ptr<winreg::Registry> registry) {
    registry_ = std::move(registry);
    store_ = std::make_unique<winreg::ComStore>(*registry_);
    classes_ = std::make_unique<com::ClassRegistry>(*store_);
    settings_ = std::make_shared<settings::mSettings>(registry_);
    server_ = host::RegisterAddIn(*classes_, {settings_, options_.addin_folder});
  };
  try {
    start(std::make_shared<winreg::Registry>(std::make_unique<winreg::RegistryFile>(path)));
  } catch (const com::Error& e) {
    // A registry file that cannot be used: the add-in runs on one in memory.
    registry_problem_ = path + ": " + (registry_->Problem().empty() ? com::ToUtf8(e.description()) : registry_->Problem());
    start(std::make_shared<winreg::Registry>());
  }
  win32::WindowState& windows = win32::Current();
  windows.set_app_title(u"Fernwick");
  // A painter that is already set is kept; this one is only the default.
  if (!windows.menu_painter()) windows.SetMenuPainter(std::make_shared<win32::GdiMenuPainter>());

  win32::WindowSpec spec;
  spec.width = options_.width;
  spec.height = options_.height;
  // The window procedure captures this, so the window must not outlive the Shell; the destructor
  // destroys it.
  spec.proc = [this](win32::HWND, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
    return MainProc(msg, wParam, lParam);
  };
  main_ = win32::NewWindow(spec);
  win32::ShowWindow(main_, win32::SW_SHOW);
  code_window_ = std::make_unique<CodeWindow>(main_);
  // The dock starts at three tenths of the width, kept between kMinDock and 360: a width of 1000
  // gives 300, one of 300 gives 120 rather than 90.
  dock_width_ = std::clamp(options_.width * 3 / 10, kMinDock, 360);

  ide_ = ide::Ide::Create(*classes_, options_.files);
  ide_->Startup();
  watch_ = std::make_unique<ide::FileWatch>(ide_);
  // Ctrl+E anywhere: Edit in External Editor.
  key_hook_ = win32::SetWindowsHookExA(
      win32::WH_KEYBOARD,
      [this](int32_t code, win32::WPARAM wParam, win32::LPARAM lParam) -> win32::LRESULT {
        // In a keyboard hook the top bit of lParam is set when the key is being released, so the
        // test lets only presses through. Alt must be up as well, because AltGr can be reported as
        // Ctrl and Alt together. Returning 1 swallows the key; everything else, including a
        // negative code, goes on to the next hook.
        constexpr uint32_t kKeyUp = 0x80000000u;
        if (code >= 0 && wParam == 'E' && (static_cast<uint32_t>(lParam) & kKeyUp) == 0 &&
            (win32::GetKeyState(win32::VK_CONTROL) & 0x8000) != 0 && (win32::GetKeyState(win32::VK_MENU) & 0x8000) == 0) {
          EditExternally();
          return 1;
        }
        return win32::CallNextHookEx(key_hook_, code, wParam, lParam);
      },
      0, win32::GetCurrentThreadId());
  // Commands are wired before the titles are built and the first layout is made, so both see the
  // finished command bars.
  WireCommands();
  BuildTitles();
  Relayout();
  SetStatus(u"Ready");
}

// Takes things down roughly in reverse. The document window gets its own procedure back and the
// keyboard hook is removed first, since both call into this object and could otherwise be reached
// while ide_ is going away. The main window goes last, after the code window that was created on
// it.
Shell::~Shell() {
  if (hooked_document_ != win32::HWND{} && win32::IsWindow(hooked_document_))
    win32::SetWindowLongA(hooked_document_, win32::GWL_WNDPROC, document_proc_);
  hooked_document_ = win32::HWND{};
  if (key_hook_ != win32::HHOOK{}) win32::UnhookWindowsHookEx(key_hook_);
  // The watch was made from ide_, so it is released before the IDE shuts down.
  watch_.reset();
  ide_->Shutdown();
  ide_.reset();
  code_window_.reset();
  if (main_ != win32::HWND{}) win32::DestroyWindow(main_);
}

// Searches the tool windows afresh on each call instead of caching the result, because the
// document belongs to its tool window and can disappear with it. Callers must handle null.
host::docAddin* Shell::document() const {
  for (const auto& window : ide_->tool_windows()->windows())
    if (auto* doc = dynamic_cast<host::docAddin*>(window->document().get())) return doc;
  return nullptr;
}

win32::HWND Shell::document_window() const {
  host::docAddin* doc = document();
  return doc ? doc->state().hWnd : win32::HWND{};
}

comctl::TreeView* Shell::tree() const {
  host::docAddin* doc = document();
  return doc ? doc->state().treMain.get() : nullptr;
}

// Opens a project and reports the outcome in the status bar. On a COM error it returns false and
// leaves the recent list, the error count and the layout alone.
bool Shell::Open(const std::filesystem::path& path) {
  // The problem list may already hold entries from earlier work, so only the difference is
  // reported: 2 before and 5 after reads "3 file problems".
  size_t problems_before = ide_->problems().size();
  try {
    ide_->Open(path);
  } catch (const com::Error& e) {
    SetStatus(com::FromUtf8(path.string()) + u": " + e.description());
    return false;
  }
  // Failing to record the project must not turn a successful opening into an error.
  com::IgnoreErrors([&] { ide::RecentProjects(*store_).Add(path); });
  size_t problems = ide_->problems().size() - problems_before;
  StartErrorCount(u"Opened " + com::FromUtf8(path.filename().string()) + u": ",
                  problems > 0 ? u"; " + com::FromUtf8(std::to_string(problems)) + u" file problems" : u"");
  Refresh();
  return true;
}

// Collects what the error counter needs from the components that have code. A component either
// hands over its raw bytes for the worker to parse, or, once it has been read, its parsed source.
std::vector<CountedSource> Shell::CodeSources() {
  std::vector<CountedSource> sources;
  for (const auto& project : ide_->projects()) {
    for (const auto& component : project->components()) {
      if (!component->HasCode()) continue;
      // The key joins component and project name, as in "Module1~Project1~", which keeps
      // components of the same name in two projects apart.
      std::u16string key = component->name() + u"~" + project->Name() + u"~";
      // Bytes not read yet are read on the worker.
      if (std::optional<std::string_view> bytes = component->UnreadSourceBytes()) {
        // The view points into memory the component owns, so the bytes are copied; the worker can
        // then use them whatever happens to the component meanwhile.
        sources.push_back({std::move(key), std::nullopt, std::string(*bytes), component->code_page()});
        continue;
      }
      // A component whose source cannot be had is left out, and the others are still counted.
      com::IgnoreErrors([&] { sources.push_back({std::move(key), component->Source(), {}, ide::CodePage()}); });
    }
  }
  return sources;
}

// Keeps both halves of the message so that TakeErrorCount can put the summary between them later.
// With "Opened Demo: " and "; 2 file problems" the bar first reads "Opened Demo: counting block
// errors...; 2 file problems", and afterwards the count stands in the middle.
void Shell::StartErrorCount(std::u16string before, std::u16string after) {
  count_before_ = std::move(before);
  count_after_ = std::move(after);
  SetStatus(count_before_ + u"counting block errors..." + count_after_);
  error_count_.Start(CodeSources());
}

// With wait set it blocks until the count is done; otherwise it only looks. An empty result leaves
// the status text as it is, while a summary replaces whatever is showing by then.
void Shell::TakeErrorCount(bool wait) {
  std::optional<std::u16string> summary = wait ? error_count_.Wait() : error_count_.Take();
  if (summary) SetStatus(count_before_ + *summary + count_after_);
}

void Shell::FinishBackgroundWork() { TakeErrorCount(true); }

void Shell::SetBackgroundWake(std::function<void()> wake) { error_count_.SetWake(std::move(wake)); }

// Only marks the bar as needing paint. The text appears when the next WM_PAINT is handled.
void Shell::SetStatus(std::u16string text) {
  status_ = std::move(text);
  win32::InvalidateRect(main_, &layout_.status, 0);
}

// Gives actions to built-in commands that have none. An action already present is kept, and a bar
// or command that is not found is skipped.
void Shell::WireCommands() {
  auto bars = ide_->command_bars();
  auto open_project = [this] {
    // The dialog looks in the last project's folder first.
    std::filesystem::path folder;
    com::IgnoreErrors([&] {
      auto list = ide::RecentProjects(*store_).List();
      if (!list.empty()) folder = list.front().parent_path();
    });
    if (std::optional<std::filesystem::path> chosen = forms::ChooseProjectFile(folder, main_)) Open(*chosen);
  };
  if (auto menu_bar = bars->Find(u"Menu Bar")) {
    if (auto file = menu_bar->controls()->Find(u"File"); file && file->popup()) {
      if (auto c = file->popup()->Find(u"Open Project..."); c && !c->action) c->action = open_project;
      // Exit sets a flag and nothing more: the window is not destroyed from inside its own menu
      // handling.
      if (auto c = file->popup()->Find(u"Exit"); c && !c->action) c->action = [this] { quit_ = true; };
    }
  }
  if (auto menu_bar = bars->Find(u"Menu Bar")) {
    // The search keeps a second call from adding the command twice.
    if (auto edit = menu_bar->controls()->Find(u"Edit"); edit && edit->popup() && !edit->popup()->Find(u"Edit in External Editor")) {
      auto external = edit->popup()->AddBuiltIn(u"Edit in E&xternal Editor\tCtrl+E");
      external->action = [this] { EditExternally(); };
      // Matches the order EditExternally uses to find its component: the active pane first, then
      // the selection.
      external->enabled_rule = [this] {
        return active_pane() != nullptr || (ide_->selected_component() && ide_->selected_component()->HasCode());
      };
    }
  }
  if (auto standard = bars->Find(u"Standard")) {
    if (auto c = standard->controls()->Find(u"Open Project"); c && !c->action) c->action = open_project;
  }
}

// Measures the visible menus and places them side by side with no gap. Texts 20 and 24 pixels wide
// give 4 to 38 and 38 to 76, so each title is 14 pixels wider than its text.
void Shell::BuildTitles() {
  titles_.clear();
  auto bar = ide_->command_bars()->Find(u"Menu Bar");
  if (!bar) return;
  gdi::HDC dc = win32::GetDC(main_);
  {
    // The inner block ends the font scope before the device context it works on is released.
    FontScope font(dc, MakeFont("MS Sans Serif", 11));
    int32_t x = 4;
    for (const auto& control : bar->controls()->items()) {
      if (!control->Visible()) continue;
      std::u16string caption = CleanCaption(control->Caption());
      int32_t w = TextWidth(dc, caption) + 14;
      titles_.push_back({caption, {x, 0, x + w, kMenuBarHeight}, control});
      x += w;
    }
  }
  win32::ReleaseDC(main_, dc);
}

// Works out the button places on each call, and both painting and clicking use it, so the two
// agree even after commands are shown, hidden or added.
std::vector<Shell::ToolButton> Shell::ToolButtons() const {
  std::vector<ToolButton> buttons;
  auto bar = ide_->command_bars()->Find(u"Standard");
  if (!bar) return buttons;
  int32_t x = 4;
  // Centres the buttons in the toolbar: a top of 20 plus (28 - 23) / 2 gives 22.
  const int32_t y = layout_.toolbar.top + (kToolbarHeight - kButtonSize) / 2;
  for (const auto& control : bar->controls()->items()) {
    if (!control->Visible()) continue;
    // Stops at the first button that would not fit whole. At a width of 200 the eighth button ends
    // at 195 and the ninth would end at 219, so eight are returned.
    if (x + kButtonSize > layout_.toolbar.right) break;
    buttons.push_back({control, {x, y, x + kButtonSize, y + kButtonSize}});
    x += kButtonSize + 1;
  }
  return buttons;
}

// Applies a new size, never less than 200 by 150. Relayout and the splitter limits read the size
// from options_, so it is stored before they run.
void Shell::Resize(int32_t width, int32_t height) {
  options_.width = std::max(200, width);
  options_.height = std::max(150, height);
  session_.screen().width = options_.width;
  session_.screen().height = options_.height;
  win32::MoveWindow(main_, 0, 0, options_.width, options_.height, 1);
  MoveSplitter(dock_width_);  // kept inside a narrower window
}

void Shell::MoveSplitter(int32_t x) {
  // Leaves 160 pixels to the right of the dock where there is room: a width of 1000 allows up to
  // 840. At 200 that would be 40, below the minimum, so the outer max raises the upper limit to
  // 120; std::clamp needs its limits in order.
  dock_width_ = std::clamp(x, kMinDock, std::max(kMinDock, options_.width - 160));
  Relayout();
}

// Recomputes every rectangle from the window size and dock width, then moves the docked document
// window to match. At 1000 by 600 with a dock of 300, the middle runs from y 48 to 580, the dock
// caption from 48 to 66, the splitter from x 300 to 304, and the code page from (306, 68) to (998,
// 578).
void Shell::Relayout() {
  const int32_t w = options_.width, h = options_.height;
  ShellLayout& l = layout_;
  l.menu_bar = {0, 0, w, kMenuBarHeight};
  l.toolbar = {0, kMenuBarHeight, w, kMenuBarHeight + kToolbarHeight};
  l.status = {0, h - kStatusHeight, w, h};
  const int32_t top = l.toolbar.bottom, bottom = l.status.top;

  std::shared_ptr<ide::ToolWindow> window;
  for (const auto& tw : ide_->tool_windows()->windows())
    if (dynamic_cast<host::docAddin*>(tw->document().get())) window = tw;
  dock_visible_ = window && window->Visible();
  host::docAddin* doc = document();
  if (dock_visible_) {
    l.dock = {0, top, dock_width_, bottom};
    l.dock_caption = {0, top, dock_width_, top + kCaptionHeight};
    l.splitter = {dock_width_, top, dock_width_ + kSplitterWidth, bottom};
    l.code = {dock_width_ + kSplitterWidth, top, w, bottom};
  } else {
    // With no dock these become zero-width rectangles at the left edge, and the code area takes
    // the full width.
    l.dock = l.dock_caption = l.splitter = {0, top, 0, bottom};
    l.code = {0, top, w, bottom};
  }
  l.code_tabs = {l.code.left, l.code.top, l.code.right, l.code.top + kTabHeight};
  l.code_page = {l.code.left + 2, l.code_tabs.bottom, l.code.right - 2, l.code.bottom - 2};
  // While a designer is showing no pane is handed over, and PaintCode draws the form in the page
  // instead.
  code_window_->Show(showing_designer_ ? nullptr : active_pane(), l.code_page);

  if (doc != nullptr && doc->state().hWnd != win32::HWND{}) {
    win32::HWND hwnd = doc->state().hWnd;
    // The document's window may be a different one from last time, so the hook is checked on each
    // layout.
    HookDocument(hwnd);
    if (dock_visible_) {
      const int32_t dw = l.dock.right - l.dock.left, dh = std::max(0, bottom - l.dock_caption.bottom);
      // The tool window is sized in units of 15 to the pixel: 300 pixels become 4500. Whole
      // numbers of this size are exact in a float, so the comparison below is reliable and Resize
      // is called only for a real change.
      float tw = static_cast<float>(dw * 15), th = static_cast<float>(dh * 15);
      if (window->width() != tw || window->height() != th) window->Resize(tw, th);
      win32::RECT now{};
      // These are screen coordinates, compared directly with places inside the main window. That
      // works because Resize puts the main window at 0, 0.
      win32::GetWindowRect(hwnd, &now);
      if (now.left != 0 || now.top != l.dock_caption.bottom || now.right - now.left != dw || now.bottom - now.top != dh)
        win32::MoveWindow(hwnd, 0, l.dock_caption.bottom, dw, dh, 1);
      if (!win32::IsWindowVisible(hwnd)) win32::ShowWindow(hwnd, win32::SW_SHOW);
    } else if (win32::IsWindowVisible(hwnd)) {
      win32::ShowWindow(hwnd, win32::SW_HIDE);
    }
  }
  // A null rectangle marks the whole client area, since any part may have moved.
  win32::InvalidateRect(main_, nullptr, 0);
}

// Subclasses the document window once per handle. The old procedure must be stored before the new
// one is installed, because DocumentProc passes messages on through document_proc_.
void Shell::HookDocument(win32::HWND hwnd) {
  if (hwnd == hooked_document_) return;
  hooked_document_ = hwnd;
  document_proc_ = win32::GetWindowLongA(hwnd, win32::GWL_WNDPROC);
  win32::SetWindowLongA(hwnd, win32::GWL_WNDPROC,
                        win32::AddressOf([this](win32::HWND h, win32::LONG msg, win32::WPARAM w, win32::LPARAM l) {
                          return DocumentProc(h, msg, w, l);
                        }));
}

namespace {

// Converts a button's place to pixels, 15 units each. Right and bottom are added up before
// dividing, so rounding happens once: left 100 and width 100 end at pixel 13, not at 6 + 6.
win32::RECT ButtonRect(const toolwindow::ViewButton& b) {
  return {static_cast<int32_t>(b.Left() / 15), static_cast<int32_t>(b.Top() / 15),
          static_cast<int32_t>((b.Left() + b.Width()) / 15), static_cast<int32_t>((b.Top() + b.Height()) / 15)};
}

}  // namespace

// Handles clicks on the two view buttons itself and passes other messages to the document's own
// procedure. A press is remembered in pressed_button_, and the click happens only when the release
// lands on the same button.
win32::LRESULT Shell::DocumentProc(win32::HWND hwnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  // Messages can still arrive while the Shell is being taken down, so ide_ and the hooked handle
  // are checked before the document is looked up.
  host::docAddin* doc = ide_ && hwnd == hooked_document_ ? document() : nullptr;
  if (doc != nullptr && doc->state().hWnd == hwnd && (msg == win32::WM_LBUTTONDOWN || msg == win32::WM_LBUTTONUP)) {
    const int32_t x = win32::SignedLoWord(lParam), y = win32::SignedHiWord(lParam);
    toolwindow::ViewButton* buttons[] = {&doc->state().cmdCode, &doc->state().cmdForm};
    for (int32_t i = 0; i < 2; ++i) {
      if (!Inside(ButtonRect(*buttons[i]), x, y)) continue;
      if (msg == win32::WM_LBUTTONDOWN) {
        pressed_button_ = i;
      } else if (pressed_button_ == i) {
        // Cleared before the click runs, so a repaint during the click already draws the button
        // raised.
        pressed_button_ = -1;
        buttons[i]->PerformClick();
        Refresh();
      }
      win32::InvalidateRect(hwnd, nullptr, 0);
      return 0;
    }
    // A release outside both buttons cancels the press without a click.
    if (msg == win32::WM_LBUTTONUP) pressed_button_ = -1;
  }
  win32::LRESULT result = win32::CallWindowProcA(document_proc_, hwnd, msg, wParam, lParam);
  // The document paints first and the buttons go on top. The handle is checked again because the
  // call just made could have destroyed the window.
  if (msg == win32::WM_PAINT && doc != nullptr && win32::IsWindow(hwnd)) PaintViewButtons(hwnd);
  return result;
}

void Shell::PaintViewButtons(win32::HWND hwnd) {
  host::docAddin* doc = document();
  if (doc == nullptr || doc->state().hWnd != hwnd) return;
  gdi::HDC dc = win32::GetDC(hwnd);
  win32::RECT client{};
  win32::GetClientRect(hwnd, &client);
  Fill(dc, {0, 0, client.right, static_cast<int32_t>(host::kTreeTop / 15)}, gdi::GetSysColor(gdi::COLOR_3DFACE));
  const toolwindow::ViewButton* buttons[] = {&doc->state().cmdCode, &doc->state().cmdForm};
  for (int32_t i = 0; i < 2; ++i) {
    win32::RECT r = ButtonRect(*buttons[i]);
    gdi::DrawEdge(dc, &r, pressed_button_ == i ? gdi::EDGE_SUNKEN : gdi::EDGE_RAISED, gdi::BF_RECT);
    // The pictures are treated as 16 by 16, so half of that is taken from the button's centre.
    const int32_t x = (r.left + r.right) / 2 - 8, y = (r.top + r.bottom) / 2 - 8;
    if (doc->state().ImageList1) doc->state().ImageList1->Draw(buttons[i]->Picture(), dc, x, y);
    if (!buttons[i]->Enabled()) {
      // Greyed: every other pixel of the face in the button colour.
      const gdi::COLORREF face = gdi::GetSysColor(gdi::COLOR_3DFACE);
      // Odd rows start one pixel further right, which makes a checkerboard rather than stripes.
      for (int32_t py = y; py < y + 16; ++py)
        for (int32_t px = x + (py & 1); px < x + 16; px += 2) gdi::SetPixel(dc, px, py, face);
    }
  }
  win32::ReleaseDC(hwnd, dc);
}

// Brings the tab list and the choice between code and designer up to date with the IDE. Panes are
// held weakly, so closed ones drop out here. A newly active pane brings code to the front and a
// newly active designer brings the form; the designer is tested second, so it wins when both
// changed since the last call.
void Shell::TrackPanes() {
  auto active = std::dynamic_pointer_cast<ide::CodePane>(ide_->ActiveCodePane());
  std::erase_if(panes_, [](const std::weak_ptr<ide::CodePane>& p) { return p.expired(); });
  if (active) {
    bool known = std::any_of(panes_.begin(), panes_.end(), [&](const auto& p) { return p.lock() == active; });
    if (!known) panes_.push_back(active);
  }
  if (active != last_active_.lock()) {
    last_active_ = active;
    showing_designer_ = false;
  }
  auto designer = ide_->active_designer();
  if (designer && designer != last_designer_.lock()) showing_designer_ = true;
  last_designer_ = designer;
}

// Returns owning pointers, so the panes stay alive for as long as the caller goes through the
// list.
std::vector<std::shared_ptr<ide::CodePane>> Shell::panes() const {
  std::vector<std::shared_ptr<ide::CodePane>> out;
  for (const auto& p : panes_)
    if (auto pane = p.lock()) out.push_back(pane);
  return out;
}

std::shared_ptr<ide::CodePane> Shell::active_pane() const {
  return std::dynamic_pointer_cast<ide::CodePane>(ide_->ActiveCodePane());
}

void Shell::EditExternally() {
  std::shared_ptr<ide::Component> component;
  int32_t line = 0;
  if (auto pane = active_pane()) {
    com::IgnoreErrors([&] {
      component = std::dynamic_pointer_cast<ide::CodeModule>(pane->CodeModule())->component();
      line = pane->selection().start_line;
    });
  }
  if (!component) component = ide_->selected_component();
  if (!component || component->file().empty()) {
    SetStatus(u"Edit in External Editor: no component is selected");
    return;
  }
  // The pane counts lines of code; the editor counts lines of the file.
  if (line > 0) {
    com::IgnoreErrors([&] {
      const auto& lines = component->Source().file_lines;
      if (static_cast<size_t>(line) <= lines.size()) line = lines[static_cast<size_t>(line) - 1];
    });
  }
  os::Status started = os::OpenInEditor(component->file().string(), line);
  SetStatus(started.ok() ? u"Editing " + com::FromUtf8(component->file().filename().string()) +
                               u"; it is reloaded when saved"
                         : com::FromUtf8(started.message()));
}

// The periodic step: collects a finished error count without waiting, reaps editors, then polls
// for changed files. The count is taken before polling, because a reload starts a new count with a
// new message.
void Shell::CheckFiles() {
  TakeErrorCount(false);
  os::ReapEditors();
  if (!watch_) return;
  int reloaded = 0;
  // If polling fails, reloaded stays 0 and nothing is recounted or laid out.
  com::IgnoreErrors([&] { reloaded = watch_->Poll(); });
  if (reloaded > 0) {
    StartErrorCount(u"Reloaded " + com::FromUtf8(std::to_string(reloaded)) +
                        (reloaded == 1 ? u" changed file: " : u" changed files: "),
                    u"");
    Refresh();
  }
}

int Shell::watch_fd() const { return watch_ ? watch_->fd() : -1; }

// TrackPanes must come first, since it decides showing_designer_, which Relayout uses to choose
// what fills the page.
void Shell::Refresh() {
  TrackPanes();
  Relayout();
}

// Returns the composed screen with the tracker's open popups copied over it. They are copied in
// the tracker's order, so a later popup covers an earlier one where they overlap, and pixels
// beyond the screen are dropped.
std::shared_ptr<gdi::Surface> Shell::Picture(const win32::MenuTracker* tracker) {
  std::shared_ptr<gdi::Surface> screen = win32::ComposeScreen();
  if (tracker == nullptr) return screen;
  for (const win32::OpenPopup& popup : tracker->open()) {
    if (popup.hdc == gdi::HDC{}) continue;
    std::shared_ptr<gdi::Surface> menu = gdi::SurfaceOf(popup.hdc);
    if (!menu) continue;
    for (int32_t y = 0; y < menu->height(); ++y)
      for (int32_t x = 0; x < menu->width(); ++x)
        if (screen->Contains(popup.rect.left + x, popup.rect.top + y))
          screen->SetWord(popup.rect.left + x, popup.rect.top + y, menu->Word(x, y));
  }
  return screen;
}

// Builds a native menu from the title's controls, tracks it until something is chosen, and runs
// the choice. The commands vector links ids back to controls and shares ownership of them, so a
// control remains valid after the menu is destroyed.
void Shell::OpenMenu(size_t index) {
  if (index >= titles_.size() || !titles_[index].control->popup()) return;
  std::vector<std::shared_ptr<ide::ControlImpl>> commands;
  // The lambda receives itself as a parameter in order to recurse into submenus. A popup without
  // items is added as a plain command.
  auto build = [&](auto&& self, const ide::ControlsImpl& controls) -> win32::HMENU {
    win32::HMENU menu = win32::CreatePopupMenu();
    for (const auto& c : controls.items()) {
      if (!c->Visible()) continue;
      std::string text = com::ToAnsi(c->Caption());
      win32::UINT flags = win32::MF_STRING | (c->Enabled() ? 0 : win32::MF_GRAYED);
      if (c->Type() == vbide::msoControlPopup && c->popup() && !c->popup()->items().empty()) {
        win32::HMENU sub = self(self, *c->popup());
        win32::AppendMenuA(menu, flags | win32::MF_POPUP, static_cast<int32_t>(sub), text.c_str());
      } else {
        commands.push_back(c);
        // The id is the command's index plus 100: the first is 100 and the third 102. Submenus add
        // to the same vector, so ids are unique across all levels.
        win32::AppendMenuA(menu, flags, kFirstMenuId + static_cast<int32_t>(commands.size()) - 1, text.c_str());
      }
    }
    return menu;
  };
  win32::HMENU menu = build(build, *titles_[index].control->popup());
  // The File menu ends with the projects opened lately, as "&1 name".
  std::vector<std::filesystem::path> recent;
  if (titles_[index].caption == u"File") com::IgnoreErrors([&] { recent = ide::RecentProjects(*store_).List(); });
  // Recent projects get a range of their own, which is tested before the command ids further down.
  constexpr int32_t kFirstRecentId = 9000;
  if (!recent.empty()) win32::AppendMenuA(menu, win32::MF_SEPARATOR, 0, static_cast<const char*>(nullptr));
  for (size_t i = 0; i < recent.size(); ++i) {
    std::string text = "&" + std::to_string(i + 1) + " " + com::ToAnsi(com::FromUtf8(recent[i].filename().string()));
    win32::AppendMenuA(menu, win32::MF_STRING, kFirstRecentId + static_cast<int32_t>(i), text.c_str());
  }
  if (win32::GetMenuItemCount(menu) == 0) {
    win32::DestroyMenu(menu);
    return;
  }
  // Marks the title as open before tracking begins, so PaintMenuBar draws it sunken while the menu
  // is up; it goes back to -1 afterwards.
  open_title_ = static_cast<int32_t>(index);
  win32::InvalidateRect(main_, &layout_.menu_bar, 0);
  const win32::RECT& r = titles_[index].rect;
  int32_t chosen = win32::TrackPopupMenu(menu, win32::TPM_RETURNCMD, r.left, r.bottom, 0, main_, nullptr);
  win32::DestroyMenu(menu);
  open_title_ = -1;
  win32::InvalidateRect(main_, &layout_.menu_bar, 0);
  if (chosen >= kFirstRecentId && static_cast<size_t>(chosen - kFirstRecentId) < recent.size()) {
    Open(recent[static_cast<size_t>(chosen - kFirstRecentId)]);
    Refresh();
    return;
  }
  // With nothing chosen the subtraction is negative and wraps to a huge index, so at may be used
  // only after both checks on the next line.
  size_t at = static_cast<size_t>(chosen - kFirstMenuId);
  if (chosen >= kFirstMenuId && at < commands.size()) {
    try {
      commands[at]->Execute();
    } catch (const com::Error& e) {
      SetStatus(CleanCaption(commands[at]->Caption()) + u": " + e.description());
    }
  }
  Refresh();
}

// Finds the text of an entry in an open popup, level 0 being the first one opened. Entries with
// text of their own use it; owner-drawn ones are looked up in the add-in's c_menu. An empty string
// means no such entry or no caption.
std::u16string Shell::EntryCaption(const win32::MenuTracker& tracker, size_t level, int32_t position) const {
  if (level >= tracker.open().size()) return {};
  const win32::Menu* menu = win32::Current().menus().Find(tracker.open()[level].menu);
  if (menu == nullptr || position < 0 || static_cast<size_t>(position) >= menu->entries.size()) return {};
  const win32::MenuEntry& entry = menu->entries[static_cast<size_t>(position)];
  if (!entry.text.empty()) return CleanCaption(com::FromAnsi(entry.text));
  if ((entry.flags & win32::MF_OWNERDRAW) != 0) {
    if (host::docAddin* doc = document(); doc && doc->state().c_menu) {
      const auto& c_menu = doc->state().c_menu;
      int32_t item = 0;
      com::IgnoreErrors([&] { item = c_menu->ItemForID(entry.id); });
      if (item <= 0 && entry.submenu != 0) {
        // When the id alone finds nothing, an entry that opens a submenu is matched by submenu
        // handle or id. Items count from 1, and errors are ignored item by item, so one failing
        // item does not end the search.
        for (int32_t i = 1; i <= c_menu->Count() && item <= 0; ++i)
          com::IgnoreErrors([&] {
            if (static_cast<int32_t>(c_menu->hMenu(i)) == entry.submenu || c_menu->IDForItem(i) == entry.id) item = i;
          });
      }
      if (item > 0) {
        std::u16string caption;
        com::IgnoreErrors([&] { caption = c_menu->Caption(item); });
        return CleanCaption(caption);
      }
    }
  }
  return {};
}

win32::LRESULT Shell::MainProc(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  switch (msg) {
    case win32::WM_PAINT: {
      win32::PAINTSTRUCT ps;
      gdi::HDC dc = win32::BeginPaint(main_, &ps);
      Paint(dc, ps.rcPaint);
      win32::EndPaint(main_, &ps);
      return 0;
    }
    // Reports the background as erased. Paint covers the whole client area, and erasing first
    // would only make it flicker.
    case win32::WM_ERASEBKGND:
      return 1;
    case win32::WM_LBUTTONDOWN:
    case win32::WM_LBUTTONDBLCLK:  // a double click's second press presses too
      OnMouseDown(win32::SignedLoWord(lParam), win32::SignedHiWord(lParam));
      return 0;
    case win32::WM_MOUSEMOVE:
      // The button state comes from the message itself, so a move without the button held does not
      // drag the splitter.
      OnMouseMove(win32::SignedLoWord(lParam), win32::SignedHiWord(lParam), (wParam & comctl::MK_LBUTTON) != 0);
      return 0;
    case win32::WM_LBUTTONUP:
      OnMouseUp(win32::SignedLoWord(lParam), win32::SignedHiWord(lParam));
      return 0;
    default:
      return win32::DefWindowProcA(main_, msg, wParam, lParam);
  }
}

// Tests the areas in turn and stops at the first that takes the press. The dock's parts are tested
// only while it is visible.
void Shell::OnMouseDown(int32_t x, int32_t y) {
  for (size_t i = 0; i < titles_.size(); ++i) {
    if (Inside(titles_[i].rect, x, y)) {
      OpenMenu(i);
      return;
    }
  }
  // The list is a snapshot that shares ownership of the controls, so a command may change the
  // toolbar while it runs.
  for (const ToolButton& b : ToolButtons()) {
    if (!Inside(b.rect, x, y)) continue;
    // A press on a disabled button is used up without running anything.
    if (b.control->Enabled()) {
      try {
        b.control->Execute();
      } catch (const com::Error& e) {
        SetStatus(b.control->Caption() + u": " + e.description());
      }
    }
    Refresh();
    return;
  }
  if (dock_visible_ && Inside(layout_.splitter, x, y)) {
    dragging_splitter_ = true;
    return;
  }
  // The whole square at the right end of the caption acts as the close box: with a dock 300 wide,
  // x from 282 to 299. PaintDock draws the box 2 pixels smaller on each side.
  if (dock_visible_ && Inside(layout_.dock_caption, x, y) && x >= layout_.dock_caption.right - kCaptionHeight) {
    for (const auto& tw : ide_->tool_windows()->windows())
      if (dynamic_cast<host::docAddin*>(tw->document().get())) tw->CloseBox();
    Refresh();
    return;
  }
  // A tab of the code window makes its pane the active one.
  if (Inside(layout_.code_tabs, x, y)) {
    // These tab places must match those in PaintCode: 150 wide with 2 between them. With the code
    // area at x 304 the tabs span 306 to 456 and 458 to 608, and a press at 457 hits neither.
    int32_t left = layout_.code_tabs.left + 2;
    for (const auto& pane : panes()) {
      int32_t right = left + 150;
      if (x >= left && x < right) {
        ide_->SetActiveCodePane(pane);
        Refresh();
        return;
      }
      left = right + 2;
    }
  }
}

void Shell::OnMouseMove(int32_t x, int32_t, bool left_held) {
  if (dragging_splitter_ && left_held) MoveSplitter(x);
}

void Shell::OnMouseUp(int32_t x, int32_t) {
  if (dragging_splitter_) {
    dragging_splitter_ = false;
    MoveSplitter(x);
  }
}

// Redraws all areas whatever rectangle was asked for.
void Shell::Paint(gdi::HDC dc, const win32::RECT&) {
  PaintMenuBar(dc);
  PaintToolbar(dc);
  PaintDock(dc);
  PaintCode(dc);
  PaintStatus(dc);
}

void Shell::PaintMenuBar(gdi::HDC dc) {
  Fill(dc, layout_.menu_bar, gdi::GetSysColor(gdi::COLOR_MENU));
  FontScope font(dc, MakeFont("MS Sans Serif", 11));
  for (size_t i = 0; i < titles_.size(); ++i) {
    win32::RECT r = titles_[i].rect;
    if (static_cast<int32_t>(i) == open_title_) {
      // DrawEdge takes a rectangle it may write to, so it gets a copy and r stays as it was for
      // the text.
      win32::RECT edge = r;
      gdi::DrawEdge(dc, &edge, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
    }
    Text(dc, titles_[i].caption, r, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT),
         gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
  }
}

void Shell::PaintToolbar(gdi::HDC dc) {
  Fill(dc, layout_.toolbar, gdi::GetSysColor(gdi::COLOR_3DFACE));
  win32::RECT line{layout_.toolbar.left, layout_.toolbar.top, layout_.toolbar.right, layout_.toolbar.top + 1};
  Fill(dc, line, gdi::GetSysColor(gdi::COLOR_BTNSHADOW));
  FontScope font(dc, MakeFont("MS Sans Serif", 9));
  for (const ToolButton& b : ToolButtons()) {
    win32::RECT r = b.rect;
    gdi::DrawEdge(dc, &r, gdi::BDR_RAISEDINNER, gdi::BF_RECT);
    // The add-in's button is known by having neither an action nor an OnAction text while carrying
    // the add-in's name; it gets the tree picture.
    bool addin = !b.control->action && b.control->OnAction().empty() && b.control->Caption() == host::kAddInName;
    PaintFace(dc, b.control->Caption(), b.rect.left + 3, b.rect.top + 3, addin);
  }
}

void Shell::PaintDock(gdi::HDC dc) {
  if (!dock_visible_) return;
  Fill(dc, layout_.dock, gdi::GetSysColor(gdi::COLOR_3DFACE));
  Fill(dc, layout_.dock_caption, gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION));
  std::u16string caption = host::kAddInName.data();
  for (const auto& tw : ide_->tool_windows()->windows())
    if (dynamic_cast<host::docAddin*>(tw->document().get())) caption = tw->Caption();
  FontScope font(dc, MakeFont("MS Sans Serif", 11, true));
  win32::RECT text = layout_.dock_caption;
  text.left += 4;
  Text(dc, caption, text, gdi::GetSysColor(gdi::COLOR_CAPTIONTEXT), gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
  win32::RECT close{layout_.dock_caption.right - kCaptionHeight + 2, layout_.dock_caption.top + 2,
                    layout_.dock_caption.right - 2, layout_.dock_caption.bottom - 2};
  gdi::DrawFrameControl(dc, &close, gdi::DFC_CAPTION, gdi::DFCS_CAPTIONCLOSE);
  Fill(dc, layout_.splitter, gdi::GetSysColor(gdi::COLOR_3DFACE));
  win32::RECT edge = layout_.splitter;
  gdi::DrawEdge(dc, &edge, gdi::EDGE_RAISED, gdi::BF_RECT);
}

// Draws the tabs and, when a designer is in front, a sketch of its form. Otherwise the page is
// left to the code window that Relayout placed there.
void Shell::PaintCode(gdi::HDC dc) {
  const win32::RECT& area = layout_.code;
  Fill(dc, area, gdi::GetSysColor(gdi::COLOR_APPWORKSPACE));
  Fill(dc, layout_.code_tabs, gdi::GetSysColor(gdi::COLOR_3DFACE));
  auto active = active_pane();
  {
    FontScope font(dc, MakeFont("MS Sans Serif", 11));
    int32_t left = layout_.code_tabs.left + 2;
    for (const auto& pane : panes()) {
      win32::RECT tab{left, layout_.code_tabs.top + 2, left + 150, layout_.code_tabs.bottom};
      bool is_active = pane == active;
      Fill(dc, tab, is_active ? gdi::GetSysColor(gdi::COLOR_WINDOW) : gdi::GetSysColor(gdi::COLOR_3DFACE));
      win32::RECT edge = tab;
      gdi::DrawEdge(dc, &edge, gdi::EDGE_RAISED, gdi::BF_LEFT | gdi::BF_TOP | gdi::BF_RIGHT);
      std::u16string name;
      // A name that cannot be read stays empty, and the tab is drawn all the same.
      com::IgnoreErrors([&] { name = pane->CodeModule()->Name(); });
      win32::RECT text = tab;
      text.left += 6;
      Text(dc, name + (is_active && showing_designer_ ? u" (Form)" : u" (Code)"), text,
           gdi::GetSysColor(gdi::COLOR_WINDOWTEXT), gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
      left = tab.right + 2;
    }
  }
  const win32::RECT& page = layout_.code_page;
  if (showing_designer_) {
    auto component = ide_->active_designer();
    if (!component) return;
    // The form is read from its file on each paint, so the sketch shows what is on disk at that
    // moment. If nothing can be read from it, the page keeps its background.
    std::ifstream in(component->file(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<DesignerBox> boxes = ReadDesigner(com::FromAnsi(bytes));
    if (boxes.empty()) return;
    FontScope font(dc, MakeFont("MS Sans Serif", 11));
    const int32_t ox = page.left + 16, oy = page.top + 16;
    const DesignerBox& form = boxes.front();
    // The frame is the form in pixels plus 4 on each side and room for a caption: 4500 by 3000
    // units make 300 + 8 by 200 + 18 + 8 pixels.
    win32::RECT frame{ox, oy, ox + form.width / 15 + 8, oy + form.height / 15 + kCaptionHeight + 8};
    Fill(dc, frame, gdi::GetSysColor(gdi::COLOR_3DFACE));
    win32::RECT edge = frame;
    gdi::DrawEdge(dc, &edge, gdi::EDGE_RAISED, gdi::BF_RECT);
    win32::RECT bar{frame.left + 4, frame.top + 4, frame.right - 4, frame.top + 4 + kCaptionHeight};
    Fill(dc, bar, gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION));
    bar.left += 4;
    Text(dc, form.caption.empty() ? form.name : form.caption, bar, gdi::GetSysColor(gdi::COLOR_CAPTIONTEXT),
         gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    // Controls at their places; a nested one inside its container.
    std::vector<win32::POINT> origin{{frame.left + 4, bar.bottom}};
    for (size_t i = 1; i < boxes.size(); ++i) {
      const DesignerBox& b = boxes[i];
      // origin holds one corner per open nesting level, and cutting it to the box's depth leaves
      // its container's corner last. From a form corner at (326, 106), a depth 1 box at 150, 300
      // lands at (336, 126), and a depth 2 box at 120, 240 inside it at (344, 142). Boxes after
      // the first must have a depth of at least 1, and go at most one level deeper than the box
      // before.
      origin.resize(static_cast<size_t>(b.depth));
      win32::POINT at = origin.back();
      win32::RECT r{at.x + b.left / 15, at.y + b.top / 15, at.x + (b.left + b.width) / 15, at.y + (b.top + b.height) / 15};
      win32::RECT outline = r;
      gdi::DrawEdge(dc, &outline, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
      Text(dc, b.name, r, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT), gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
      origin.push_back({r.left, r.top});
    }
    return;
  }
}

void Shell::PaintStatus(gdi::HDC dc) {
  Fill(dc, layout_.status, gdi::GetSysColor(gdi::COLOR_3DFACE));
  win32::RECT inner{layout_.status.left + 2, layout_.status.top + 2, layout_.status.right - 2, layout_.status.bottom - 1};
  win32::RECT edge = inner;
  gdi::DrawEdge(dc, &edge, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
  FontScope font(dc, MakeFont("MS Sans Serif", 11));
  // Indents the text only; the edge has already been drawn from the rectangle before this change.
  inner.left += 4;
  Text(dc, status_, inner, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT), gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}

}  // namespace desktop
