// Keyboard state, the thread's WH_KEYBOARD hooks, and key input.
//
// Input drivers press keys with KeyDown / KeyUp: the asynchronous key state
// changes at once and a WM_KEYDOWN / WM_KEYUP (WM_SYS* while Alt is held)
// is posted to the focus window (else the active window, else the thread).
// When a key message is taken from the queue the thread's key state follows
// it, and the hooks see it, newest hook first, before it is returned; a
// hook that returns non-zero swallows it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/types.h"

namespace win32 {

class KeyboardState {
 public:
  bool IsDown(int32_t vk) const { return (keys_[Index(vk)] & 0x80) != 0; }
  bool IsToggled(int32_t vk) const { return (keys_[Index(vk)] & 0x01) != 0; }
  // Sets a key without any message, as a driver that only reports state.
  void Set(int32_t vk, bool down);

 private:
  static size_t Index(int32_t vk) { return static_cast<size_t>(vk) & 0xFF; }
  std::array<uint8_t, 256> keys_{};
};

struct KeyboardHook {
  HHOOK handle{};
  DWORD thread_id = 0;
  std::shared_ptr<const HookProcedure> proc;
};

// The hooks in installation order, and the chains being called right now
// (a hook may cause another key to be taken from the queue before it
// returns), so that CallNextHookEx continues the innermost one.
struct HookChains {
  std::vector<KeyboardHook> hooks;
  struct Frame {
    std::vector<HHOOK> order;  // newest first, as it was when the chain began
    size_t next = 0;
  };
  std::vector<Frame> active;
};

// Presses and releases keys (posting their messages); the driver side.
// SetKeyDown only changes the state, as for a key held before we looked.
void SetKeyDown(int32_t vk, bool down);
void KeyDown(int32_t vk);
void KeyUp(int32_t vk);
void PressKey(int32_t vk);  // down, then up

// A key message taken from the queue: updates the thread's key state and
// runs the keyboard hooks; true when a hook swallowed it.
bool TakeKeyMessage(LONG msg, WPARAM vk, LPARAM flags);

// The character TranslateMessage makes of a key in the current state, 0 for
// none (US layout).
int32_t CharForKey(int32_t vk, const KeyboardState& state);

// Win32
SHORT GetKeyState(int32_t vk);
SHORT GetAsyncKeyState(int32_t vk);
HHOOK SetWindowsHookExA(int32_t idHook, HookProcedure lpfn, HINSTANCE hMod, DWORD dwThreadId);
BOOL UnhookWindowsHookEx(HHOOK hhk);
LRESULT CallNextHookEx(HHOOK hhk, int32_t nCode, WPARAM wParam, LPARAM lParam);

}  // namespace win32
