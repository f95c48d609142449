/*
 * Drives the menu loop with scripted keys and mouse steps and checks the messages its owner
 * receives, the menus on the screen and the returned choice. The fixture's window procedure copies
 * what arrives into received, measured and drawn, and Track clears these before it starts a loop,
 * so assertions see the latest loop alone. Steps queued with Script before Track run ahead of
 * Track's own, and Then puts a callback between them. Such callbacks look at the open menus
 * through context.menus().tracker, which is null again once the loop has ended.
 */
#include "platform/win32/menu_tracking.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/context.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/menus.h"
#include "platform/win32/packing.h"
#include "platform/win32/test_fixture.h"

namespace win32 {
namespace {

constexpr UINT kOD = MF_OWNERDRAW;

// An owner window that measures every entry 100 x 20, records the drawing
// calls and answers WM_MENUCHAR as told.
class TrackingTest : public Win32Test {
 protected:
  // One WM_DRAWITEM, copied field by field because the structure serves only the message being
  // handled, while the tests read these values after the loop has returned.
  struct Drawn {
    UINT id, action, state;
    RECT rect;
  };

  void SetUp() override {
    WindowSpec window_spec;
    window_spec.x = 100;
    window_spec.y = 100;
    window_spec.width = 300;
    window_spec.height = 200;
    window_spec.proc = [this](HWND hwnd, LONG msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // Answered before anything is recorded, so creation leaves no trace in received. Zero lets
      // the creation go on; -1 would cancel it.
      if (msg == WM_CREATE) return 0;
      received.push_back({hwnd, msg, wParam, lParam});
      // Runs before the answer is given, so a test can change or destroy menus from inside the
      // very message the loop is waiting on.
      if (on_message) on_message(msg, wParam, lParam);
      if (msg == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT* mis = StructFromLParam<MEASUREITEMSTRUCT>(lParam);
        measured.push_back(mis->itemID);
        mis->itemWidth = 100;
        mis->itemHeight = 20;
        return 1;
      }
      if (msg == WM_DRAWITEM) {
        const DRAWITEMSTRUCT* dis = StructFromLParam<DRAWITEMSTRUCT>(lParam);
        drawn.push_back({dis->itemID, dis->itemAction, dis->itemState, dis->rcItem});
        return 1;
      }
      if (msg == WM_MENUCHAR) return menuchar_answer;
      return 0;
    };
    owner = NewWindow(window_spec);
  }

  HMENU MenuOf(std::initializer_list<std::pair<int32_t, UINT>> entries) {
    HMENU m = CreatePopupMenu();
    // The literal 0 is an exact match for the int32_t overload. The text overload would clear
    // MF_OWNERDRAW and no owner drawing would be recorded. Separators get the flag too, so they
    // are measured and painted by the owner like other entries.
    for (auto [id, flags] : entries) AppendMenuA(m, kOD | flags, id, 0);
    return m;
  }

  // Adds the script to whatever steps are already queued, then forgets earlier messages and runs
  // the loop to its end. The result is the chosen identifier only with TPM_RETURNCMD; with flags 0
  // it merely tells success.
  int32_t Track(HMENU m, std::string_view script, UINT flags = TPM_RETURNCMD, POINT at = {10, 10},
                const TPMPARAMS* params = nullptr) {
    context.scripted_menu_driver().Script(script);
    received.clear();
    drawn.clear();
    measured.clear();
    return TrackPopupMenuEx(m, flags, at.x, at.y, owner, params);
  }

  // The WM_MENUSELECT messages as (LOWORD(wParam), HIWORD(wParam), lParam).
  std::vector<std::tuple<int32_t, int32_t, int32_t>> Selects() const {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> out;
    for (const Received& r : Only(WM_MENUSELECT)) out.emplace_back(LOWORD(r.wParam), HIWORD(r.wParam), r.lParam);
    return out;
  }

  HWND owner{};
  std::vector<Drawn> drawn;
  std::vector<UINT> measured;
  LRESULT menuchar_answer = 0;
  std::function<void(LONG, WPARAM, LPARAM)> on_message;
};

TEST_F(TrackingTest, KeyboardChoiceRunsTheWholeConversation) {
  HMENU m = MenuOf({{1, 0}, {2, 0}, {3, 0}});
  EXPECT_EQ(Track(m, "down, down, enter"), 2);

  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front(), (Received{owner, WM_INITMENUPOPUP, m, 0}));
  EXPECT_EQ(measured, (std::vector<UINT>{1, 2, 3}));
  // The first three drawings are the full painting on opening. Their rectangles count from the
  // menu's own surface: the frame of 3 shows in them, the tracking point (10, 10) does not.
  ASSERT_GE(drawn.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[i].action, ODA_DRAWENTIRE);
    // 100 answered, plus the check-mark width less one that the system adds.
    EXPECT_EQ(drawn[i].rect, (RECT{3, 3 + 20 * i, 115, 23 + 20 * i}));
  }
  // Highlight 1, then 1 unselected and 2 selected.
  EXPECT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn[3].id, 1u);
  EXPECT_EQ(drawn[3].state, ODS_SELECTED);
  EXPECT_EQ(drawn[4].id, 1u);
  EXPECT_EQ(drawn[4].state, 0u);
  EXPECT_EQ(drawn[5].id, 2u);
  EXPECT_EQ(drawn[5].action, ODA_SELECT);
  const int32_t hilite = static_cast<int32_t>(kOD | MF_HILITE);
  // Entries are reported by identifier with their own flags plus MF_HILITE. The last message, with
  // flags 0xFFFF and menu 0, tells the owner that the loop has ended.
  EXPECT_EQ(Selects(), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{
                           {1, hilite, m}, {2, hilite, m}, {0, 0xFFFF, 0}}));
  EXPECT_TRUE(context.scripted_menu_driver().idle());
  EXPECT_EQ(context.menus().tracker, nullptr);
}

TEST_F(TrackingTest, SeparatorsAreSkippedDisabledEntriesHighlightedButNotChosen) {
  HMENU m = MenuOf({{1, MF_GRAYED}, {0, MF_SEPARATOR}, {3, MF_CHECKED}});
  // The highlight goes to 1, where enter does nothing and the loop stays open, then over the
  // separator to 3, up to 1, and up again past the top round to 3, which enter chooses.
  EXPECT_EQ(Track(m, "down, enter, down, up, up, enter"), 3);
  // The grayed entry was painted selected with its state flags.
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn[3].id, 1u);
  EXPECT_EQ(drawn[3].state, ODS_SELECTED | ODS_GRAYED);
  bool checked_drawn = false;
  for (const Drawn& d : drawn) checked_drawn |= d.id == 3 && d.state == (ODS_SELECTED | ODS_CHECKED);
  EXPECT_TRUE(checked_drawn);
}

TEST_F(TrackingTest, SubMenusOpenBesideTheirEntry) {
  HMENU sub = MenuOf({{11, 0}, {12, 0}});
  HMENU m = MenuOf({{1, 0}});
  AppendMenuA(m, kOD | MF_POPUP, sub, 0);
  std::vector<OpenPopup> seen;
  context.scripted_menu_driver().Script("down, down, right");
  context.scripted_menu_driver().Then([&] { seen = context.menus().tracker->open(); });
  // The earlier steps open the sub-menu with 11 already highlighted, so one more down reaches 12.
  // The callback has copied the open menus by then, as nothing is left to look at after the
  // return.
  EXPECT_EQ(Track(m, "down, enter"), 12);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].menu, sub);
  EXPECT_EQ(seen[1].rect.left, seen[0].rect.right);
  // The sub-menu starts higher by its frame of 3, which puts its first entry level with the parent
  // entry that opened it.
  EXPECT_EQ(seen[1].rect.top, seen[0].entries[1].top - 3);
  std::vector<Received> inits = Only(WM_INITMENUPOPUP);
  ASSERT_EQ(inits.size(), 2u);
  // The low word of lParam is the position of the entry in the parent menu, here 1; the top-level
  // menu is announced with 0.
  EXPECT_EQ(inits[1], (Received{owner, WM_INITMENUPOPUP, sub, MAKELPARAM(1, 0)}));
  // The popup entry is named by its position, with MF_POPUP.
  auto selects = Selects();
  ASSERT_GE(selects.size(), 2u);
  EXPECT_EQ(std::get<0>(selects[1]), 1);
  EXPECT_NE(std::get<1>(selects[1]) & static_cast<int32_t>(MF_POPUP), 0);
  EXPECT_EQ(std::get<2>(selects[1]), m);
}

TEST_F(TrackingTest, EscClosesTheInnermostMenuThenTheLoop) {
  HMENU sub = MenuOf({{11, 0}});
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, kOD | MF_POPUP, sub, 0);
  size_t open_after_first_esc = 0;
  context.scripted_menu_driver().Script("down, right, esc");
  context.scripted_menu_driver().Then([&] { open_after_first_esc = context.menus().tracker->open().size(); });
  // This second esc acts on the top-level menu, since the first one closed just the sub-menu and
  // left one menu open.
  EXPECT_EQ(Track(m, "esc"), 0);
  EXPECT_EQ(open_after_first_esc, 1u);
}

TEST_F(TrackingTest, MouseInputTable) {
  struct Case {
    const char* script;
    int32_t chosen;
  };
  const Case cases[] = {
      {"click entry 2", 3},
      {"click outside", 0},
      {"click entry 1, click entry 0", 1},  // a separator is not chosen
      {"click entry 3, esc", 0},            // nor is a disabled entry
      {"hover entry 2, enter", 3},
  };
  HMENU m = MenuOf({{1, 0}, {0, MF_SEPARATOR}, {3, 0}, {4, MF_DISABLED}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Track(m, c.script), c.chosen);
    // An idle driver shows that the script was used up, so a click that chooses nothing really
    // left the loop running for the step after it.
    EXPECT_TRUE(context.scripted_menu_driver().idle());
  }
}

TEST_F(TrackingTest, MenuCharAnswersDecide) {
  struct Case {
    LRESULT answer;
    int32_t chosen;
    size_t beeps;
  };
  // The low word of an answer is a position, not an identifier: MNC_EXECUTE with 1 runs the second
  // entry, whose identifier is 2.
  const Case cases[] = {
      {MAKELONG(1, MNC_EXECUTE), 2, 0},
      {MAKELONG(0, MNC_CLOSE), 0, 0},
      {MAKELONG(0, MNC_IGNORE), 0, 1},
  };
  HMENU m = MenuOf({{1, 0}, {2, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    menuchar_answer = c.answer;
    // The list of shown things grows across the cases, so the beeps of one case are the difference
    // in its size.
    size_t before = context.scripted_driver().shown().size();
    // After MNC_IGNORE the loop goes on and needs an esc to end; the other two answers end it by
    // themselves.
    EXPECT_EQ(Track(m, c.chosen == 0 && c.beeps ? "type b, esc" : "type b"), c.chosen);
    std::vector<Received> chars = Only(WM_MENUCHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0], (Received{owner, WM_MENUCHAR, MAKEWPARAM('b', MF_POPUP), m}));
    EXPECT_EQ(context.scripted_driver().shown().size() - before, c.beeps);
  }
}

TEST_F(TrackingTest, StringMnemonicsAreMatchedByTheLoop) {
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, 1, "&Open");
  AppendMenuA(m, MF_STRING, 2, "&Save");
  // A lower-case s finds the mnemonic of "&Save", so case does not matter, and the owner is not
  // asked.
  EXPECT_EQ(Track(m, "type s"), 2);
  EXPECT_TRUE(Only(WM_MENUCHAR).empty());
  EXPECT_TRUE(measured.empty());  // string entries are not measured by the owner
}

TEST_F(TrackingTest, WithoutReturnCmdTheChoiceIsPostedAsCommand) {
  HMENU m = MenuOf({{7, 0}});
  // Here 1 means that tracking worked, not which entry was chosen. The command is posted, so it
  // reaches the window only when the messages are pumped.
  EXPECT_EQ(Track(m, "down, enter", 0), 1);
  received.clear();
  PumpMessages();
  EXPECT_EQ(Only(WM_COMMAND), (std::vector<Received>{{owner, WM_COMMAND, 7, 0}}));
  EXPECT_EQ(Track(m, "esc", 0), 1);
  PumpMessages();
  EXPECT_TRUE(Only(WM_COMMAND).empty());
}

TEST_F(TrackingTest, EntriesAreMeasuredAgainOnlyAfterTheMenuChanged) {
  HMENU m = MenuOf({{1, 0}, {2, 0}});
  Track(m, "esc");
  EXPECT_EQ(measured.size(), 2u);
  Track(m, "esc");
  EXPECT_TRUE(measured.empty());
  // The first 2 is a command identifier, as MF_BYPOSITION is not given. Changing this one entry
  // makes the loop measure both again, because the measured mark belongs to the menu as a whole.
  ModifyMenuA(m, 2, kOD | MF_CHECKED, 2, 0);
  Track(m, "esc");
  EXPECT_EQ(measured.size(), 2u);
}

TEST_F(TrackingTest, BreakFlagsStartColumns) {
  HMENU m = MenuOf({{1, 0}, {2, MF_MENUBREAK}, {3, 0}, {4, MF_MENUBARBREAK}});
  std::vector<OpenPopup> seen;
  context.scripted_menu_driver().Then([&] { seen = context.menus().tracker->open(); });
  Track(m, "esc");
  ASSERT_EQ(seen.size(), 1u);
  const auto& e = seen[0].entries;
  const int32_t x = seen[0].rect.left, y = seen[0].rect.top;
  // Each entry is 100 wide as answered plus 12 the system adds.
  EXPECT_EQ(e[0], (RECT{x + 3, y + 3, x + 115, y + 23}));
  EXPECT_EQ(e[1], (RECT{x + 115, y + 3, x + 227, y + 23}));
  EXPECT_EQ(e[2], (RECT{x + 115, y + 23, x + 227, y + 43}));
  // The second column ends at 227, the dividing line takes 4, and 231 plus a width of 112 gives
  // 343. The frame of 3 on the right makes the menu 346 wide.
  EXPECT_EQ(e[3], (RECT{x + 231, y + 3, x + 343, y + 23}));  // after a dividing line
  EXPECT_EQ(seen[0].rect.right - seen[0].rect.left, 346);
}

TEST_F(TrackingTest, ExclusionRectangleMovesTheMenuAside) {
  HMENU m = MenuOf({{1, 0}});
  struct Case {
    UINT flags;
    POINT expected;
  };
  // The point (10, 10) lies inside the excluded 60 x 40. Without TPM_VERTICAL the menu keeps its y
  // and moves right to 60; with it, the menu keeps its x and moves down to 40.
  const Case cases[] = {{TPM_RETURNCMD, {60, 10}}, {TPM_RETURNCMD | TPM_VERTICAL, {10, 40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    TPMPARAMS params;
    params.rcExclude = {0, 0, 60, 40};
    POINT at{};
    context.scripted_menu_driver().Then([&] {
      const RECT& r = context.menus().tracker->open()[0].rect;
      at = {r.left, r.top};
    });
    Track(m, "esc", c.flags, {10, 10}, &params);
    EXPECT_EQ(at, c.expected);
  }
}

// Owner drawing tells keyboard from mouse highlighting by the arrow keys'
// state while it paints.
TEST_F(TrackingTest, ArrowKeysAreDownWhileTheirHighlightIsPainted) {
  HMENU m = MenuOf({{1, 0}, {2, 0}});
  std::vector<bool> down_during_select;
  on_message = [&](LONG msg, WPARAM, LPARAM lParam) {
    if (msg == WM_DRAWITEM && StructFromLParam<DRAWITEMSTRUCT>(lParam)->itemAction == ODA_SELECT)
      down_during_select.push_back(GetAsyncKeyState(VK_DOWN) != 0);
  };
  Track(m, "down, hover entry 1, esc");
  // One selection drawing comes from the key, with the arrow down. The hover causes two, entry 0
  // losing the highlight and entry 1 gaining it, both with the arrow up.
  EXPECT_EQ(down_during_select, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0);
}

TEST_F(TrackingTest, RefusesBadHandlesAndNestedTracking) {
  HMENU m = MenuOf({{1, 0}});
  EXPECT_EQ(TrackPopupMenu(m + 999, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 0, 0, 0, HWND{12345}, nullptr), 0);
  // Starts at -1 so that a 0 afterwards proves the callback ran and the inner call was refused.
  // The error code is read after the outer loop ends, which must therefore leave it alone.
  BOOL nested = -1;
  context.scripted_menu_driver().Then([&] { nested = TrackPopupMenu(m, TPM_RETURNCMD, 0, 0, 0, owner, nullptr); });
  Track(m, "esc");
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(GetLastError(), ERROR_POPUP_ALREADY_ACTIVE);
}

TEST_F(TrackingTest, NoMoreInputEndsTheLoopWithNothingChosen) {
  HMENU m = MenuOf({{1, 0}});
  // The script ends with an entry highlighted but not confirmed, and a highlight alone is not a
  // choice.
  EXPECT_EQ(Track(m, "down"), 0);
  EXPECT_EQ(std::get<2>(Selects().back()), 0);
}

TEST_F(TrackingTest, OwnerChangingMenusWhileTheyAreOpen) {
  // The owner fills the sub-menu when it opens, and destroys the whole menu
  // when its second entry is highlighted.
  HMENU sub = CreatePopupMenu();
  HMENU m = MenuOf({{1, 0}});
  AppendMenuA(m, kOD | MF_POPUP, sub, 0);
  AppendMenuA(m, kOD, 3, 0);
  on_message = [&](LONG msg, WPARAM wParam, LPARAM lParam) {
    // The sub-menu is still empty when this message arrives, so the loop has to read its entries
    // after the owner has answered, not before.
    if (msg == WM_INITMENUPOPUP && wParam == sub) AppendMenuA(sub, kOD, 11, 0);
    if (msg == WM_MENUSELECT && LOWORD(wParam) == 3 && lParam == m) DestroyMenu(m);
  };
  EXPECT_EQ(Track(m, "down, down, right, enter"), 11);
  // The third down highlights identifier 3 and the owner destroys the menu during that message.
  // The enter that follows finds nothing to choose, and the closing WM_MENUSELECT is still sent.
  EXPECT_EQ(Track(m, "down, down, down, enter"), 0);
  EXPECT_FALSE(IsMenu(m));
  EXPECT_EQ(std::get<2>(Selects().back()), 0);
}

TEST_F(TrackingTest, ScriptStepsThatCannotBeReadAreRefused) {
  for (const char* bad : {"jump", "click entry x", "type é", "ctrl+", "hover entry 1 2"}) {
    SCOPED_TRACE(bad);
    // The refusal comes from Script itself, before any loop runs, so a mistyped step cannot pass
    // as a test in which nothing was chosen.
    EXPECT_THROW(context.scripted_menu_driver().Script(bad), std::invalid_argument);
  }
}

}  // namespace
}  // namespace win32
