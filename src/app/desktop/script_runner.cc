/*
 * Plays a parsed script as a user's input to the shell. Run takes one command at a time, and each
 * command acts at once, queues small steps of input, or stores an answer for a box that opens
 * later. When a message sent by Pump starts a menu or modal loop, that loop calls back into the
 * runner, and NextInput goes on from the same command position and step queue, so commands nest as
 * the windows do. The first failure is kept in error_, empties the queue and ends the loops.
 */
#include "app/desktop/script_runner.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "app/desktop/shell.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/driver.h"
#include "platform/comctl/layout.h"
#include "platform/comctl/node.h"
#include "platform/comctl/nodes.h"
#include "platform/comctl/treeview.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/gdi/png.h"
#include "platform/ide/command_bars.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/menu_table.h"
#include "platform/win32/menus.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/packing.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"

namespace desktop {
namespace {

struct KeyName {
  std::string_view name;
  int32_t vk;
};
// Names are stored in lower case because KeyCode lowers its input before comparing, so a capital
// here would never match.
constexpr KeyName kKeys[] = {
    {"enter", win32::VK_RETURN}, {"return", win32::VK_RETURN}, {"escape", win32::VK_ESCAPE},
    {"esc", win32::VK_ESCAPE},   {"tab", win32::VK_TAB},       {"delete", win32::VK_DELETE},
    {"del", win32::VK_DELETE},   {"insert", win32::VK_INSERT}, {"backspace", win32::VK_BACK},
    {"space", win32::VK_SPACE},  {"home", win32::VK_HOME},     {"end", win32::VK_END},
    {"pageup", win32::VK_PRIOR}, {"pagedown", win32::VK_NEXT}, {"up", win32::VK_UP},
    {"down", win32::VK_DOWN},    {"left", win32::VK_LEFT},     {"right", win32::VK_RIGHT},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed: std::tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A VB key code by name: the names above, F1-F12, a letter or a digit.
int32_t KeyCode(std::string_view name) {
  std::string lower = Lower(name);
  for (const KeyName& k : kKeys)
    if (k.name == lower) return k.vk;
  // The size test leaves a lone "f" to the letter branch below. "F5" gives n = 5 and so VK_F1 + 4,
  // while "f13" and "f1x" match nothing and end as 0.
  if (lower.size() >= 2 && lower[0] == 'f') {
    int n = 0;
    auto [p, ec] = std::from_chars(lower.data() + 1, lower.data() + lower.size(), n);
    if (ec == std::errc() && p == lower.data() + lower.size() && n >= 1 && n <= 12) return win32::VK_F1 + n - 1;
  }
  // Letters have the code of their capital: "e" is 4 after 'a', so the result is 'E'.
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') return 'A' + (lower[0] - 'a');
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') return lower[0];
  // Zero means that no key has this name; Key turns it into a script error.
  return 0;
}

struct ButtonName {
  std::string_view caption;
  int32_t id;
};
constexpr ButtonName kButtons[] = {{"ok", win32::IDOK},   {"cancel", win32::IDCANCEL}, {"abort", 3}, {"retry", 4},
                                   {"ignore", 5},         {"yes", win32::IDYES},       {"no", 7}};

// Gives 0 for an unknown caption. No entry of the table uses 0 as its id, so callers can test for
// it.
int32_t ButtonId(std::string_view caption) {
  std::string lower = Lower(caption);
  for (const ButtonName& b : kButtons)
    if (b.caption == lower) return b.id;
  return 0;
}

// The buttons of a message box's kind, first (the default) first.
std::vector<int32_t> BoxButtons(int32_t flags) {
  // Only the low four bits choose the button set; the icon and other flags are masked off. For
  // example 0x24 & 0x0F is 4, which gives Yes and No. A kind not listed gets a single OK.
  switch (flags & 0x0F) {
    case 1: return {win32::IDOK, win32::IDCANCEL};
    case 2: return {3, 4, 5};
    case 3: return {win32::IDYES, 7, win32::IDCANCEL};
    case 4: return {win32::IDYES, 7};
    case 5: return {4, win32::IDCANCEL};
    default: return {win32::IDOK};
  }
}

std::optional<int32_t> Number(const std::string& text) {
  int32_t value = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number in the int32_t range: "12px", "+5", an empty text and an
  // overflowing value all give nullopt, while "-3" is accepted.
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Quoted(const std::u16string& text) { return "\"" + com::ToUtf8(text) + "\""; }

std::u16string Clean(std::u16string_view caption) { return ide::WithoutAccessKeys(caption); }

// The dialog a person would act on: the last loaded form that is shown.
forms::Form* OpenDialog() {
  std::vector<forms::Form*> loaded = forms::LoadedForms();
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
    if ((*it)->Visible()) return *it;
  return nullptr;
}

// The box a person types an answer into in the dialog that is open (the
// Open Project dialog's file name box), or null.
forms::TextBox* AnswerBox() {
  forms::Form* form = OpenDialog();
  if (form == nullptr) return nullptr;
  // The first text box in tab order takes the answer, so adding another one ahead of it in a
  // dialog changes where answers are typed.
  for (forms::Control* control : form->TabOrder())
    if (auto* box = dynamic_cast<forms::TextBox*>(control)) return box;
  return nullptr;
}

win32::POINT CentreOnScreen(win32::HWND hwnd) {
  win32::RECT r{};
  win32::GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

ScriptRunner::ScriptRunner(Shell& shell, std::vector<ScriptCommand> commands)
    : shell_(shell), commands_(std::move(commands)) {}

// Steps left in the queue are played before the next command is read, so input from one command is
// finished before the next starts. Messages are pumped after each of them, which is where nested
// loops begin.
std::optional<ScriptError> ScriptRunner::Run() {
  win32::WindowState& windows = win32::Current();
  // shared_from_this needs the runner to be owned by a shared_ptr already, as RunScriptFile
  // arranges; a runner on the stack would throw here.
  windows.SetDriver(shared_from_this());
  windows.SetMenuDriver(shared_from_this());
  shell_.Refresh();
  Pump();
  while (!error_) {
    if (!steps_.empty()) {
      // The step is moved out and popped before it is called, because a step may call Fail, which
      // clears steps_ and would otherwise destroy the function while it runs. NextInput does the
      // same.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step(nullptr);
      Pump();
      continue;
    }
    if (next_ >= commands_.size()) break;
    // next_ moves on before the command runs, so a loop nested inside the command starts with the
    // following one. The reference and current_ stay valid because commands_ is not changed after
    // construction.
    const ScriptCommand& command = commands_[next_++];
    current_ = &command;
    RunCommand(command, nullptr);
    Pump();
  }
  // The script ends where a person would look: with the counts done.
  shell_.FinishBackgroundWork();
  return error_;
}

void ScriptRunner::Pump() {
  if (error_) return;
  win32::MSG msg;
  // The guard stops a window that keeps posting messages to itself from holding the script
  // forever; what is left after 100000 messages waits for the next pump.
  for (int guard = 0; guard < 100000 && win32::PeekMessageA(&msg, win32::HWND{}, 0, 0, win32::PM_REMOVE); ++guard) {
    // WM_QUIT ends only this round of messages. No error is set, so Run still carries on with the
    // commands that remain.
    if (msg.message == win32::WM_QUIT) break;
    win32::TranslateMessage(&msg);
    win32::DispatchMessageA(&msg);
    if (error_) return;
  }
  // Files are checked once the queue has been worked off, so a change on disk is noticed between
  // commands, and the refresh then shows its result.
  shell_.CheckFiles();
  shell_.Refresh();
}

void ScriptRunner::Fail(const ScriptCommand& command, std::string message) {
  // Only the first failure is kept, since later ones may merely follow from it. Dropping the
  // queued steps keeps the rest of the failed input from being played.
  if (!error_) error_ = ScriptError{command.line, std::move(message)};
  steps_.clear();
}

// Lets an open box look ahead in the script. A command with another name is left where it is, to
// be run in its normal turn; a taken one becomes current_, so a later failure names its line.
const ScriptCommand* ScriptRunner::TakeNext(std::string_view name) {
  if (error_ || next_ >= commands_.size() || commands_[next_].name != name) return nullptr;
  current_ = &commands_[next_];
  return &commands_[next_++];
}

// Both wait callbacks end here, with a tracker only when a menu is waiting. It returns after a
// single piece of input so that the waiting loop can handle the resulting messages before asking
// again. depth_ is raised meanwhile, which tells "wait" and "advance" that an outer loop does the
// pumping.
bool ScriptRunner::NextInput(const win32::MenuTracker* tracker) {
  ++depth_;
  bool given = false;
  // An answer given before the dialog opened is typed into it now.
  if (tracker == nullptr && steps_.empty() && !input_answers_.empty()) {
    if (forms::TextBox* box = AnswerBox()) {
      // A stored nullopt stands for an empty answer, so it becomes empty text here and
      // AnswerDialog presses Escape.
      AnswerDialog(*box, input_answers_.front().value_or(u""));
      input_answers_.pop_front();
    }
  }
  while (!error_ && !given) {
    if (!steps_.empty()) {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step(tracker);
      given = true;
      break;
    }
    if (next_ >= commands_.size()) break;
    const ScriptCommand& command = commands_[next_++];
    current_ = &command;
    // Commands that give no input, such as a dump, return false and the loop goes on to the next
    // one. "type" also returns false, but it has filled steps_, so the next round plays its first
    // character.
    given = RunCommand(command, tracker);
  }
  --depth_;
  // A failure overrides given, so commands may return true after calling Fail without keeping the
  // waiting loop alive.
  return given && !error_;
}

bool ScriptRunner::WaitForInput() { return NextInput(nullptr); }

bool ScriptRunner::WaitForMenuInput(const win32::MenuTracker& tracker) { return NextInput(&tracker); }

int32_t ScriptRunner::MessageBox(const win32::MessageBoxRequest& request) {
  // The box is recorded before it is answered, so dump-ide lists it even when the script lets it
  // take its default.
  shown_.push_back({request.title.empty() ? win32::Current().app_title() : request.title, request.text});
  std::vector<int32_t> buttons = BoxButtons(request.flags);
  int32_t answer = buttons.front();
  // An answer stored by an earlier "button" command comes first, then a "button" command that is
  // next in the script. With neither, the default button is pressed, so scripts need not answer
  // every box.
  if (!message_answers_.empty()) {
    answer = message_answers_.front();
    message_answers_.pop_front();
  } else if (const ScriptCommand* next = TakeNext("button")) {
    answer = next->args.size() == 1 ? ButtonId(next->args[0]) : 0;
    if (answer == 0) {
      Fail(*next, "button: no such message box button");
      // The caller still needs a button that the box has, even though the script has failed, so it
      // gets the default.
      return buttons.front();
    }
  }
  // A known button may still be missing from this box: "Cancel" for a Yes/No box has a valid id
  // that is not in the list, and this is reported instead of returned.
  if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
    if (current_) Fail(*current_, "button: the message box " + Quoted(request.text) + " has no such button");
    return buttons.front();
  }
  return answer;
}

// Answers are used in the order in which they were given, stored ones before an "answer" command
// that comes next. An empty answer and no answer at all both give nullopt.
std::optional<std::u16string> ScriptRunner::InputBox(const win32::InputBoxRequest&) {
  if (!input_answers_.empty()) {
    std::optional<std::u16string> answer = input_answers_.front();
    input_answers_.pop_front();
    return answer;
  }
  if (const ScriptCommand* next = TakeNext("answer")) {
    std::string text = next->args.empty() ? "" : next->args[0];
    if (text.empty()) return std::nullopt;
    return com::FromUtf8(text);
  }
  return std::nullopt;
}

// The result matters to NextInput: true hands control back to the waiting loop, false makes it run
// another command. Run ignores it because it pumps in either case.
bool ScriptRunner::RunCommand(const ScriptCommand& c, const win32::MenuTracker* tracker) {
  const std::string& name = c.name;
  auto need = [&](size_t min, size_t max, const char* usage) {
    if (c.args.size() < min || c.args.size() > max) {
      Fail(c, name + ": expected " + usage);
      return false;
    }
    return true;
  };
  if (name == "open") {
    if (!need(1, 1, "open PATH")) return false;
    if (!shell_.Open(std::filesystem::path(c.args[0]))) Fail(c, "open: " + com::ToUtf8(shell_.status()));
    return true;
  }
  if (name == "click" || name == "rclick" || name == "dblclick") {
    if (!need(1, 2, "a node key, \"background\", or X Y")) return false;
    Mouse(c, tracker, name == "rclick", name == "dblclick");
    return true;
  }
  if (name == "expand" || name == "collapse") {
    if (!need(1, 1, "a node key")) return false;
    comctl::TreeView* tree = shell_.tree();
    auto node = tree ? tree->Nodes()->Find(com::FromUtf8(c.args[0])) : nullptr;
    if (!node) {
      Fail(c, name + ": no node with the key \"" + c.args[0] + "\"");
      return false;
    }
    if (!node->Child()) {
      Fail(c, name + ": the node \"" + c.args[0] + "\" has no expand mark");
      return false;
    }
    // Clicking the mark switches the node between open and closed, so a node already in the wanted
    // state must not be clicked. False lets the script go straight on.
    if (node->Expanded() == (name == "expand")) return false;
    // The node is scrolled into view before its label is measured, because scrolling moves the
    // label.
    node->EnsureVisible();
    gdi::RECT label = tree->LabelRect(*node);
    int32_t level = 0;
    for (auto p = node->Parent(); p; p = p->Parent()) ++level;
    // The click goes to the middle of the node's own indent column, level with its label. A node
    // with two ancestors has level 2, so x is two and a half indents.
    win32::POINT at{level * comctl::Layout::kIndent + comctl::Layout::kIndent / 2, (label.top + label.bottom) / 2};
    comctl::TreeViewDriver(*tree).Click(at);
    return true;
  }
  if (name == "menu") {
    if (!need(1, 1, "menu CAPTION")) return false;
    Menu(c, tracker);
    return true;
  }
  if (name == "key") {
    if (!need(1, 1, "key NAME")) return false;
    Key(c);
    return true;
  }
  if (name == "type") {
    if (!need(1, 1, "type TEXT")) return false;
    for (char16_t ch : com::FromUtf8(c.args[0])) {
      steps_.push_back([ch](const win32::MenuTracker*) {
        // The focus is looked up when the character is played, not when the command is read, since
        // earlier steps may have moved it. Without a focus the active window gets the character.
        win32::HWND focus = win32::GetFocus();
        if (focus == win32::HWND{}) focus = win32::GetActiveWindow();
        win32::PostMessageA(focus, win32::WM_CHAR, static_cast<win32::WPARAM>(ch), 1);
      });
    }
    return false;
  }
  if (name == "answer") {
    if (!need(0, 1, "answer TEXT")) return false;
    std::string text = c.args.empty() ? "" : c.args[0];
    // With a text box open the answer is typed now. Otherwise it is stored for the next input box
    // or dialog, which is how a script can answer ahead.
    if (forms::TextBox* box = AnswerBox()) {
      AnswerDialog(*box, com::FromUtf8(text));
      return true;
    }
    if (text.empty()) {
      input_answers_.emplace_back(std::nullopt);
    } else {
      input_answers_.emplace_back(com::FromUtf8(text));
    }
    return false;
  }
  if (name == "button" || name == "check") {
    if (!need(1, 1, "a caption")) return false;
    DialogControl(c, name == "check");
    return !error_;
  }
  // Four arguments are pixel positions and two are node keys. This test has to come first, because
  // the branch below rejects anything but two.
  if (name == "drag" && c.args.size() == 4) {
    DragAt(c);
    return true;
  }
  if (name == "drag") {
    if (!need(2, 2, "drag KEY KEY, or X Y X Y")) return false;
    comctl::TreeView* tree = shell_.tree();
    auto from = tree ? tree->Nodes()->Find(com::FromUtf8(c.args[0])) : nullptr;
    auto to = tree ? tree->Nodes()->Find(com::FromUtf8(c.args[1])) : nullptr;
    if (!from || !to) {
      Fail(c, "drag: no node with the key \"" + (from ? c.args[1] : c.args[0]) + "\"");
      return false;
    }
    from->EnsureVisible();
    comctl::TreeViewDriver driver(*tree);
    win32::POINT a = driver.At(*from);
    to->EnsureVisible();
    win32::POINT b = driver.At(*to);
    driver.Drag(a, b);
    return true;
  }
  if (name == "drop") {
    if (!need(2, 64, "drop KEY PATH ...")) return false;
    comctl::TreeView* tree = shell_.tree();
    auto node = tree ? tree->Nodes()->Find(com::FromUtf8(c.args[0])) : nullptr;
    if (!node) {
      Fail(c, "drop: no node with the key \"" + c.args[0] + "\"");
      return false;
    }
    node->EnsureVisible();
    std::vector<std::u16string> paths;
    for (size_t i = 1; i < c.args.size(); ++i) {
      std::error_code ec;
      // An empty argument is caught before std::filesystem::absolute can turn it into a folder.
      // Relative paths count from the process's working directory, and lexically_normal then
      // shortens "/a/b/../c" to "/a/c".
      std::filesystem::path path = c.args[i].empty() ? std::filesystem::path() : std::filesystem::absolute(c.args[i], ec);
      if (path.empty() || ec) {
        Fail(c, "drop: \"" + c.args[i] + "\" is not a path");
        return false;
      }
      paths.push_back(com::FromUtf8(path.lexically_normal().string()));
    }
    comctl::TreeViewDriver driver(*tree);
    driver.DropFiles(paths, driver.At(*node));
    return true;
  }
  if (name == "wheel") {
    if (!need(3, 3, "wheel X Y NOTCHES")) return false;
    Wheel(c);
    return true;
  }
  if (name == "wait") {
    if (!need(0, 0, "no arguments")) return false;
    shell_.FinishBackgroundWork();
    // Outside any nested loop the runner pumps for itself. Inside one, it only peeks without
    // removing: waiting messages are left for that loop to handle, and with none the script goes
    // on.
    if (depth_ == 0) {
      Pump();
      return false;
    }
    win32::MSG msg;
    return win32::PeekMessageA(&msg, win32::HWND{}, 0, 0, win32::PM_NOREMOVE) != 0;
  }
  if (name == "advance") {
    if (!need(1, 1, "advance MS")) return false;
    std::optional<int32_t> ms = Number(c.args[0]);
    // Negative values are refused before the cast to uint32_t, where -1 would become 4294967295
    // milliseconds.
    if (!ms || *ms < 0) {
      Fail(c, "advance: \"" + c.args[0] + "\" is not a number of milliseconds");
      return false;
    }
    win32::Current().clock().Advance(static_cast<uint32_t>(*ms));
    if (depth_ == 0) Pump();
    return depth_ > 0;
  }
  if (name == "screenshot") {
    if (!need(1, 1, "screenshot PATH")) return false;
    // Work on the worker is finished first, so the picture does not depend on how fast it ran. The
    // dump commands do the same.
    shell_.FinishBackgroundWork();
    Screenshot(c, tracker);
    return false;
  }
  if (name == "dump-tree") {
    if (!need(1, 1, "dump-tree PATH")) return false;
    shell_.FinishBackgroundWork();
    Write(c, "dump-tree", DumpTree(shell_));
    return false;
  }
  if (name == "dump-ide") {
    if (!need(1, 1, "dump-ide PATH")) return false;
    shell_.FinishBackgroundWork();
    Write(c, "dump-ide", DumpIde(shell_, shown_));
    // Cleared after writing, so each dump lists only the message boxes shown since the one before.
    shown_.clear();
    return false;
  }
  Fail(c, "unknown command \"" + name + "\"");
  return false;
}

// Two arguments are a pixel position, queued as steps and allowed while a menu is open. A single
// argument is "background" or a node key, and these are refused while a menu is open because the
// menu would be in the way.
void ScriptRunner::Mouse(const ScriptCommand& c, const win32::MenuTracker* tracker, bool right, bool twice) {
  if (c.args.size() == 2) {
    std::optional<win32::POINT> at = ScreenPoint(c, 0);
    if (!at) return;
    const win32::POINT p = *at;
    const win32::LONG down = right ? win32::WM_RBUTTONDOWN : win32::WM_LBUTTONDOWN;
    const win32::LONG up = right ? win32::WM_RBUTTONUP : win32::WM_LBUTTONUP;
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      // The second press of a double click comes as WM_LBUTTONDBLCLK.
      const win32::LONG press = i == 1 && !right ? comctl::WM_LBUTTONDBLCLK : down;
      steps_.push_back([p, press, up](const win32::MenuTracker* t) {
        // Decided when the step is played, since the first click of a script may have opened a
        // menu by then. A menu gets a move to the point before the press.
        if (t != nullptr) {
          win32::PostMouse(win32::WM_MOUSEMOVE, p);
          win32::PostMouse(press, p);
          win32::PostMouse(up, p);
        } else {
          win32::PostMouseAt(press, p);
          win32::PostMouseAt(up, p);
        }
      });
    }
    return;
  }
  if (tracker != nullptr) {
    Fail(c, c.name + ": a menu is open; choose an item or press Escape first");
    return;
  }
  if (c.args[0] == "background") {
    // Beside the two view buttons, on the document's own background.
    win32::POINT p{70, 15};
    win32::HWND hwnd = shell_.document_window();
    if (hwnd == win32::HWND{} || !win32::IsWindowVisible(hwnd)) {
      Fail(c, c.name + ": the tool window is not open");
      return;
    }
    // The point is turned into screen coordinates before it is captured, as PostMouseAt takes a
    // position on the screen.
    win32::ClientToScreen(hwnd, &p);
    const win32::LONG down = right ? win32::WM_RBUTTONDOWN : win32::WM_LBUTTONDOWN;
    const win32::LONG up = right ? win32::WM_RBUTTONUP : win32::WM_LBUTTONUP;
    steps_.push_back([p, down, up](const win32::MenuTracker*) {
      win32::PostMouseAt(down, p);
      win32::PostMouseAt(up, p);
    });
    return;
  }
  comctl::TreeView* tree = shell_.tree();
  auto node = tree ? tree->Nodes()->Find(com::FromUtf8(c.args[0])) : nullptr;
  if (!node) {
    Fail(c, c.name + ": no node with the key \"" + c.args[0] + "\"");
    return;
  }
  node->EnsureVisible();
  comctl::TreeViewDriver driver(*tree);
  win32::POINT at = driver.At(*node);
  if (right) {
    driver.RightClick(at);
  } else if (twice) {
    driver.DoubleClick(at);
  } else {
    driver.Click(at);
  }
}

// Reads args[first] and args[first + 1] without a bounds check, so callers must have checked the
// argument count. Positions count from the client area of the shell's main window, not from the
// screen.
std::optional<win32::POINT> ScriptRunner::ScreenPoint(const ScriptCommand& c, size_t first) {
  std::optional<int32_t> x = Number(c.args[first]), y = Number(c.args[first + 1]);
  if (!x || !y) {
    Fail(c, c.name + ": expected X Y in pixels");
    return std::nullopt;
  }
  win32::POINT p{*x, *y};
  win32::ClientToScreen(shell_.hwnd(), &p);
  return p;
}

void ScriptRunner::Wheel(const ScriptCommand& c) {
  std::optional<win32::POINT> p = ScreenPoint(c, 0);
  std::optional<int32_t> notches = Number(c.args[2]);
  if (!p) return;
  // The limit keeps the distance within the signed 16-bit half of wParam: 100 notches of 120 make
  // 12000, well below 32767.
  if (!notches || *notches < -100 || *notches > 100) {
    Fail(c, "wheel: \"" + c.args[2] + "\" is not a number of notches (away from you positive)");
    return;
  }
  // To the window under the pointer, as the real window sends it.
  steps_.push_back([p = *p, n = *notches](const win32::MenuTracker*) {
    win32::HWND target = win32::WindowFromPoint(p);
    // A window that takes no input, such as one behind a modal dialog, gets no wheel message; the
    // step then passes without an error.
    if (target == win32::HWND{} || !win32::TakesInput(target)) return;
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button and move messages in DragAt,
    // which are converted to the target's client area.
    win32::PostMessageA(target, comctl::WM_MOUSEWHEEL, win32::MAKEWPARAM(0, n * comctl::WHEEL_DELTA),
                        win32::MAKELPARAM(p.x, p.y));
  });
}

void ScriptRunner::DragAt(const ScriptCommand& c) {
  std::optional<win32::POINT> from = ScreenPoint(c, 0);
  std::optional<win32::POINT> to = from ? ScreenPoint(c, 2) : std::nullopt;
  if (!from || !to) return;
  // The window pressed on keeps the mouse until the button is let go.
  steps_.push_back([a = *from, b = *to](const win32::MenuTracker*) {
    win32::HWND target = win32::WindowFromPoint(a);
    if (target == win32::HWND{} || !win32::TakesInput(target)) return;
    auto post = [target](win32::LONG msg, win32::WPARAM buttons, win32::POINT screen) {
      // Converted against the window that was pressed, even when the pointer has left it, so the
      // values may be negative or lie beyond its edge.
      win32::ScreenToClient(target, &screen);
      win32::PostMessageA(target, msg, buttons, win32::MAKELPARAM(screen.x, screen.y));
    };
    post(win32::WM_LBUTTONDOWN, comctl::MK_LBUTTON, a);
    // A move halfway lets the target see the drag under way before it arrives: from (790, 88) to
    // (790, 600) it passes (790, 344).
    post(win32::WM_MOUSEMOVE, comctl::MK_LBUTTON, {(a.x + b.x) / 2, (a.y + b.y) / 2});
    post(win32::WM_MOUSEMOVE, comctl::MK_LBUTTON, b);
    post(win32::WM_LBUTTONUP, 0, b);
  });
}

// Splits the caption at each slash, so "File/Open Project..." gives two parts. With no menu open
// the first part must be a title of the menu bar and the others become steps; with one open, every
// part is chosen from the popups.
void ScriptRunner::Menu(const ScriptCommand& c, const win32::MenuTracker* tracker) {
  std::vector<std::u16string> path;
  std::u16string caption = com::FromUtf8(c.args[0]);
  for (size_t start = 0;;) {
    size_t slash = caption.find(u'/', start);
    path.push_back(caption.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start));
    if (slash == std::u16string::npos) break;
    start = slash + 1;
  }
  // Each part is chosen in the innermost menu open when its turn comes.
  auto choose = [this, line = c](const std::u16string& part, const win32::MenuTracker* t) {
    // The tracker is empty when the step is played outside a menu loop, for instance because
    // choosing the part before it closed the menu.
    if (t == nullptr || t->open().empty()) {
      Fail(line, "menu: no menu is open to choose \"" + com::ToUtf8(part) + "\" in");
      return;
    }
    size_t level = t->open().size() - 1;
    const win32::OpenPopup& popup = t->open()[level];
    std::string seen;
    for (size_t i = 0; i < popup.entries.size(); ++i) {
      std::u16string entry = shell_.EntryCaption(*t, level, static_cast<int32_t>(i));
      if (entry == part) {
        // A disabled item is reported here, since a click on it would choose nothing and the
        // script would go on as if it had.
        const win32::Menu* menu = win32::Current().menus().Find(popup.menu);
        if (menu != nullptr && i < menu->entries.size() &&
            (menu->entries[i].flags & (win32::MF_GRAYED | win32::MF_DISABLED)) != 0) {
          Fail(line, "menu: \"" + com::ToUtf8(part) + "\" is disabled");
          return;
        }
        const win32::RECT& r = popup.entries[i];
        win32::POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // Choosing an item that has a submenu opens another popup, and the step for the next part
        // then searches that one, as it looks at the last open popup.
        win32::PostMouse(win32::WM_MOUSEMOVE, p);
        win32::PostMouse(win32::WM_LBUTTONDOWN, p);
        win32::PostMouse(win32::WM_LBUTTONUP, p);
        return;
      }
      // Separators and entries without text are left out of the list of choices given in the
      // error.
      if (!entry.empty() && entry != u"-") seen += (seen.empty() ? "" : ", ") + com::ToUtf8(entry);
    }
    Fail(line, "menu: no item \"" + com::ToUtf8(part) + "\" in the open menu (" + seen + ")");
  };
  size_t first = 0;
  std::optional<size_t> title;
  if (tracker == nullptr) {
    const auto& titles = shell_.titles();
    for (size_t i = 0; i < titles.size() && !title; ++i)
      if (titles[i].caption == path[0]) title = i;
    if (!title) {
      Fail(c, "menu: no menu is open, and the menu bar has no \"" + com::ToUtf8(path[0]) + "\"");
      return;
    }
    first = 1;
    if (path.size() == 1) {
      Fail(c, "menu: choose an item of the menu bar's \"" + com::ToUtf8(path[0]) + "\" menu (" +
                  com::ToUtf8(path[0]) + "/ITEM)");
      return;
    }
  }
  for (size_t i = first; i < path.size(); ++i)
    steps_.push_back([choose, part = path[i]](const win32::MenuTracker* t) { choose(part, t); });
  // Opened last, because the menu's loop takes its input from steps_ through WaitForMenuInput and
  // the choices must already be queued.
  if (title) shell_.OpenMenu(*title);
}

void ScriptRunner::Key(const ScriptCommand& c) {
  std::vector<int32_t> modifiers;
  std::string_view rest = c.args[0];
  int32_t vk = 0;
  while (true) {
    size_t plus = rest.find('+');
    // The last part is the key: "Ctrl+Shift+F2" yields two modifiers and F2. A plus at the very
    // end is not a separator, so "Ctrl+" is looked up whole and reported as an unknown key.
    if (plus == std::string_view::npos || plus + 1 == rest.size()) {
      vk = KeyCode(rest);
      break;
    }
    std::string modifier = Lower(rest.substr(0, plus));
    if (modifier == "ctrl" || modifier == "control") modifiers.push_back(win32::VK_CONTROL);
    else if (modifier == "shift") modifiers.push_back(win32::VK_SHIFT);
    else if (modifier == "alt") modifiers.push_back(win32::VK_MENU);
    else {
      Fail(c, "key: unknown modifier \"" + std::string(rest.substr(0, plus)) + "\"");
      return;
    }
    rest = rest.substr(plus + 1);
  }
  if (vk == 0) {
    Fail(c, "key: unknown key \"" + std::string(rest) + "\"");
    return;
  }
  // Key presses need a window to go to, so the tree gets the focus when nothing has it.
  if (win32::GetFocus() == win32::HWND{}) {
    if (comctl::TreeView* tree = shell_.tree()) win32::SetFocus(tree->ClientWindow());
  }
  PushKey(vk, modifiers);
}

// Modifiers go down in order and come up in reverse around the key, so two modifiers and a key
// make six steps. If the key opens a dialog, its loop plays the releases that remain, and no
// modifier stays held for later keys.
void ScriptRunner::PushKey(int32_t vk, const std::vector<int32_t>& modifiers) {
  for (int32_t m : modifiers) steps_.push_back([m](const win32::MenuTracker*) { win32::KeyDown(m); });
  steps_.push_back([vk](const win32::MenuTracker*) { win32::KeyDown(vk); });
  steps_.push_back([vk](const win32::MenuTracker*) { win32::KeyUp(vk); });
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    steps_.push_back([m = *it](const win32::MenuTracker*) { win32::KeyUp(m); });
}

void ScriptRunner::AnswerDialog(forms::TextBox& box, const std::u16string& text) {
  if (text.empty()) {
    PushKey(win32::VK_ESCAPE, {});
    return;
  }
  // Into the box, all of what it holds selected, typed over, then Enter.
  const win32::HWND hwnd = box.hWnd();
  steps_.push_back([hwnd](const win32::MenuTracker*) {
    if (win32::IsWindow(hwnd)) win32::SetFocus(hwnd);
  });
  PushKey(win32::VK_HOME, {});
  PushKey(win32::VK_END, {win32::VK_SHIFT});
  for (char16_t ch : text)
    steps_.push_back([hwnd, ch](const win32::MenuTracker*) {
      if (win32::IsWindow(hwnd)) win32::PostMessageA(hwnd, win32::WM_CHAR, static_cast<win32::WPARAM>(ch), 1);
    });
  PushKey(win32::VK_RETURN, {});
}

void ScriptRunner::DialogControl(const ScriptCommand& c, bool check) {
  std::u16string caption = com::FromUtf8(c.args[0]);
  forms::Form* form = OpenDialog();
  if (form == nullptr) {
    if (check) {
      Fail(c, "check: no dialog is open");
      return;
    }
    int32_t id = ButtonId(c.args[0]);
    if (id == 0) {
      Fail(c, "button: no dialog is open, and \"" + c.args[0] + "\" is not a message box button");
      return;
    }
    // With no dialog open, the button is kept for the next message box, which checks that it
    // really has such a button.
    message_answers_.push_back(id);
    return;
  }
  std::string seen;
  for (forms::Control* control : form->Controls()) {
    std::u16string text;
    if (!check) {
      if (auto* b = dynamic_cast<forms::CommandButton*>(control)) text = b->Caption();
    } else if (auto* box = dynamic_cast<forms::CheckBox*>(control)) {
      text = box->Caption();
    }
    if (text.empty()) continue;
    // The caption must match exactly, including case, once its access key marks are removed. A
    // control that has no window yet cannot be clicked, so it is passed over and only listed in
    // the error.
    if (Clean(text) == caption && control->hWnd() != win32::HWND{}) {
      win32::POINT p = CentreOnScreen(control->hWnd());
      steps_.push_back([p](const win32::MenuTracker*) { win32::ClickAt(p); });
      return;
    }
    seen += (seen.empty() ? "" : ", ") + com::ToUtf8(Clean(text));
  }
  Fail(c, c.name + ": the dialog " + Quoted(form->Caption()) + " has no " + (check ? "check box" : "button") + " \"" +
              c.args[0] + "\" (" + seen + ")");
}

void ScriptRunner::Write(const ScriptCommand& c, const std::string& what, const std::string& text) {
  std::filesystem::path path(c.args[0]);
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    // The text goes to a file beside the target and is renamed over it afterwards, so a reader
    // does not find a half-written dump. The inner block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here brings out errors, such as a full disk, that buffered output would otherwise
    // not show until the stream closes.
    if (!out.flush()) {
      Fail(c, what + ": cannot write " + path.string());
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Fail(c, what + ": cannot write " + path.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
  }
}

bool ScriptRunner::Screenshot(const ScriptCommand& c, const win32::MenuTracker* tracker) {
  std::shared_ptr<gdi::Surface> picture = shell_.Picture(tracker);
  gdi::PngResult result = gdi::WritePng(*picture, c.args[0]);
  if (!result.ok) Fail(c, "screenshot: " + result.error);
  return result.ok;
}

std::optional<ScriptError> RunScriptFile(Shell& shell, const std::filesystem::path& script) {
  std::ifstream in(script, std::ios::binary);
  if (!in) return ScriptError{0, "cannot read the script"};
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptError> errors;
  std::vector<ScriptCommand> commands = ParseScript(text.str(), &errors);
  // Parsing covers the whole script first, so a mistake on its last line stops it before any
  // command has run. Only the first error is returned.
  if (!errors.empty()) return errors.front();
  auto runner = std::make_shared<ScriptRunner>(shell, std::move(commands));
  return runner->Run();
}

}  // namespace desktop
