/*
 * Checks shortcut parsing on its own, then the whole path from a simulated key press through the
 * keyboard hook to a Click event. The fixture gives the focus to a window other than the menu's
 * owner and records the key presses that get there, so a test can tell a swallowed key from one
 * passed on. The tests also cover which item wins, how long the hook lives, and handlers that
 * release objects or throw.
 */
#include "addin/popupmenu/shortcuts.h"

#include <gtest/gtest.h>

#include "addin/popupmenu/popup_test_fixture.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/message_queue.h"

namespace popupmenu {
namespace {

using namespace win32;

TEST(ParseShortcutTextTest, NamesModifiersAndKeys) {
  struct Case {
    std::u16string text;
    int16_t shift, key;
  };
  // "Fx" has no digits after the F, so its number is 0 and the key is 111. "F99999999" passes the
  // limit at its fifth digit and sets nothing. "Ctrl + K" splits into "Ctrl " and " K", and with
  // their spaces neither is a name or a single character.
  const Case cases[] = {
      {u"Ctrl+K", 2, 'K'},          {u"k+Ctrl", 2, 'K'},       {u"Shift+F5", 1, 116},     {u"F5+Shift", 1, 116},
      {u"Del", 0, 46},              {u"  Alt+x  ", 4, 'X'},    {u"Ctrl+Alt+Shift+End", 7, 35},
      {u"F1", 0, 112},              {u"F12", 0, 123},          {u"F", 0, 'F'},             {u"Fx", 0, 111},
      {u"Page Up", 0, 33},          {u"Left Arrow", 0, 37},    {u"ctrl+K", 0, 'K'},  // names are case-sensitive
      {u"Ctrl + K", 0, 0},          {u"Ctrl+", 2, 0},          {u"A+B", 0, 'B'},     // a later key wins
      {u"F99999999", 0, 0},         {u"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.text));
    Shortcut s = ParseShortcutText(c.text);
    EXPECT_EQ(s.shift, c.shift);
    EXPECT_EQ(s.key, c.key);
    EXPECT_EQ(s.text, com::Trim(c.text));
  }
}

// A focused window that records the keys reaching it.
class ShortcutTest : public PopupMenuTest {
 protected:
  void SetUp() override {
    PopupMenuTest::SetUp();
    WindowSpec window_spec;
    window_spec.proc = [this](HWND, LONG msg, WPARAM wParam, LPARAM) -> LRESULT {
      // With Alt held a key arrives as WM_SYSKEYDOWN, so both messages are recorded.
      if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) keys_seen.push_back(wParam);
      return 0;
    };
    SetFocus(NewWindow(window_spec));
  }

  void Press(int32_t vk, int32_t modifier = 0) {
    if (modifier != 0) KeyDown(modifier);
    KeyDown(vk);
    // The messages are pumped before the keys go up, because the hook asks for the state of Shift
    // and Ctrl at the time it runs.
    PumpMessages();
    KeyUp(vk);
    if (modifier != 0) KeyUp(modifier);
    PumpMessages();
  }

  std::vector<int32_t> keys_seen;
};

TEST_F(ShortcutTest, APressAnywhereRaisesClickAndIsSwallowed) {
  menu->AddItem(u"Open\tCtrl+K");
  menu->AddItem(u"Remove\tDel", u"", 0, 0, -1, false, false);  // disabled items count too
  Press('K', VK_CONTROL);
  EXPECT_EQ(clicks, (std::vector<int32_t>{1}));
  // The press of Ctrl itself runs through the hook with mask 2, matches no item's key and reaches
  // the window; only the K is swallowed.
  EXPECT_EQ(keys_seen, (std::vector<int32_t>{VK_CONTROL}));
  keys_seen.clear();
  Press('K');  // without Ctrl or Alt a letter is not considered
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(keys_seen, (std::vector<int32_t>{'K'}));
  Press(VK_DELETE);
  EXPECT_EQ(clicks, (std::vector<int32_t>{1, 2}));
}

TEST_F(ShortcutTest, LowerIndexThenLaterObjectWins) {
  menu->AddItem(u"a\tCtrl+J");
  menu->AddItem(u"b\tCtrl+J");
  Press('J', VK_CONTROL);
  EXPECT_EQ(clicks, (std::vector<int32_t>{1}));

  auto later = cPopupMenu::Create();
  later->AddItem(u"x");
  later->AddItem(u"c\tCtrl+J");
  std::vector<int32_t> later_clicks;
  later->Click.Connect([&](int32_t i) { later_clicks.push_back(i); });
  Press('J', VK_CONTROL);
  // The later object is asked first and its second item matches, so the search ends there and the
  // fixture's menu keeps its single click.
  EXPECT_EQ(later_clicks, (std::vector<int32_t>{2}));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ShortcutTest, TheHookLivesExactlyAsLongAsSomeMenuObject) {
  EXPECT_NE(MenuKeys().hook, HHOOK{});
  EXPECT_EQ(context.hooks().hooks.size(), 1u);
  auto second = cPopupMenu::Create();
  EXPECT_EQ(context.hooks().hooks.size(), 1u);
  menu.reset();
  EXPECT_EQ(context.hooks().hooks.size(), 1u);
  second.reset();
  EXPECT_TRUE(context.hooks().hooks.empty());
  EXPECT_EQ(MenuKeys().hook, HHOOK{});
  // A new object after the registry has emptied must set the hook again and be the sole entry in
  // the list.
  auto third = cPopupMenu::Create();
  EXPECT_EQ(context.hooks().hooks.size(), 1u);
  EXPECT_EQ(MenuKeys().menus, (std::vector<cPopupMenu*>{third.get()}));
}

TEST_F(ShortcutTest, AHandlerMayReleaseObjectsOrRaise) {
  menu->AddItem(u"a\tAlt+Q");
  auto later = cPopupMenu::Create();
  later->AddItem(u"b\tAlt+Q");
  // The handler drops the last reference to the object whose event is running. The press still
  // counts as handled, so the fixture's menu is not asked until the second press.
  later->Click.Connect([&](int32_t) { later.reset(); });
  Press('Q', VK_MENU);
  EXPECT_EQ(later, nullptr);
  EXPECT_TRUE(clicks.empty());
  Press('Q', VK_MENU);
  EXPECT_EQ(clicks, (std::vector<int32_t>{1}));

  // An error inside the hook ends it with 0: the key goes on to the window.
  menu->Click.Connect([](int32_t) { throw com::Error(5, u"test", u"boom"); });
  keys_seen.clear();
  Press('Q', VK_MENU);
  EXPECT_EQ(keys_seen, (std::vector<int32_t>{VK_MENU, 'Q'}));
}

TEST_F(ShortcutTest, AShortcutPressedWhileAMenuIsOpenStillFires) {
  menu->AddItem(u"Open\tCtrl+O");
  menu->AddItem(u"Other");
  driver().Script("down, ctrl+o, esc");
  // Escape closes the menu with nothing chosen, hence the result 0; the click on item 1 comes from
  // the keyboard hook.
  EXPECT_EQ(menu->ShowPopupMenu(0, 0), 0);
  EXPECT_EQ(clicks, (std::vector<int32_t>{1}));
}

}  // namespace
}  // namespace popupmenu
