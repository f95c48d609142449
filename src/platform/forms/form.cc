/*
 * Builds a captioned dialog from two nested windows: a frame that paints its own border, title and
 * close box, and a client window that holds the controls. Load creates both and routes their
 * messages to FrameProcedure and ClientProcedure, which lead on to painting, timer events, keys or
 * Unload. While frame_ is empty the form counts as unloaded, and size, position and caption are
 * only stored for the next Load. The close box, a quit message and the end of input all go through
 * Unload, so a handler can object. Handlers may also unload the form themselves, so Show and
 * Unload look at the state again after raising events.
 */
#include "platform/forms/form.h"
#include "platform/forms/twips.h"

#include <algorithm>
#include <cmath>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/forms/controls.h"
#include "platform/forms/look.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/constants.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/screen.h"
#include "platform/win32/window_api.h"
#include "platform/win32/visibility.h"

namespace forms {
namespace {

// The right and bottom edges are outside, so a box from 179 to 195 takes x = 194 but not 195.
bool Inside(const gdi::RECT& r, gdi::POINT p) {
  return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom;
}

// The forms loaded in a session, in the order they loaded.
struct LoadedList {
  std::vector<Form*> forms;
};

// Does nothing without a current session or a list in it, so it can be called for a form that was
// never loaded.
void Forget(Form* form) {
  session::Session* session = session::Session::Current();
  if (LoadedList* list = session ? session->FindState<LoadedList>() : nullptr) std::erase(list->forms, form);
}

}  // namespace

// In pixels from the window's own corner, not the screen's. A window 200 wide gives left 179, top
// 5, right 195, bottom 19: a box of 16 by 14.
gdi::RECT CloseBoxRect(int32_t window_width) {
  const int32_t right = window_width - kFrameBorder - 2;
  return {right - 16, kFrameBorder + 2, right, kFrameBorder + 2 + 14};
}

Form::Form() : back_color_(SystemColor(gdi::COLOR_3DFACE)) {}

Form::~Form() {
  // The derived form's handlers (and controls) are gone by now: no events,
  // only windows.
  session_.Run([&] {
    // Leaves the list before the window goes, so LoadedForms cannot hand out a form that is half
    // destroyed.
    Forget(this);
    if (frame_ != win32::HWND{} && win32::IsWindow(frame_)) win32::DestroyWindow(frame_);
  });
}

void Form::Caption(std::u16string text) {
  caption_ = std::move(text);
  if (!Loaded()) return;
  gdi::RECT window{};
  win32::GetWindowRect(frame_, &window);
  // Only the strip above the client area, the full width and kClientTop (22) pixels high, is
  // painted again; the controls are left alone.
  const gdi::RECT bar{0, 0, window.right - window.left, kClientTop};
  win32::InvalidateRect(frame_, &bar, 1);
}

// Derived from the client size, so it holds before any window exists. At 15 twips a pixel the two
// borders add 6 pixels, and the default 4800 becomes 4890.
float Form::Width() const {
  return scale_width_ + static_cast<float>(win32::PixelsToTwipsX(2 * kFrameBorder));
}

float Form::Height() const {
  return scale_height_ + static_cast<float>(win32::PixelsToTwipsY(kClientTop + kFrameBorder));
}

void Form::Move(float left, float top) {
  // The exact twips are kept and pixels are worked out from them each time. Reading the position
  // back from the window would lose fractions of a pixel, and many small moves would drift.
  left_ = left;
  top_ = top;
  if (frame_ == win32::HWND{}) return;
  gdi::RECT r;
  win32::GetWindowRect(frame_, &r);
  win32::MoveWindow(frame_, PixelsX(left_), PixelsY(top_), r.right - r.left, r.bottom - r.top, 1);
}

void Form::ClientSize(float width, float height) {
  scale_width_ = width;
  scale_height_ = height;
  if (frame_ == win32::HWND{}) return;
  const int32_t cw = PixelsX(width), ch = PixelsY(height);
  // The client window is placed inside the frame, so its position stays fixed at the border; the
  // frame is then sized around it with the same pixel figures that Load uses.
  win32::MoveWindow(client_, kFrameBorder, kClientTop, cw, ch, 1);
  win32::MoveWindow(frame_, PixelsX(left_), PixelsY(top_), cw + 2 * kFrameBorder, ch + kClientTop + kFrameBorder, 1);
}

void Form::Register(Control* control) { controls_.push_back(control); }
void Form::Unregister(Control* control) { std::erase(controls_, control); }
void Form::Register(Timer* timer) { timers_.push_back(timer); }
void Form::Unregister(Timer* timer) { std::erase(timers_, timer); }

void Form::Load() {
  if (Loaded()) return;
  const int32_t cw = PixelsX(scale_width_), ch = PixelsY(scale_height_);
  win32::WindowSpec frame;
  frame.x = PixelsX(left_);
  frame.y = PixelsY(top_);
  frame.width = cw + 2 * kFrameBorder;
  frame.height = ch + kClientTop + kFrameBorder;
  // The procedure holds a bare pointer to this form, so the form must stay at one address and
  // outlive its windows. Copying is deleted, and the destructor destroys a frame that is still
  // there.
  frame.proc = [this](win32::HWND h, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
    return FrameProcedure(h, msg, wParam, lParam);
  };
  frame_ = win32::NewWindow(frame);
  session::Session::Require().State<LoadedList>().forms.push_back(this);
  win32::WindowSpec client;
  client.parent = frame_;
  client.x = kFrameBorder;
  client.y = kClientTop;
  client.width = cw;
  client.height = ch;
  client.style = win32::WS_VISIBLE;
  client.proc = [this](win32::HWND h, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
    return ClientProcedure(h, msg, wParam, lParam);
  };
  client_ = win32::NewWindow(client);
  // Containers are made before what they contain, so one pass places all.
  for (Control* c : std::vector<Control*>(controls_)) c->CreateWindowIn(client_);
  // Goes over a copy, so a change to timers_ during the pass does not upset the loop. It comes
  // after the windows are made and before Load is raised.
  for (Timer* t : std::vector<Timer*>(timers_)) t->Sync();
  // Raised last, when Loaded() is already true and the controls have been given their windows. A
  // handler that calls Load again returns at once.
  LoadEvent.Raise();
}

void Form::Show(int16_t modal, win32::HWND owner) {
  // Tested before Load, so a refused call leaves the form as it was. A form that is loaded but
  // hidden passes and can be shown modally.
  if (modal == vbModal && Visible())
    throw com::Error(com::kErrFormShownModally, u"Form", u"Form already displayed; can't show modally");
  Load();
  // A Load handler may have unloaded the form, and then there is no window to show.
  if (!Loaded()) return;
  win32::ShowWindow(frame_, win32::SW_SHOW);
  win32::SetActiveWindow(frame_);
  win32::InvalidateRect(frame_, nullptr, 1);  // all of it, the caption now active
  FocusFirst();
  if (modal != vbModal) return;
  owner_ = owner;
  // Remembers whether this call is the one that disables the owner. An owner that was already
  // disabled, say by another modal form, stays disabled when this one ends.
  const bool disable_owner = owner_ != win32::HWND{} && win32::IsWindowEnabled(owner_);
  if (disable_owner) win32::EnableWindow(owner_, 0);
  RunModalLoop();
  // The owner may have been destroyed while the loop ran, hence the second look at its handle. It
  // is enabled before it is made active.
  if (disable_owner && win32::IsWindow(owner_)) win32::EnableWindow(owner_, 1);
  if (owner_ != win32::HWND{} && win32::IsWindow(owner_)) win32::SetActiveWindow(owner_);
  owner_ = win32::HWND{};
}

// Until the form is unloaded or hidden.
void Form::RunModalLoop() {
  win32::MSG msg;
  while (Visible()) {
    // No window filter: messages for the thread's other windows are dispatched here too, so they
    // go on painting while the form is modal.
    const win32::BOOL got = win32::GetMessageA(&msg, win32::HWND{}, 0, 0);
    if (got == -1) {
      // No input will come: close as the close box does, and if a handler
      // refuses, still leave the loop. Hidden while waiting, it is done.
      if (!Visible() || !Unload()) break;
      continue;
    }
    if (got == 0) {
      win32::PostQuitMessage(msg.wParam);  // for the loop that owns it
      // The answer is not used: after a quit message the loop ends even if a handler refuses, and
      // the form then stays loaded.
      Unload();
      break;
    }
    win32::TranslateMessage(&msg);
    win32::DispatchMessageA(&msg);
  }
}

void Form::Hide() {
  if (Loaded()) win32::ShowWindow(frame_, win32::SW_HIDE);
}

bool Form::Unload() {
  if (!Loaded()) return true;
  int16_t cancel = 0;
  UnloadEvent.Raise(cancel);
  // A refusal leaves the form loaded and gives false. If the handler unloaded the form itself, the
  // inner call has done the work and raised Terminate, so this one gives true and stops.
  if (cancel != 0 || !Loaded()) return !Loaded();
  // From here Loaded() is false, so a call to Unload made while the window is destroyed or from a
  // Terminate handler returns true at once and nothing is raised twice.
  win32::HWND frame = std::exchange(frame_, win32::HWND{});
  client_ = win32::HWND{};
  Forget(this);
  // The timers are synced with frame_ already empty but the window still in existence, so they see
  // an unloaded form.
  for (Timer* t : timers_) t->Sync();
  win32::DestroyWindow(frame);
  Terminate.Raise();
  return true;
}

std::vector<Form*> LoadedForms() {
  session::Session* session = session::Session::Current();
  LoadedList* list = session ? session->FindState<LoadedList>() : nullptr;
  // The caller gets a copy of the list, which does not change as forms come and go. The pointers
  // in it are not owned.
  return list ? list->forms : std::vector<Form*>{};
}

bool Form::Visible() const { return Loaded() && win32::IsWindowVisible(frame_); }

Control* Form::ActiveControl() const {
  const win32::HWND focus = win32::GetFocus();
  // An empty handle is passed over first; otherwise a control without a window would match when
  // nothing has the focus.
  for (Control* c : controls_)
    if (c->hWnd() != win32::HWND{} && c->hWnd() == focus) return c;
  return nullptr;
}

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> order;
  for (Control* c : controls_)
    if (c->Focusable() && c->TabStop() && c->Reachable() && c->hWnd() != win32::HWND{}) order.push_back(c);
  // The sort is stable, so controls with equal TabIndex keep the order in which they were made.
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
  return order;
}

void Form::FocusFirst() {
  std::vector<Control*> order = TabOrder();
  if (order.empty()) {
    // With nothing to focus the frame takes the keys itself, and TakeKey still makes Enter and Esc
    // work.
    win32::SetFocus(frame_);
  } else {
    order.front()->SetFocus();
  }
}

CommandButton* Form::FindButton(bool cancel) const {
  for (Control* c : controls_) {
    auto* b = dynamic_cast<CommandButton*>(c);
    // The first reachable match in the order of making wins; a hidden or disabled button is passed
    // over for a later one.
    if (b != nullptr && (cancel ? b->Cancel() : b->Default()) && b->Reachable()) return b;
  }
  return nullptr;
}

bool Form::HandleKeyDown(int32_t vk, Control* from) {
  // Combinations with Ctrl or Alt are not the form's here; mnemonics come through HandleChar
  // instead.
  if (win32::GetKeyState(win32::VK_CONTROL) < 0 || win32::GetKeyState(win32::VK_MENU) < 0) return false;
  switch (vk) {
    case win32::VK_TAB: {
      std::vector<Control*> order = TabOrder();
      if (order.empty()) return true;
      const bool back = win32::GetKeyState(win32::VK_SHIFT) < 0;
      auto it = std::find(order.begin(), order.end(), from);
      size_t next = 0;
      // A control outside the tab order, or none at all, starts at an end: Tab goes to the first,
      // Shift+Tab to the last.
      if (it == order.end()) {
        next = back ? order.size() - 1 : 0;
      } else {
        const size_t at = static_cast<size_t>(it - order.begin());
        // Adding the size before taking 1 keeps the unsigned index from going below zero. Of four
        // controls, back from 0 gives (0 + 4 - 1) % 4 = 3, and on from 3 gives 0.
        next = back ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
      }
      order[next]->SetFocus();
      return true;
    }
    case win32::VK_RETURN: {
      if (auto* b = dynamic_cast<CommandButton*>(from)) {
        b->Press();
        return true;
      }
      // The key counts as taken even when no default button is found.
      if (CommandButton* b = FindButton(false)) b->Press();
      return true;
    }
    case win32::VK_ESCAPE:
      if (CommandButton* b = FindButton(true)) b->Press();
      return true;
    default:
      return false;
  }
}

bool Form::HandleChar(char16_t c, bool alt) {
  if (!alt || c <= u' ') return false;
  // Only A to Z are folded, so Alt+B and Alt+Shift+B both look for 'b'. Other characters are
  // compared as they are.
  const char16_t lower = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
  for (Control* control : std::vector<Control*>(controls_)) {
    if (control->Mnemonic() == lower && control->Reachable() && control->hWnd() != win32::HWND{}) {
      control->OnMnemonic();
      return true;
    }
  }
  // No reachable control has this mnemonic. The key is still taken, so it goes no further than the
  // beep.
  win32::MessageBeep(0);
  return true;
}

void Form::TakeKey(win32::LONG msg, win32::WPARAM wParam) {
  if (msg == win32::WM_KEYDOWN || msg == win32::WM_SYSKEYDOWN) {
    HandleKeyDown(wParam, nullptr);
  } else {
    HandleChar(static_cast<char16_t>(wParam), msg == win32::WM_SYSCHAR);
  }
}

win32::LRESULT Form::FrameProcedure(win32::HWND hwnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  // Measured from the frame's corner, as CloseBoxRect is. The words are read as signed, so a point
  // left of or above the window is negative and not a huge number. Only the mouse cases use it.
  const gdi::POINT point{win32::SignedLoWord(lParam), win32::SignedHiWord(lParam)};
  gdi::RECT window{};
  win32::GetWindowRect(hwnd, &window);
  switch (msg) {
    case win32::WM_LBUTTONDOWN:
      close_pressed_ = Inside(CloseBoxRect(window.right - window.left), point);
      return 0;
    case win32::WM_LBUTTONUP:
      // Both press and release must be on the box. The exchange clears the flag on any release, so
      // sliding off and letting go closes nothing.
      if (std::exchange(close_pressed_, false) && Inside(CloseBoxRect(window.right - window.left), point))
        win32::SendMessageA(hwnd, win32::WM_CLOSE, 0, 0);
      return 0;
    case win32::WM_CLOSE:
      // The message is answered here whatever Unload returns; the default procedure would destroy
      // the window even after a refusal.
      Unload();
      return 0;
    case win32::WM_PAINT:
      AnswerPaint(hwnd, [this](gdi::HDC dc) { PaintFrame(dc); });
      return 0;
    case win32::WM_ERASEBKGND:
      return 1;
    case win32::WM_TIMER:
      for (Timer* t : std::vector<Timer*>(timers_)) {
        // A tick already on its way when the timer was disabled is dropped here. After the event
        // the loop ends, since the handler may have changed the timers or unloaded the form.
        if (t->id() == static_cast<win32::WPARAM>(wParam) && t->Enabled()) {
          t->TimerEvent.Raise();
          break;
        }
      }
      return 0;
    case win32::WM_KEYDOWN:
    case win32::WM_SYSKEYDOWN:
    case win32::WM_CHAR:
    case win32::WM_SYSCHAR:
      TakeKey(msg, wParam);
      return 0;
    default:
      return win32::DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

win32::LRESULT Form::ClientProcedure(win32::HWND hwnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  switch (msg) {
    case win32::WM_KEYDOWN:
    case win32::WM_SYSKEYDOWN:
    case win32::WM_CHAR:
    case win32::WM_SYSCHAR:
      TakeKey(msg, wParam);
      return 0;
    case win32::WM_CLOSE:
      return 0;  // the frame closes, not its client
    case win32::WM_PAINT:
      AnswerPaint(hwnd, [this](gdi::HDC dc) { PaintClient(dc); });
      return 0;
    case win32::WM_ERASEBKGND:
      return 1;
    default:
      return win32::DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void Form::PaintClient(gdi::HDC hdc) const {
  gdi::RECT client{};
  win32::GetClientRect(client_, &client);
  FillColor(hdc, client, ColorOf(back_color_));
  // Lines are painted as part of the form's background. One that sits in a container is left out
  // here.
  for (Control* c : controls_)
    if (auto* line = dynamic_cast<Line*>(c); line != nullptr && c->Container() == nullptr && c->Visible())
      line->DrawIn(hdc);
}

void Form::PaintFrame(gdi::HDC hdc) const {
  gdi::RECT window{};
  win32::GetWindowRect(frame_, &window);
  const int32_t w = window.right - window.left, h = window.bottom - window.top;
  gdi::RECT all{0, 0, w, h};
  FillColor(hdc, all, gdi::GetSysColor(gdi::COLOR_3DFACE));
  gdi::DrawEdge(hdc, &all, gdi::EDGE_RAISED, gdi::BF_RECT);
  const bool active = win32::GetActiveWindow() == frame_;
  const gdi::COLORREF from = gdi::GetSysColor(active ? gdi::COLOR_ACTIVECAPTION : gdi::COLOR_INACTIVECAPTION);
  const gdi::COLORREF to =
      gdi::GetSysColor(active ? gdi::COLOR_GRADIENTACTIVECAPTION : gdi::COLOR_GRADIENTINACTIVECAPTION);
  const gdi::RECT bar{kFrameBorder, kFrameBorder, w - kFrameBorder, kFrameBorder + kCaptionHeight};
  // At least 1, so a bar one pixel wide does not divide by zero. For a window 200 wide the bar
  // runs from 3 to 197 and span is 193: the first column is exactly `from`, the last exactly `to`.
  const int32_t span = std::max(bar.right - bar.left - 1, 1);
  for (int32_t x = bar.left; x < bar.right; ++x) {
    auto mix = [&](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(a + (static_cast<int32_t>(b) - a) * (x - bar.left) / span);
    };
    FillColor(hdc, {x, bar.top, x + 1, bar.bottom},
              gdi::RGB(mix(gdi::GetRValue(from), gdi::GetRValue(to)), mix(gdi::GetGValue(from), gdi::GetGValue(to)),
                       mix(gdi::GetBValue(from), gdi::GetBValue(to))));
  }
  const gdi::RECT close = CloseBoxRect(w);
  {
    FontHandle font = FontHandle::Caption();
    SelectedFont selected(hdc, font);
    // A title too long for the bar ends in "..." before the close box.
    const int32_t room = close.left - 2 - (bar.left + 2);
    std::u16string title = caption_;
    // Characters are dropped from the end until the rest fits together with the dots. In a very
    // narrow window the title runs empty and only the dots remain.
    if (TextSize(hdc, title, false).cx > room) {
      while (!title.empty() && TextSize(hdc, title + u"...", false).cx > room) title.pop_back();
      title += u"...";
    }
    DrawCaption(hdc, title, {bar.left + 2, bar.top, close.left - 2, bar.bottom},
                gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_NOPREFIX,
                gdi::GetSysColor(active ? gdi::COLOR_CAPTIONTEXT : gdi::COLOR_INACTIVECAPTIONTEXT), true);
  }
  gdi::RECT close_box = close;
  gdi::DrawFrameControl(hdc, &close_box, gdi::DFC_CAPTION, gdi::DFCS_CAPTIONCLOSE | (close_pressed_ ? gdi::DFCS_PUSHED : 0));
}

}  // namespace forms
