/*
 * Turns shortcut text into a modifier mask and a key code stored in the item, and matches key
 * presses against them. One keyboard hook serves the registered menu objects: it is set when the
 * first registers and removed when the last leaves. On a press the hook procedure builds a mask
 * with the same bits as the parser and asks the objects, newest first, until one raises Click.
 * Mnemonics of an open menu take a separate path, by position in the native menu.
 */
#include "addin/popupmenu/shortcuts.h"

#include <algorithm>

#include "addin/popupmenu/native_entries.h"
#include "addin/popupmenu/popup_menu.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/messages.h"
#include "platform/win32/window_api.h"

namespace popupmenu {

using namespace win32;

namespace {

struct KeyName {
  std::u16string_view name;
  int16_t shift;
  int16_t key;
};

// A modifier has key 0 and so only adds its bit to the mask; a named key has shift 0 and only sets
// the key.
constexpr KeyName kKeyNames[] = {
    {u"Ctrl", 2, 0},         {u"Alt", 4, 0},         {u"Shift", 1, 0},       {u"Home", 0, 36},
    {u"End", 0, 35},         {u"Left Arrow", 0, 37}, {u"Right Arrow", 0, 39}, {u"Up Arrow", 0, 38},
    {u"Down Arrow", 0, 40},  {u"Break", 0, 12},      {u"Page Up", 0, 33},    {u"Del", 0, 46},
    {u"Esc", 0, 27},         {u"Tab", 0, 9},         {u"Enter", 0, 13},
};

// The key code is 111 + n and must fit int16_t, so n may reach 32656. Testing after each digit
// also keeps n * 10 far from overflowing int32_t.
constexpr int32_t kMaxFunctionNumber = 0x7FFF - 111;

// "F" and the number after it (VB's Val of the rest: its leading digits,
// 0 for none); nothing when the key code would not fit.
std::optional<int16_t> FunctionKey(std::u16string_view part) {
  int32_t n = 0;
  for (char16_t c : part.substr(1)) {
    if (c < u'0' || c > u'9') break;
    n = n * 10 + (c - u'0');
    if (n > kMaxFunctionNumber) return std::nullopt;
  }
  return static_cast<int16_t>(111 + n);
}

void ApplyPart(std::u16string_view part, Shortcut* s) {
  // This comes before the name and function key tests, so "F" alone is the letter F and not a
  // function key without a number.
  if (part.size() == 1) {
    s->key = static_cast<int16_t>(com::UpperChar(part[0]));
    return;
  }
  for (const KeyName& k : kKeyNames) {
    if (k.name != part) continue;
    s->shift = static_cast<int16_t>(s->shift | k.shift);  // "adds" to a mask of distinct bits
    if (k.key != 0) s->key = k.key;
    return;
  }
  if (part.starts_with(u'F'))
    if (std::optional<int16_t> key = FunctionKey(part)) s->key = *key;
}

bool IsConsideredAlone(int32_t vk) { return (vk >= VK_F1 && vk <= VK_F12) || vk == VK_ESCAPE || vk == VK_DELETE; }

}  // namespace

Shortcut ParseShortcutText(std::u16string_view text) {
  Shortcut s;
  text = com::Trim(text);
  // The text is copied before the loop, which eats the view from the front.
  s.text = std::u16string(text);
  while (!text.empty()) {
    // Without a "+" find gives npos, and substr then takes the whole rest as the last part. After
    // "Ctrl+" the remaining text is empty and the loop ends with the mask alone.
    size_t plus = text.find(u'+');
    ApplyPart(text.substr(0, plus), &s);
    if (plus == std::u16string_view::npos) break;
    text.remove_prefix(plus + 1);
  }
  return s;
}

void cPopupMenu::ParseShortcut(int32_t lIndex, std::u16string_view sShortcut) {
  tMenuItem& item = Record(lIndex);
  Shortcut s = ParseShortcutText(sShortcut);
  item.sShortcut = std::move(s.text);
  item.iShortcutShift = s.shift;
  item.iShortcutKey = s.key;
}

// Enabled state, sub-menu and whether a menu is shown do not matter.
bool cPopupMenu::HandleShortcutKey(int32_t vKey, int32_t iShift) {
  for (int32_t i = 1; i <= Count(); ++i) {
    const tMenuItem& item = Record(i);
    // Key 0 means no shortcut and must not match. The masks have to be equal, so Ctrl+Shift+K (3)
    // does not fire an item with Ctrl+K (2).
    if (item.iShortcutKey != 0 && item.iShortcutShift == iShift && item.iShortcutKey == vKey) {
      // A handler may release this object or change its items, so nothing here touches the object
      // or the item reference after the event.
      Click.Raise(i);
      return true;
    }
  }
  return false;
}

// MNC_EXECUTE with the entry's position in the native menu, which for an
// inserted item is earlier than its index suggests.
int32_t cPopupMenu::FindMnemonicItem(HMENU hMenu, int32_t iChar) const {
  const std::u16string wanted(1, com::UpperChar(static_cast<char16_t>(iChar)));
  const int32_t n = GetMenuItemCount(hMenu);
  for (int32_t position = 0; position < n; ++position) {
    // ItemForID gives 0 for an entry that belongs to no item, and Record(0) would raise an error,
    // hence the test for index > 0.
    const int32_t index = ItemForID(EntryIDAt(hMenu, position));
    if (index > 0 && Record(index).sAccelerator == wanted) return MenuCharResult(MNC_EXECUTE, position);
  }
  return 0;
}

MenuKeyRegistry& MenuKeys() { return session::State<MenuKeyRegistry>(); }

void RegisterMenuForKeys(cPopupMenu* menu) {
  MenuKeyRegistry& keys = MenuKeys();
  // The empty handle is tested as well as the list, so a second hook is not set while one is held.
  if (keys.menus.empty() && keys.hook == HHOOK{})
    keys.hook = SetWindowsHookExA(WH_KEYBOARD, &MenuKeyboardProc, 0, GetCurrentThreadId());
  if (std::ranges::find(keys.menus, menu) == keys.menus.end()) keys.menus.push_back(menu);
}

void UnregisterMenuForKeys(cPopupMenu* menu) {
  MenuKeyRegistry& keys = MenuKeys();
  std::erase(keys.menus, menu);
  if (keys.menus.empty() && keys.hook != HHOOK{}) {
    UnhookWindowsHookEx(keys.hook);
    keys.hook = HHOOK{};
  }
}

LRESULT MenuKeyboardProc(int32_t nCode, WPARAM wParam, LPARAM lParam) {
  try {
    MenuKeyRegistry& keys = MenuKeys();
    const HHOOK hook = keys.hook;
    if (nCode != HC_ACTION || keys.menus.empty() || UnpackKeyFlags(lParam).released)
      return CallNextHookEx(hook, nCode, wParam, lParam);
    const bool shift = GetAsyncKeyState(VK_SHIFT) != 0;
    const bool ctrl = GetAsyncKeyState(VK_CONTROL) != 0;
    const bool alt = UnpackKeyFlags(lParam).alt;
    // Shift does not count here: Shift+K goes on as typing, while Shift+F5 is still looked up
    // because F5 is considered alone.
    if (!alt && !ctrl && !IsConsideredAlone(wParam)) return CallNextHookEx(hook, nCode, wParam, lParam);
    const int32_t mask = (alt ? 4 : 0) + (ctrl ? 2 : 0) + (shift ? 1 : 0);
    // Latest registered first. A Click handler may release objects, so
    // each is looked up again before it is asked.
    const std::vector<cPopupMenu*> snapshot = keys.menus;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
      if (std::ranges::find(MenuKeys().menus, *it) == MenuKeys().menus.end()) continue;
      if ((*it)->HandleShortcutKey(wParam, mask)) return 1;
    }
    // The hook is read again from the registry, since a handler may have removed it or set a new
    // one during the loop.
    return CallNextHookEx(MenuKeys().hook, nCode, wParam, lParam);
  } catch (const com::Error&) {
    return 0;
  }
}

}  // namespace popupmenu
