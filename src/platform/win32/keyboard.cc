/*
 * Simulates keyboard input for the current session with two key tables: one changes the moment a
 * key is pressed, the other follows as key messages are taken from the queue. KeyDown and KeyUp
 * update the first and post a message; TakeKeyMessage later updates the second and runs the hook
 * chain. A hook goes on to the next through CallNextHookEx, which works on the same stack of
 * running chains.
 */
#include "platform/win32/keyboard.h"

#include <algorithm>
#include <utility>

#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/messages.h"

namespace win32 {

namespace {

bool IsToggleKey(int32_t vk) { return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL; }

bool IsExtendedKey(int32_t vk) {
  return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE;
}

void PostKey(int32_t vk, bool release, bool was_down) {
  WindowState& ctx = Current();
  // The state is already updated when this runs, so pressing Alt counts as Alt held and releasing
  // it does not; the test for VK_MENU below still makes both system messages.
  bool alt = ctx.async_keyboard().IsDown(VK_MENU);
  bool sys = alt || vk == VK_MENU || vk == VK_F10;
  LONG msg = release ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
  KeyFlags flags;
  flags.extended = IsExtendedKey(vk);
  flags.alt = alt;
  flags.was_down = was_down;
  flags.released = release;
  HWND target = ctx.focus != HWND{} ? ctx.focus : ctx.active;
  ctx.queue().posted.push_back({target, msg, vk, PackKeyFlags(flags), ctx.clock().Now()});
}

// Calls the next live hook of the innermost running chain; 0 at its end.
LRESULT AdvanceChain(int32_t nCode, WPARAM wParam, LPARAM lParam) {
  HookChains& chains = Current().hooks();
  if (chains.active.empty()) return 0;
  const size_t depth = chains.active.size() - 1;
  for (;;) {
    HookChains::Frame& frame = chains.active[depth];
    if (frame.next >= frame.order.size()) return 0;
    // The position moves on before the call, so a CallNextHookEx made inside the hook reaches the
    // one after it.
    HHOOK h = frame.order[frame.next++];
    auto it = std::ranges::find(chains.hooks, h, &KeyboardHook::handle);
    if (it == chains.hooks.end()) continue;  // unhooked since the chain began
    // A copy of the pointer keeps the procedure alive if the hook removes itself while it runs.
    std::shared_ptr<const HookProcedure> proc = it->proc;
    return (*proc)(nCode, wParam, lParam);
  }
}

}  // namespace

void KeyboardState::Set(int32_t vk, bool down) {
  uint8_t& key = keys_[Index(vk)];
  // Only the change from up to down flips the toggle, so auto-repeat of a held Caps Lock flips it
  // once.
  if (down && (key & 0x80) == 0 && IsToggleKey(vk)) key ^= 0x01;
  key = down ? (key | 0x80) : (key & 0x7F);
}

void SetKeyDown(int32_t vk, bool down) {
  Current().keyboard().Set(vk, down);
  Current().async_keyboard().Set(vk, down);
}

void KeyDown(int32_t vk) {
  KeyboardState& state = Current().async_keyboard();
  bool was_down = state.IsDown(vk);
  state.Set(vk, true);
  PostKey(vk, false, was_down);
}

void KeyUp(int32_t vk) {
  Current().async_keyboard().Set(vk, false);
  PostKey(vk, true, true);
}

void PressKey(int32_t vk) {
  KeyDown(vk);
  KeyUp(vk);
}

bool TakeKeyMessage(LONG msg, WPARAM vk, LPARAM flags) {
  WindowState& ctx = Current();
  ctx.keyboard().Set(vk, msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN);
  HookChains& chains = ctx.hooks();
  if (chains.hooks.empty()) return false;
  HookChains::Frame frame;
  // The order is fixed here, so a hook installed while the chain runs has to wait for a later key
  // message.
  for (auto it = chains.hooks.rbegin(); it != chains.hooks.rend(); ++it) frame.order.push_back(it->handle);
  chains.active.push_back(std::move(frame));
  // Popped by a destructor so that the chain also ends when a hook throws.
  struct Pop {
    HookChains& chains;
    ~Pop() { chains.active.pop_back(); }
  } pop{chains};
  return AdvanceChain(HC_ACTION, vk, flags) != 0;
}

int32_t CharForKey(int32_t vk, const KeyboardState& state) {
  bool shift = state.IsDown(VK_SHIFT);
  bool ctrl = state.IsDown(VK_CONTROL) && !state.IsDown(VK_MENU);
  bool letter = vk >= 'A' && vk <= 'Z';
  if (ctrl) return letter ? vk - 'A' + 1 : 0;
  // Shift and Caps Lock cancel each other: with both on, Q gives 'q'.
  if (letter) return (shift != state.IsToggled(VK_CAPITAL)) ? vk : vk - 'A' + 'a';
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    default: return 0;
  }
}

SHORT GetKeyState(int32_t vk) {
  const KeyboardState& state = Current().keyboard();
  // 0xFF80 as a SHORT is -128, so a key held down reads as negative; a toggled key that is up
  // reads as 1.
  return static_cast<SHORT>((state.IsDown(vk) ? 0xFF80 : 0) | (state.IsToggled(vk) ? 1 : 0));
}

SHORT GetAsyncKeyState(int32_t vk) {
  return Current().async_keyboard().IsDown(vk) ? static_cast<SHORT>(0x8000) : SHORT{0};
}

HHOOK SetWindowsHookExA(int32_t idHook, HookProcedure lpfn, HINSTANCE hMod, DWORD dwThreadId) {
  WindowState& ctx = Current();
  DWORD error = ERROR_SUCCESS;
  if (idHook != WH_KEYBOARD)
    error = ERROR_INVALID_HOOK_FILTER;
  else if (!lpfn)
    error = ERROR_INVALID_PARAMETER;
  else if (dwThreadId == 0 && hMod == 0)
    error = ERROR_HOOK_NEEDS_HMOD;  // a system-wide hook needs a module
  else if (dwThreadId != ctx.thread_id())
    error = ERROR_INVALID_THREAD_ID;  // only this thread's input is simulated
  if (error != ERROR_SUCCESS) {
    ctx.last_error = error;
    return HHOOK{};
  }
  HHOOK h{ctx.NewHandleValue()};
  ctx.hooks().hooks.push_back({h, dwThreadId, std::make_shared<const HookProcedure>(std::move(lpfn))});
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
  WindowState& ctx = Current();
  auto& hooks = ctx.hooks().hooks;
  auto it = std::ranges::find(hooks, hhk, &KeyboardHook::handle);
  if (it == hooks.end()) {
    ctx.last_error = ERROR_INVALID_HOOK_HANDLE;
    return 0;
  }
  // Running chains hold only handles, so AdvanceChain no longer finds this one and skips it.
  hooks.erase(it);
  return 1;
}

// As on current systems, the handle passed is not needed: the call goes on
// with the chain that is running.
LRESULT CallNextHookEx(HHOOK /*hhk*/, int32_t nCode, WPARAM wParam, LPARAM lParam) {
  return AdvanceChain(nCode, wParam, lParam);
}

}  // namespace win32
