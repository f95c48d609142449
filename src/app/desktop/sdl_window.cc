/*
 * Bridges SDL2 and the emulated window system: SDL events become posted window messages, and the
 * picture the shell composes is copied to an SDL texture. RunWindow makes one SdlDriver, opens it,
 * installs it as both the input driver and the menu driver, and stays in Run until the end. Each
 * turn of Run dispatches the queued messages, presents the picture if it changed and then waits
 * for input; nested modal loops enter through the WaitFor methods and share the same Present and
 * Wait. The window system's per-session state comes from win32::Current(), and quit_ ends the
 * outer loop and the input box loop alike. Other threads only push SDL events to wake the loop, so
 * window and shell work stays on the thread in Run.
 */
#include "app/desktop/sdl_window.h"

#include <SDL2/SDL.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/desktop/shell.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/driver.h"
#include "platform/comctl/treeview.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/line_edit.h"
#include "platform/win32/menu_driver.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"

namespace desktop {
namespace {

// Gives the Windows key code, or 0 for a key without one here. Letter and digit codes are the
// ASCII capitals and digits, so SDLK_c gives 'A' + 2 = 'C'. Left and right modifiers fall
// together, and keypad digits give 0, so their characters arrive through SDL_TEXTINPUT instead.
int32_t VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return win32::VK_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return win32::VK_RETURN;
    case SDLK_ESCAPE: return win32::VK_ESCAPE;
    case SDLK_TAB: return win32::VK_TAB;
    case SDLK_BACKSPACE: return win32::VK_BACK;
    case SDLK_DELETE: return win32::VK_DELETE;
    case SDLK_INSERT: return win32::VK_INSERT;
    case SDLK_HOME: return win32::VK_HOME;
    case SDLK_END: return win32::VK_END;
    case SDLK_PAGEUP: return win32::VK_PRIOR;
    case SDLK_PAGEDOWN: return win32::VK_NEXT;
    case SDLK_UP: return win32::VK_UP;
    case SDLK_DOWN: return win32::VK_DOWN;
    case SDLK_LEFT: return win32::VK_LEFT;
    case SDLK_RIGHT: return win32::VK_RIGHT;
    case SDLK_SPACE: return win32::VK_SPACE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return win32::VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return win32::VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return win32::VK_MENU;
    default: return 0;
  }
}

// An input box drawn over the picture while the person types into it.
struct InputBoxState {
  win32::InputBoxRequest request;
  win32::LineEdit edit;
};

// One object plays both driver roles because menu waits and ordinary waits share the dirty flag,
// the clock and the event queue. Open must succeed before Run; the shell is held by reference and
// must outlive the driver.
class SdlDriver : public win32::UserDriver, public win32::MenuDriver {
 public:
  SdlDriver(Shell& shell, int32_t scale) : shell_(shell), scale_(scale) {}
  ~SdlDriver() override {
    // The wake goes first so the shell keeps no callback into SDL. The thread uses members of this
    // object, so it is joined before they die; its poll ends within 200 ms, which bounds the wait.
    // SDL objects then go in reverse order of creation.
    shell_.SetBackgroundWake({});
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  // Makes window, renderer and texture in that order, each needing the one before. On failure the
  // pieces already made stay in their members for the destructor.
  bool Open(std::string* error) {
    // The right and bottom edges of the status area serve as the size of the whole picture, in
    // unscaled pixels.
    const win32::RECT& status = shell_.layout().status;
    width_ = status.right;
    height_ = status.bottom;
    window_ = SDL_CreateWindow("Fernwick", 0, 0, width_ * scale_, height_ * scale_,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
      *error = SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      *error = SDL_GetError();
      return false;
    }
    // SDL reads this hint when a texture is created, so it must come before MakeTexture. "0" is
    // nearest-pixel sampling, which keeps enlarged pixels as sharp blocks.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    return MakeTexture(error);
  }

  void Run() {
    WatchFiles();
    // A count of block errors done on its worker wakes the loop.
    count_event_ = SDL_RegisterEvents(1);
    // SDL_RegisterEvents returns (Uint32)-1 when no event numbers are left; the loop then runs
    // without this wake.
    if (count_event_ != static_cast<uint32_t>(-1)) {
      // The event number is captured by value, so the callback touches no member of the driver
      // whichever thread calls it. SDL_PushEvent may be called from any thread.
      shell_.SetBackgroundWake([event = count_event_] {
        SDL_Event e{};
        e.type = event;
        SDL_PushEvent(&e);
      });
    }
    shell_.CheckFiles();  // a count done before the wake was set
    dirty_ = true;
    // Wait only posts messages; they are dispatched by Pump on the next turn, and Present then
    // shows their effect before the loop sleeps again.
    while (!quit_ && !shell_.quit_requested()) {
      Pump();
      Present(nullptr);
      Wait(nullptr);
    }
  }

  // win32::UserDriver
  int32_t MessageBox(const win32::MessageBoxRequest& request) override {
    static const struct {
      int32_t id;
      const char* text;
    } kNames[] = {{1, "OK"}, {2, "Cancel"}, {3, "Abort"}, {4, "Retry"}, {5, "Ignore"}, {6, "Yes"}, {7, "No"}};
    std::vector<int32_t> ids;
    // The low four bits choose the button set and the next four the icon. Flags 0x33 give 3, so
    // Yes, No, Cancel, and 0x30 = 48, the warning icon.
    switch (request.flags & 0x0F) {
      case 1: ids = {1, 2}; break;
      case 2: ids = {3, 4, 5}; break;
      case 3: ids = {6, 7, 2}; break;
      case 4: ids = {6, 7}; break;
      case 5: ids = {4, 2}; break;
      default: ids = {1}; break;
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int32_t id : ids)
      for (const auto& n : kNames)
        if (n.id == id) buttons.push_back({0, id, n.text});
    buttons.front().flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // The SDL structure below holds bare pointers, so both strings must be named variables that
    // live until the box closes. An empty title falls back to the application's.
    std::string title = com::ToUtf8(request.title.empty() ? win32::Current().app_title() : request.title);
    std::string text = com::ToUtf8(request.text);
    const int icon = request.flags & 0xF0;
    SDL_MessageBoxData data{icon == 16 ? SDL_MESSAGEBOX_ERROR : icon == 48 ? SDL_MESSAGEBOX_WARNING
                                                                            : SDL_MESSAGEBOX_INFORMATION,
                            window_, title.c_str(), text.c_str(), static_cast<int>(buttons.size()), buttons.data(),
                            nullptr};
    int chosen = ids.front();
    // A failed call, or a box closed without a button (SDL reports -1), counts as the last button
    // of the set: Cancel where there is one last, No for Yes/No, and OK when it stands alone.
    if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0) chosen = ids.back();
    dirty_ = true;
    return chosen;
  }

  // Runs its own loop until HandleInputBox sets input_done_ or the window closes. While input_ is
  // set, Handle sends keys and mouse events there, so the windows underneath receive none. An
  // empty optional means cancelled or closed; an empty string is a real answer.
  std::optional<std::u16string> InputBox(const win32::InputBoxRequest& request) override {
    input_ = InputBoxState{request, {}};
    input_->edit.SetText(request.default_text);
    input_->edit.SelectAll();  // typing replaces the proposed answer
    input_done_.reset();
    // Text input may already have been on; it is switched off afterwards only if this call
    // switched it on.
    const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
    SDL_StartTextInput();
    while (!input_done_ && !quit_) {
      dirty_ = true;
      Present(nullptr);
      Wait(nullptr);
    }
    if (!typing) SDL_StopTextInput();
    // input_done_ is still unset if the loop ended through quit_ alone, and that too reads as
    // cancelled.
    std::optional<std::u16string> answer = input_done_.value_or(std::nullopt);
    input_.reset();
    dirty_ = true;
    return answer;
  }
  void Beep(uint32_t) override {}
  void KeysSent(std::u16string_view) override {}
  // The desktop's clipboard.
  std::optional<std::u16string> ClipboardText() override {
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::u16string decoded = com::FromUtf8(text);
    // SDL allocated the text, so it goes back through SDL_free, after the decoded copy is made.
    SDL_free(text);
    return decoded;
  }
  void SetClipboardText(std::u16string text) override { SDL_SetClipboardText(com::ToUtf8(text).c_str()); }
  // Called by nested loops that dispatch messages themselves, so nothing is pumped here. False
  // tells them the window is closing and they should unwind.
  bool WaitForInput() override {
    Present(nullptr);
    return Wait(nullptr);
  }
  bool WaitForMenuInput(const win32::MenuTracker& tracker) override {
    Present(&tracker);
    return Wait(&tracker);
  }

 private:
  // A changed file wakes the loop: a thread waits on the watch and posts
  // an event, and waits again only once the loop has taken the changes.
  void WatchFiles() {
    const int fd = shell_.watch_fd();
    file_event_ = SDL_RegisterEvents(1);
    if (fd < 0 || file_event_ == static_cast<uint32_t>(-1)) return;
    watcher_ = std::thread([this, fd] {
      while (!stop_) {
        // The descriptor stays readable until the loop has read the changes, so without this pause
        // poll would return at once each time and flood the event queue.
        if (pending_) {
          SDL_Delay(50);
          continue;
        }
        pollfd p{fd, POLLIN, 0};
        // The 200 ms limit lets the thread notice stop_ even when no file ever changes.
        if (::poll(&p, 1, 200) > 0 && (p.revents & POLLIN) != 0) {
          pending_ = true;
          SDL_Event e{};
          e.type = file_event_;
          SDL_PushEvent(&e);
        }
      }
    });
  }

  // Replaces the texture with one of the current width_ and height_. ARGB8888 is four bytes a
  // pixel, which is the row pitch Present passes. A null error pointer is allowed and drops the
  // message.
  bool MakeTexture(std::string* error) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_ && error) *error = SDL_GetError();
    return texture_ != nullptr;
  }

  void Pump() {
    win32::MSG msg;
    // Stops after 100000 messages in one pass, so a handler that keeps posting to itself cannot
    // hold off painting and input for ever.
    for (int guard = 0; guard < 100000 && win32::PeekMessageA(&msg, win32::HWND{}, 0, 0, win32::PM_REMOVE); ++guard) {
      win32::TranslateMessage(&msg);
      win32::DispatchMessageA(&msg);
    }
    shell_.Refresh();
  }

  // What the screen shows changes when a window or menu is drawn (a modal
  // loop paints its windows itself) or a menu opens or closes.
  static std::pair<uint64_t, size_t> ScreenMark() {
    win32::WindowState& state = win32::Current();
    const win32::MenuTracker* tracker = state.menus().tracker;
    return {state.drawn(), tracker != nullptr ? tracker->open().size() : 0};
  }

  void Present(const win32::MenuTracker* tracker) {
    // Painting comes first because it can change the mark compared on the next line; the other way
    // round, fresh drawing would wait for a later turn.
    win32::PaintPendingWindows();
    if (ScreenMark() != shown_) dirty_ = true;
    if (!dirty_) return;
    dirty_ = false;
    std::shared_ptr<gdi::Surface> picture = shell_.Picture(tracker);
    // Read after composing, so any drawing done by Picture itself counts as already shown and does
    // not cause another round.
    shown_ = ScreenMark();
    if (input_) DrawInputBox(*picture);
    // SDL_UpdateTexture reads height_ rows of width_ * 4 bytes from the first row, so a picture of
    // another size must not reach it.
    if (picture->width() != width_ || picture->height() != height_) return;
    SDL_UpdateTexture(texture_, nullptr, picture->Row(0), width_ * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  // Draws the box straight onto the composed picture, centred across and a third of the way down:
  // in 800 by 600 it starts at x = (800 - 360) / 2 = 220 and y = (600 - 110) / 3 = 163.
  void DrawInputBox(gdi::Surface& picture) {
    // The caller owns the picture, so this pointer has a deleter that does nothing. The DC built
    // on it is deleted before returning and must not outlive the call.
    auto shared = std::shared_ptr<gdi::Surface>(&picture, [](gdi::Surface*) {});
    const int32_t w = 360, h = 110, x = (width_ - w) / 2, y = (height_ - h) / 3;
    gdi::HDC dc = gdi::CreateSurfaceDC(shared, {0, 0}, {0, 0, width_, height_});
    gdi::RECT box{x, y, x + w, y + h};
    gdi::FillRect(dc, &box, gdi::GetSysColorBrush(gdi::COLOR_3DFACE));
    gdi::DrawEdge(dc, &box, gdi::EDGE_RAISED, gdi::BF_RECT);
    gdi::RECT bar{x + 3, y + 3, x + w - 3, y + 21};
    gdi::FillRect(dc, &bar, gdi::GetSysColorBrush(gdi::COLOR_ACTIVECAPTION));
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    // Takes the rectangle by value because DrawTextA wants a pointer it may write through. The
    // length passed is that of the converted ANSI bytes, which can differ from the UTF-16 length.
    auto text = [&](const std::u16string& s, gdi::RECT r, int colour) {
      std::string ansi = com::ToAnsi(s);
      gdi::SetTextColor(dc, gdi::GetSysColor(colour));
      gdi::DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &r, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
    };
    text(input_->request.title, {bar.left + 4, bar.top, bar.right, bar.bottom}, gdi::COLOR_CAPTIONTEXT);
    text(input_->request.prompt, {x + 10, y + 28, x + w - 10, y + 48}, gdi::COLOR_WINDOWTEXT);
    gdi::RECT field{x + 10, y + 56, x + w - 10, y + 78};
    gdi::FillRect(dc, &field, gdi::GetSysColorBrush(gdi::COLOR_WINDOW));
    gdi::DrawEdge(dc, &field, gdi::EDGE_SUNKEN, gdi::BF_RECT);
    DrawInputField(dc, field, text);
    text(u"Enter: OK    Esc: Cancel", {x + 10, y + 84, x + w - 10, y + 104}, gdi::COLOR_GRAYTEXT);
    gdi::DeleteDC(dc);
  }

  // The answer being typed, its selection and its caret; the text scrolls
  // so that the caret stays inside the field.
  template <class DrawText>
  void DrawInputField(gdi::HDC dc, const gdi::RECT& field, const DrawText& text) {
    const win32::LineEdit& edit = input_->edit;
    const std::u16string& all = edit.Text();
    // Measures the converted text between two UTF-16 positions; requires from <= to, since the
    // difference becomes an unsigned length.
    auto width = [&](int32_t from, int32_t to) {
      const std::string ansi = com::ToAnsi(std::u16string_view(all).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
      gdi::SIZE size{};
      gdi::GetTextExtentPoint32A(dc, ansi.c_str(), static_cast<int>(ansi.size()), &size);
      return size.cx;
    };
    const int32_t left = field.left + 4, room = field.right - 4 - left;
    // Drops characters from the left until the text up to the caret fits. The field leaves room =
    // 332 pixels, so with 8-pixel characters and the caret at 50, first stops at 9: 41 * 8 = 328
    // fits, 42 * 8 = 336 does not.
    int32_t first = 0;
    while (first < edit.Caret() && width(first, edit.Caret()) > room) ++first;
    // A surrogate pair must not be cut in half, so the start moves past its second unit.
    if (win32::LineEdit::InsidePair(all, first)) ++first;
    // Clamped to the first visible character; a selection scrolled wholly out to the left gives
    // end <= start and is not drawn.
    const int32_t start = std::max(edit.SelStart(), first), end = edit.SelStart() + edit.SelLength();
    text(all.substr(static_cast<size_t>(first)), {left, field.top, field.right - 2, field.bottom}, gdi::COLOR_WINDOWTEXT);
    if (end > start) {
      const gdi::RECT marked{left + width(first, start), field.top + 4, std::min<int32_t>(left + width(first, end), field.right - 2), field.bottom - 4};
      gdi::FillRect(dc, &marked, gdi::GetSysColorBrush(gdi::COLOR_HIGHLIGHT));
      // The selected part is drawn a second time over the highlight, in its own colour. The caret
      // comes last so that the highlight cannot cover it.
      text(all.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), {marked.left, field.top, marked.right, field.bottom},
           gdi::COLOR_HIGHLIGHTTEXT);
    }
    const gdi::RECT caret{left + width(first, edit.Caret()), field.top + 4, left + width(first, edit.Caret()) + 1, field.bottom - 4};
    gdi::FillRect(dc, &caret, gdi::GetSysColorBrush(gdi::COLOR_WINDOWTEXT));
  }

  // Waits for the person's next event (timers keep it from sleeping for
  // ever) and gives it to the window system; false once the window closes.
  bool Wait(const win32::MenuTracker* tracker) {
    SDL_Event event;
    // With timers the wait ends after 15 ms at most, so the caller gets to run again and the clock
    // moves on; without any it may sleep until an event comes.
    const bool timers = !win32::Current().timers().empty();
    int got = timers ? SDL_WaitEventTimeout(&event, 15) : SDL_WaitEvent(&event);
    // The clock is brought up to date before the events are handled, so messages posted for them
    // see the current time.
    AdvanceClock();
    if (got == 0) return !quit_;
    Handle(event, tracker);
    while (!quit_ && SDL_PollEvent(&event)) Handle(event, tracker);
    return !quit_;
  }

  // Adds the real time since the last call to the window system's clock: from 1000 to 1015 ticks
  // adds 15. The first call only records a reading, as last_ticks_ is 0, and a reading no later
  // than the last one adds nothing.
  void AdvanceClock() {
    uint32_t now = SDL_GetTicks();
    if (last_ticks_ != 0 && now > last_ticks_) win32::Current().clock().Advance(now - last_ticks_);
    last_ticks_ = now;
  }

  // Turns window pixels into picture pixels. At scale 2, x = 640 and x = 641 both give 320, as one
  // picture pixel covers both.
  win32::POINT At(int32_t x, int32_t y) const { return {x / scale_, y / scale_}; }

  // Drops the message when there is no target or the target does not take input. Mouse messages
  // carry client coordinates, so the screen point is converted for that window first.
  void PostTo(win32::HWND target, win32::LONG msg, win32::WPARAM wParam, win32::POINT screen) {
    if (target == win32::HWND{} || !win32::TakesInput(target)) return;
    win32::POINT client = screen;
    win32::ScreenToClient(target, &client);
    win32::PostMessageA(target, msg, wParam, win32::MAKELPARAM(client.x, client.y));
  }

  // Asks SDL for the buttons held now, not those of a particular event; the middle button is left
  // out.
  win32::WPARAM Buttons() const {
    uint32_t state = SDL_GetMouseState(nullptr, nullptr);
    win32::WPARAM w = 0;
    if (state & SDL_BUTTON(SDL_BUTTON_LEFT)) w |= comctl::MK_LBUTTON;
    if (state & SDL_BUTTON(SDL_BUTTON_RIGHT)) w |= comctl::MK_RBUTTON;
    return w;
  }

  void Handle(const SDL_Event& e, const win32::MenuTracker* tracker) {
    // The two wake events are looked at before the input box, so file changes and finished counts
    // are taken even while it is open. The test against 0 covers a number not yet registered.
    if (e.type == count_event_ && count_event_ != 0) {
      shell_.CheckFiles();
      dirty_ = true;
      return;
    }
    if (e.type == file_event_ && file_event_ != 0) {
      shell_.CheckFiles();
      // Cleared only after CheckFiles has taken the changes; cleared earlier, the thread could see
      // the same readable descriptor and post again.
      pending_ = false;
      dirty_ = true;
      return;
    }
    if (input_) {
      HandleInputBox(e);
      return;
    }
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        // The keyboard coming and going: activation and focus messages.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          win32::SetApplicationActive(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // SDL reports window pixels, so these are divided by the scale and held to at least 200
          // by 150. At scale 2, a width of 1000 gives 500, and 300 gives 150, raised to 200. The
          // shell and the texture must both follow, or Present would refuse the picture.
          width_ = std::max(200, e.window.data1 / scale_);
          height_ = std::max(150, e.window.data2 / scale_);
          shell_.Resize(width_, height_);
          MakeTexture(nullptr);
        }
        // Set for every window event, since being uncovered or restored also needs the picture
        // shown again.
        dirty_ = true;
        break;
      case SDL_MOUSEMOTION: {
        win32::POINT p = At(e.motion.x, e.motion.y);
        // While a menu is tracked the mouse goes through PostMouse in screen coordinates, past the
        // capture and the window under the pointer.
        if (tracker) {
          win32::PostMouse(win32::WM_MOUSEMOVE, p);
        } else {
          PostTo(capture_ != win32::HWND{} ? capture_ : win32::WindowFromPoint(p), win32::WM_MOUSEMOVE, Buttons(), p);
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const bool left = e.button.button == SDL_BUTTON_LEFT;
        if (!left && e.button.button != SDL_BUTTON_RIGHT) break;
        win32::POINT p = At(e.button.x, e.button.y);
        win32::LONG msg = left ? (down ? win32::WM_LBUTTONDOWN : win32::WM_LBUTTONUP)
                               : (down ? win32::WM_RBUTTONDOWN : win32::WM_RBUTTONUP);
        if (tracker) {
          win32::PostMouse(msg, p);
          break;
        }
        // Only a count of exactly 2 is a double click; a third quick click is an ordinary press
        // again.
        if (down && left && e.button.clicks == 2) msg = comctl::WM_LBUTTONDBLCLK;
        // The window under the first press keeps the mouse until no button is held. Press on A,
        // drag over B and release: the moves and the release all go to A, so A can finish its
        // drag.
        if (down && capture_ == win32::HWND{}) capture_ = win32::WindowFromPoint(p);
        win32::HWND target = capture_ != win32::HWND{} ? capture_ : win32::WindowFromPoint(p);
        PostTo(target, msg, down ? (left ? comctl::MK_LBUTTON : comctl::MK_RBUTTON) : 0, p);
        // Comes after the target was chosen, so the release itself still reaches the capturing
        // window. With the other button still down, the capture stays.
        if (!down && (Buttons() & (comctl::MK_LBUTTON | comctl::MK_RBUTTON)) == 0) capture_ = win32::HWND{};
        break;
      }
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        win32::POINT p = At(x, y);
        win32::HWND target = win32::WindowFromPoint(p);
        // The wheel goes to the window under the pointer, whatever has the capture. Unlike the
        // other mouse messages it carries screen coordinates, as Windows defines it, so PostTo is
        // not used.
        if (target != win32::HWND{} && win32::TakesInput(target))
          win32::PostMessageA(target, comctl::WM_MOUSEWHEEL,
                              win32::MAKEWPARAM(0, e.wheel.y * comctl::WHEEL_DELTA), win32::MAKELPARAM(p.x, p.y));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int32_t vk = VirtualKey(e.key.keysym.sym);
        // Remembers whether this key will yield a printable character, so that the SDL_TEXTINPUT
        // for the same press can be skipped and the letter not typed twice. Codes below 0x20, such
        // as Return or Backspace, bring no SDL text and must not set it.
        if (e.type == SDL_KEYDOWN) key_gave_char_ = win32::CharForKey(vk, win32::Current().keyboard()) >= 0x20;
        if (vk == 0) break;
        if (e.type == SDL_KEYDOWN) {
          win32::KeyDown(vk);
        } else {
          win32::KeyUp(vk);
        }
        break;
      }
      case SDL_TEXTINPUT: {
        // The text of a key we know comes as WM_CHAR from the key itself
        // (TranslateMessage); the rest ("/", ".", accented letters) from here.
        if (std::exchange(key_gave_char_, false)) break;
        for (char16_t c : com::FromUtf8(e.text.text)) {
          // The focus is looked up for each UTF-16 unit; without a focused window the text is
          // dropped. A character outside the basic plane is sent as two WM_CHAR messages.
          win32::HWND focus = win32::GetFocus();
          if (focus != win32::HWND{}) win32::PostMessageA(focus, win32::WM_CHAR, c, 1);
        }
        break;
      }
      case SDL_DROPBEGIN:
        dropped_.clear();
        break;
      // SDL reports a drop as a begin, one event per file and a completion, so the paths are
      // gathered here and handed over together by Drop. The receiver owns the file name and must
      // free it.
      case SDL_DROPFILE:
        if (e.drop.file) {
          dropped_.push_back(com::FromUtf8(e.drop.file));
          SDL_free(e.drop.file);
        }
        break;
      case SDL_DROPCOMPLETE:
        Drop();
        break;
      default:
        break;
    }
  }

  // Files from the file manager, dropped on the tree where the pointer is.
  void Drop() {
    std::vector<std::u16string> paths = std::move(dropped_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    dropped_.clear();
    comctl::TreeView* tree = shell_.tree();
    if (paths.empty() || tree == nullptr) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    win32::POINT p = At(x, y);
    // Files dropped anywhere but on the tree's own client window are discarded.
    if (win32::WindowFromPoint(p) != tree->ClientWindow()) return;
    win32::ScreenToClient(tree->ClientWindow(), &p);
    comctl::TreeViewDriver(*tree).DropFiles(std::move(paths), p);
    dirty_ = true;
  }

  // Printable text comes from SDL_TEXTINPUT, while editing keys go to the line editor with Shift
  // and Ctrl. Return stores the text and Escape an empty inner optional; either one ends the loop
  // in InputBox.
  void HandleInputBox(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      quit_ = true;
      input_done_ = std::optional<std::u16string>{};
    } else if (e.type == SDL_TEXTINPUT) {
      for (char16_t c : com::FromUtf8(e.text.text)) input_->edit.Char(c);
    } else if (e.type == SDL_KEYDOWN) {
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
        input_done_ = std::optional<std::u16string>(input_->edit.Text());
      } else if (e.key.keysym.sym == SDLK_ESCAPE) {
        input_done_ = std::optional<std::u16string>{};
      } else {
        input_->edit.Key(VirtualKey(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0,
                         (e.key.keysym.mod & KMOD_CTRL) != 0);
      }
    }
  }

  Shell& shell_;
  int32_t scale_;
  // Size of the picture in unscaled pixels; the texture must match it.
  int32_t width_ = 0, height_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool dirty_ = true;
  // The screen mark at the last composed picture; a different mark means something was drawn
  // since.
  std::pair<uint64_t, size_t> shown_{};
  bool quit_ = false;
  uint32_t last_ticks_ = 0;
  // The window that receives mouse events while a button is held; null when none is.
  win32::HWND capture_{};
  std::vector<std::u16string> dropped_;
  std::optional<InputBoxState> input_;
  // The outer optional is empty while the person is still typing; the inner one is empty when the
  // box was cancelled.
  std::optional<std::optional<std::u16string>> input_done_;
  bool key_gave_char_ = false;  // the last key pressed gave its character
  uint32_t file_event_ = 0;
  uint32_t count_event_ = 0;
  std::thread watcher_;
  // These two are shared between the watching thread and the loop, hence atomic.
  std::atomic<bool> stop_{false};
  std::atomic<bool> pending_{false};
};

}  // namespace

// An unset, empty, non-numeric or out-of-range value moves on to the next variable: "8" in the
// first still lets "2" in the second count. atoi reads leading digits only, so "2.5" gives 2.
int32_t ScaleFromEnvironment() {
  for (const char* name : {"FERNWICK_SCALE", "GDK_SCALE"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    int n = std::atoi(value);
    if (n >= 1 && n <= 4) return n;
  }
  return 1;
}

bool RunWindow(Shell& shell, const WindowOptions& options, std::string* error) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  {
    // Shared ownership lets the same object be installed in both driver slots. The scale is
    // clamped again because options may come from elsewhere than the environment.
    auto driver = std::make_shared<SdlDriver>(shell, std::clamp(options.scale, 1, 4));
    if (!driver->Open(error)) {
      SDL_Quit();
      return false;
    }
    win32::WindowState& windows = win32::Current();
    windows.SetDriver(driver);
    windows.SetMenuDriver(driver);
    driver->Run();
    // Shutting the IDE down later may still ask the person; the window is gone by then.
    windows.SetDriver(nullptr);
    windows.SetMenuDriver(nullptr);
  }
  // The block has ended, so the local reference to the driver is gone and, with both slots
  // cleared, its window and renderer can be destroyed before SDL shuts down.
  SDL_Quit();
  return true;
}

}  // namespace desktop
