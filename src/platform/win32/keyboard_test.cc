/*
 * Tests key input from the press to the window: hooks, key flags, the two key states, translated
 * characters and the choice of target window. A press only queues messages, so the tests that
 * press keys pump or peek before they check what arrived. Hooks write to a list in the fixture and
 * windows to the one it inherits, which together tell who got a key.
 */
#include "platform/win32/keyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/win32/message_queue.h"
#include "platform/win32/messages.h"
#include "platform/win32/test_fixture.h"

namespace win32 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds a recording hook to the Win32 fixture; seen gathers the entries of its hooks in the order
// they were called, so one list shows the order of the chain.
class KeyboardTest : public Win32Test {
 protected:
  struct Seen {
    std::string hook;
    WPARAM vk;
    KeyFlags flags;
  };

  // A hook that records what it sees and passes on unless told to swallow.
  HHOOK Hook(const std::string& name, bool swallow = false) {
    return SetWindowsHookExA(
        WH_KEYBOARD,
        [this, name, swallow](int32_t code, WPARAM wParam, LPARAM lParam) -> LRESULT {
          EXPECT_EQ(code, HC_ACTION);
          seen.push_back({name, wParam, UnpackKeyFlags(lParam)});
          return swallow ? 1 : CallNextHookEx(HHOOK{}, code, wParam, lParam);
        },
        0, GetCurrentThreadId());
  }

  // Gives entries such as "second:65", the hook's name and the key code, and leaves out the flags.
  std::vector<std::string> HooksSeen() const {
    std::vector<std::string> out;
    for (const Seen& s : seen) out.push_back(s.hook + ":" + std::to_string(s.vk));
    return out;
  }

  std::vector<Seen> seen;
};

TEST_F(KeyboardTest, HooksRunNewestFirstAndASwallowedKeyReachesNoWindow) {
  HWND h = MakeWindow();
  SetFocus(h);
  received.clear();
  HHOOK first = Hook("first");
  Hook("second");
  PressKey('A');
  PumpMessages();
  // PressKey makes two messages, down and up, and each runs the whole chain; 'A' is 65.
  EXPECT_THAT(HooksSeen(), ElementsAre("second:65", "first:65", "second:65", "first:65"));
  EXPECT_EQ(Only(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Only(WM_KEYUP).size(), 1u);
  EXPECT_EQ(Only(WM_CHAR).size(), 1u);

  // A newer hook that swallows the key: the older hook and the window never see it.
  seen.clear();
  received.clear();
  HHOOK swallower = Hook("swallow", true);
  PressKey('B');
  PumpMessages();
  EXPECT_THAT(HooksSeen(), ElementsAre("swallow:66", "swallow:66"));
  // Swallowing acts on the message as it is taken from the queue, so the window gets neither key
  // messages nor a character.
  EXPECT_THAT(received, IsEmpty());

  EXPECT_EQ(UnhookWindowsHookEx(swallower), 1);
  EXPECT_EQ(UnhookWindowsHookEx(swallower), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
  EXPECT_EQ(UnhookWindowsHookEx(HHOOK{HandleValue(h)}), 0);  // a window is no hook
  seen.clear();
  PressKey('C');
  PumpMessages();
  EXPECT_THAT(HooksSeen(), ElementsAre("second:67", "first:67", "second:67", "first:67"));
  EXPECT_EQ(UnhookWindowsHookEx(first), 1);
}

TEST_F(KeyboardTest, AHookRemovedWhileTheChainRunsIsSkipped) {
  HHOOK older = Hook("older");
  SetWindowsHookExA(
      WH_KEYBOARD,
      [&](int32_t code, WPARAM wParam, LPARAM lParam) {
        seen.push_back({"newer", wParam, {}});
        // The older hook is already in the running chain's order here, so this shows that the
        // chain checks again before each call.
        UnhookWindowsHookEx(older);
        return CallNextHookEx(HHOOK{}, code, wParam, lParam);
      },
      0, GetCurrentThreadId());
  KeyDown(VK_F1);
  PumpMessages();
  EXPECT_THAT(HooksSeen(), ElementsAre("newer:112"));
}

TEST_F(KeyboardTest, HookLParamCarriesAltAndReleaseBits) {
  HWND h = MakeWindow();
  SetFocus(h);
  Hook("h");
  KeyDown(VK_MENU);
  PressKey('F');
  KeyUp(VK_MENU);
  KeyDown(VK_DELETE);
  KeyDown(VK_DELETE);  // auto-repeat
  KeyUp(VK_DELETE);
  PumpMessages();
  // One for Alt down, two for F, one for Alt up and three for Delete.
  ASSERT_EQ(seen.size(), 7u);
  // Alt counts as held in its own press but not in its own release, because the key state changes
  // before the message is posted.
  struct Expect {
    WPARAM vk;
    bool alt, was_down, released, extended;
  } expected[] = {{VK_MENU, true, false, false, false}, {'F', true, false, false, false},
                  {'F', true, true, true, false},       {VK_MENU, false, true, true, false},
                  {VK_DELETE, false, false, false, true}, {VK_DELETE, false, true, false, true},
                  {VK_DELETE, false, true, true, true}};
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].vk, expected[i].vk);
    EXPECT_EQ(seen[i].flags.alt, expected[i].alt);
    EXPECT_EQ(seen[i].flags.was_down, expected[i].was_down);
    EXPECT_EQ(seen[i].flags.released, expected[i].released);
    EXPECT_EQ(seen[i].flags.extended, expected[i].extended);
  }
  // With Alt held the window hears system keys and a system character.
  EXPECT_EQ(Only(WM_SYSKEYDOWN).size(), 2u);
  ASSERT_EQ(Only(WM_SYSCHAR).size(), 1u);
  EXPECT_EQ(Only(WM_SYSCHAR)[0].wParam, 'f');
}

TEST_F(KeyboardTest, HooksAreRefusedForOtherKindsAndOtherThreads) {
  auto proc = [](int32_t, WPARAM, LPARAM) -> LRESULT { return 0; };
  struct Case {
    const char* name;
    int32_t kind;
    DWORD thread;
    DWORD error;
  } cases[] = {
      {"mouse hook", 7, 0, ERROR_INVALID_HOOK_FILTER},
      {"system-wide without a module", WH_KEYBOARD, 0, ERROR_HOOK_NEEDS_HMOD},
      {"another thread", WH_KEYBOARD, 0x1234, ERROR_INVALID_THREAD_ID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mouse hook gets a thread that would be accepted, so its kind alone is wrong; the
    // system-wide case keeps its zero, which is what it tests.
    DWORD thread = c.thread == 0 && c.kind == 7 ? GetCurrentThreadId() : c.thread;
    EXPECT_EQ(SetWindowsHookExA(c.kind, proc, 0, thread), HHOOK{});
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(CallNextHookEx(HHOOK{}, 0, 0, 0), 0);  // outside any chain
}

TEST_F(KeyboardTest, AsyncStateFollowsInputAndThreadStateFollowsTheMessages) {
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  KeyDown(VK_SHIFT);
  // The high bit of a SHORT marks a key as down, so a held key reads as negative.
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);  // its message is not taken yet
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  KeyUp(VK_SHIFT);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  // The release is queued but not taken, so the thread still sees Shift held.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  PumpMessages();
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);

  SetKeyDown(VK_CONTROL, true);  // state only, no message
  EXPECT_NE(GetAsyncKeyState(VK_CONTROL), 0);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_FALSE(PeekMessageA(&msg, HWND{}, 0, 0, PM_NOREMOVE));

  PressKey(VK_CAPITAL);
  PumpMessages();
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);  // up, toggled on
  PressKey(VK_CAPITAL);
  PumpMessages();
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
}

TEST_F(KeyboardTest, TranslatedCharactersFollowShiftCapsAndCtrl) {
  HWND h = MakeWindow();
  SetFocus(h);
  // Wraps one key in held modifiers; nothing is pumped until all are typed, so the right
  // characters depend on the thread state replaying the modifiers in message order.
  auto type = [&](std::initializer_list<int32_t> held, int32_t vk) {
    for (int32_t k : held) KeyDown(k);
    PressKey(vk);
    for (int32_t k : held) KeyUp(k);
  };
  type({}, 'A');
  type({VK_SHIFT}, 'A');
  type({VK_SHIFT}, '2');
  type({VK_CONTROL}, 'C');
  type({}, VK_RETURN);
  type({}, VK_F1);  // no character
  PressKey(VK_CAPITAL);
  type({}, 'Q');
  type({VK_SHIFT}, 'Q');
  PumpMessages();
  std::vector<WPARAM> chars;
  for (const Received& r : Only(WM_CHAR)) chars.push_back(r.wParam);
  // F1 adds nothing; after Caps Lock, Q comes out upper case, and Shift turns it back to lower.
  EXPECT_THAT(chars, ElementsAre('a', 'A', '@', 3, '\r', 'Q', 'q'));
}

TEST_F(KeyboardTest, KeysGoToTheFocusElseTheActiveWindowElseTheThread) {
  HWND top = MakeWindow();
  Hook("h");
  PressKey('X');  // no window at all: only the hook sees it
  PumpMessages();
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_THAT(received, IsEmpty());

  SetActiveWindow(top);
  // Taking the focus away leaves top active, which makes it the fallback target.
  SetFocus(HWND{});
  received.clear();
  PressKey('Y');
  PumpMessages();
  ASSERT_FALSE(Only(WM_KEYDOWN).empty());
  EXPECT_EQ(Only(WM_KEYDOWN)[0].hwnd, top);
}

}  // namespace
}  // namespace win32
