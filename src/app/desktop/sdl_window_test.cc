// The real window's driver (SDL2, on its display-less video driver): what
// the window system hears when the person switches to another program and
// back.
#include "app/desktop/sdl_window.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/shell.h"
#include "platform/comctl/treeview.h"
#include "platform/ide/test_util.h"
#include "platform/win32/constants.h"
#include "platform/win32/packing.h"
#include "platform/win32/window_api.h"

namespace desktop {
namespace {

using ::testing::ElementsAre;

struct Heard {
  win32::HWND hwnd;
  win32::LONG msg;
  win32::WPARAM wParam;
  friend bool operator==(const Heard&, const Heard&) = default;
};

void PrintTo(const Heard& h, std::ostream* os) {
  *os << "{" << win32::HandleValue(h.hwnd) << ", 0x" << std::hex << h.msg << std::dec << ", " << h.wParam << "}";
}

// Runs the window until it has had the events pushed, then closes it.
std::string RunWith(Shell& shell, std::initializer_list<uint8_t> window_events) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return SDL_GetError();
  for (uint8_t event : window_events) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  std::string error;
  if (!RunWindow(shell, WindowOptions{}, &error)) return error.empty() ? "no window" : error;
  return {};
}

// The person leaves for another program and comes back: the active window
// (the docked tool window's document, or the main window) is deactivated,
// the focus window loses the focus, and both come back in that order.
TEST(SdlWindow, FocusLostAndGainedBecomeActivationAndFocusMessages) {
  struct DummyVideo {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    ~DummyVideo() { old ? setenv("SDL_VIDEODRIVER", saved.c_str(), 1) : unsetenv("SDL_VIDEODRIVER"); }
  } dummy_video;
  ide::testing::TempDir dir;
  ShellOptions options;
  options.builtin_font = true;
  options.registry_file = (dir.path() / "registry.reg").string();
  Shell shell(options);
  ASSERT_NE(shell.tree(), nullptr);
  const win32::HWND main = shell.hwnd(), document = shell.document_window(), tree = shell.tree()->ClientWindow();

  // The windows subclassed to hear activation and focus.
  std::vector<Heard> heard;
  for (win32::HWND hwnd : {main, document, tree}) {
    auto previous = std::make_shared<win32::LONG>(0);
    *previous = win32::SetWindowLongA(
        hwnd, win32::GWL_WNDPROC,
        win32::AddressOf([&heard, previous](win32::HWND h, win32::LONG msg, win32::WPARAM w, win32::LPARAM l) {
          if (msg == win32::WM_ACTIVATE || msg == win32::WM_SETFOCUS || msg == win32::WM_KILLFOCUS)
            heard.push_back({h, msg, w});
          return win32::CallWindowProcA(*previous, h, msg, w, l);
        }));
  }
  const win32::WPARAM inactive = win32::MAKEWPARAM(win32::WA_INACTIVE, 0);
  const win32::WPARAM active = win32::MAKEWPARAM(win32::WA_ACTIVE, 0);
  struct Case {
    win32::HWND focus, top;
  } cases[] = {{tree, document}, {main, main}};
  for (const Case& c : cases) {
    SCOPED_TRACE(win32::HandleValue(c.focus));
    win32::SetFocus(c.focus);
    heard.clear();
    std::string error = RunWith(shell, {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED});
    ASSERT_EQ(error, "");
    EXPECT_THAT(heard, ElementsAre(Heard{c.top, win32::WM_ACTIVATE, inactive}, Heard{c.focus, win32::WM_KILLFOCUS, 0},
                                   Heard{c.top, win32::WM_ACTIVATE, active}, Heard{c.focus, win32::WM_SETFOCUS, 0}));
    EXPECT_EQ(win32::GetFocus(), c.focus);
  }
}

}  // namespace
}  // namespace desktop
