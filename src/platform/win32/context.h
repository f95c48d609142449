// The window module's state in a session: what the system keeps for one
// process and its user-interface thread (windows, procedures, the message
// queue, keyboard state and hooks, timers) and the driver that stands for
// the person. The clock and the screen are the session's. The Win32-named
// free functions act on the current session's (Current()).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/session/session.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/menu_driver.h"
#include "platform/win32/menu_table.h"
#include "platform/win32/menu_tracking.h"
#include "platform/win32/message_data.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/procedures.h"
#include "platform/win32/screen.h"
#include "platform/win32/timers.h"
#include "platform/win32/types.h"
#include "platform/win32/user_driver.h"
#include "platform/win32/window_table.h"

namespace win32 {

class WindowState {
 public:
  // Makes the session's graphics state first, so it outlives the windows.
  explicit WindowState(session::Session& session);
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;

  DWORD process_id() const { return process_id_; }
  DWORD thread_id() const { return thread_id_; }

  // Handle values for every kind come from one counter, so a handle of one
  // kind never names an object of another, and a stale one names nothing.
  int32_t NewHandleValue();

  WindowTable& windows() { return windows_; }
  ProcedureTable& procedures() { return procedures_; }
  MessageQueue& queue() { return queue_; }
  // The key state as the thread's messages have reached it (GetKeyState,
  // TranslateMessage), and as input has arrived (GetAsyncKeyState).
  KeyboardState& keyboard() { return keyboard_; }
  KeyboardState& async_keyboard() { return async_keyboard_; }
  HookChains& hooks() { return hooks_; }
  session::Clock& clock() { return clock_; }
  std::vector<Timer>& timers() { return timers_; }
  WPARAM NewTimerId() { return next_timer_id_++; }
  session::Screen& screen() { return screen_; }
  StructTable& structs() { return structs_; }

  // The native menus and the loop tracking one. The loop pumps this
  // context's queue and asks the menu driver for input when it is empty;
  // what it shows is painted through the menu painter (by default into
  // surfaces of the session's graphics state).
  MenuTable& menus() { return menus_; }
  MenuDriver& menu_driver() { return *menu_driver_; }
  void SetMenuDriver(std::shared_ptr<MenuDriver> driver);
  ScriptedMenuDriver& scripted_menu_driver() { return *scripted_menus_; }
  const std::shared_ptr<MenuPainter>& menu_painter() const { return menu_painter_; }
  void SetMenuPainter(std::shared_ptr<MenuPainter> painter) { menu_painter_ = std::move(painter); }

  UserDriver& driver() { return *driver_; }
  void SetDriver(std::shared_ptr<UserDriver> driver);
  // The driver a fresh session starts with; tests script it.
  ScriptedDriver& scripted_driver() { return *scripted_; }

  // The title message boxes get when none is given (VB's App.Title).
  const std::u16string& app_title() const { return app_title_; }
  void set_app_title(std::u16string title) { app_title_ = std::move(title); }

  // Counts what changes the screen: device contexts handed out for drawing
  // on windows, menus painted, top-level windows hidden, moved or destroyed.
  // A front end shows the screen again only when it moved.
  uint64_t drawn() const { return drawn_; }
  void NoteDrawn() { ++drawn_; }

  HWND focus{};
  HWND active{};
  HWND reactivate{};  // the window active when the application went to the background
  DWORD last_error = 0;

 private:
  DWORD process_id_ = 0x0F30;
  DWORD thread_id_ = 0x0F34;
  int32_t next_handle_ = 0x00010010;
  WindowTable windows_;
  ProcedureTable procedures_;
  MessageQueue queue_;
  KeyboardState keyboard_;
  KeyboardState async_keyboard_;
  HookChains hooks_;
  session::Clock& clock_;
  std::vector<Timer> timers_;
  WPARAM next_timer_id_ = 0x7F01;
  session::Screen& screen_;
  StructTable structs_;
  std::shared_ptr<ScriptedDriver> scripted_;
  std::shared_ptr<UserDriver> driver_;
  MenuTable menus_;
  std::shared_ptr<ScriptedMenuDriver> scripted_menus_;
  std::shared_ptr<MenuDriver> menu_driver_;
  std::shared_ptr<MenuPainter> menu_painter_;
  std::u16string app_title_;
  uint64_t drawn_ = 0;
};

// The current session's window state. Calling a Win32 function with no
// session current is a programming error and throws std::logic_error.
WindowState& Current();

// The live window a handle names in the current session, or null with the
// last error set to ERROR_INVALID_WINDOW_HANDLE.
Window* LiveWindow(HWND h);

// Pins a structure for a message's lParam for the scope's life.
template <class T>
class PinnedStruct {
 public:
  explicit PinnedStruct(T& data) : token_(Current().structs().Pin(data)) {}
  ~PinnedStruct() { Current().structs().Unpin(token_); }
  PinnedStruct(const PinnedStruct&) = delete;
  PinnedStruct& operator=(const PinnedStruct&) = delete;
  LPARAM lParam() const { return token_; }

 private:
  LPARAM token_;
};

// The structure an lParam names, or null when it names none of that type.
template <class T>
T* StructFromLParam(LPARAM lParam) {
  return Current().structs().Find<T>(lParam);
}

}  // namespace win32
