/*
 * Runs popup menus through scripted key presses and clicks and checks what comes back: the
 * returned index, the events raised, the messages the owner window received and the places on
 * screen. A script is handed to the driver before the menu is shown, because the show call returns
 * only when the loop has ended. What can be seen only while a menu is open is therefore copied by
 * a step queued ahead of the script. Other tests skip the loop and send messages to the subclassed
 * owner, or call the object directly.
 */
#include <gtest/gtest.h>

#include "addin/popupmenu/popup_test_fixture.h"
#include "platform/com/error.h"
#include "platform/win32/packing.h"

namespace popupmenu {
namespace {

using namespace win32;

class ShowTest : public PopupMenuTest {
 protected:
  // Shows the top-level menu at 0, 0 with a script; the result.
  int32_t Show(std::string_view script) {
    driver().Script(script);
    // Dropped here so that a test finds only the messages of this one show.
    received.clear();
    return menu->ShowPopupMenu(0, 0);
  }
  // What the loop showed, taken by a step of the script.
  void Capture() {
    // The step is queued, so Capture has to come before the script that closes the menu;
    // afterwards the tracker would have nothing open to copy.
    driver().Then([this] {
      open = context.menus().tracker->open();
      exclude = context.menus().tracker->exclude();
    });
  }
  std::vector<OpenPopup> open;
  // Stays empty when the menu was shown without a rectangle to keep clear.
  std::optional<RECT> exclude;
};

TEST_F(ShowTest, AnEmptyObjectShowsNothingAndSendsNothing) {
  received.clear();
  EXPECT_EQ(menu->ShowPopupMenu(0, 0), 0);
  EXPECT_EQ(menu->ShowPopupAbsolute(0, 0), 0);
  EXPECT_TRUE(received.empty());
}

TEST_F(ShowTest, ChoosingReturnsTheIndexAndRaisesClickAfterTheLoop) {
  AddAll({{u"One", 0}, {u"Two", 0}});
  RememberProc();
  std::vector<int32_t> order;  // messages seen by the owner, then the click
  menu->Click.Connect([&](int32_t) { order.push_back(-1); });
  EXPECT_EQ(Show("down, down, enter"), 2);
  EXPECT_EQ(clicks, (std::vector<int32_t>{2}));
  EXPECT_FALSE(Subclassed());
  // Stops the test here if too little arrived, since front() and back() of an empty vector are
  // undefined.
  ASSERT_GE(received.size(), 2u);
  EXPECT_EQ(received.front().msg, WM_ENTERMENULOOP);
  EXPECT_EQ(received.front().wParam, 1);
  EXPECT_EQ(received.back().msg, WM_EXITMENULOOP);
  // The owner's own procedure sees no owner-drawing messages: the object
  // consumed them.
  EXPECT_TRUE(Messages(WM_DRAWITEM).empty());
  EXPECT_TRUE(Messages(WM_MEASUREITEM).empty());
}

TEST_F(ShowTest, NothingChosenGivesZeroAndNoClick) {
  AddAll({{u"One", 0}});
  EXPECT_EQ(Show("click outside"), 0);
  EXPECT_EQ(Show("down, esc"), 0);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ShowTest, ASubclassedObjectReturnsTheIndexWithoutClick) {
  AddAll({{u"One", 0}, {u"Two", 0}});
  RememberProc();
  // With the subclassing already in place, Show neither raises Click nor detaches the object at
  // its end.
  menu->CreateSubClass(owner);
  // The script counts entries from 0 and the object counts items from 1, so entry 1 is item 2.
  EXPECT_EQ(Show("click entry 1"), 2);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(Subclassed());
  // While subclassed a WM_COMMAND of an item raises Click and goes on to
  // the window; one of no item is answered with 1.
  received.clear();
  EXPECT_EQ(SendMessageA(owner, WM_COMMAND, menu->IDForItem(1), 0), 0);
  EXPECT_EQ(clicks, (std::vector<int32_t>{1}));
  EXPECT_EQ(Messages(WM_COMMAND).size(), 1u);
  EXPECT_EQ(SendMessageA(owner, WM_COMMAND, 999, 0), 1);
  EXPECT_EQ(SendMessageA(owner, WM_COMMAND, menu->IDForItem(1), 0x1234), 0);  // from a control
  EXPECT_EQ(clicks.size(), 1u);
  menu->DestroySubClass();
  EXPECT_FALSE(Subclassed());
}

TEST_F(ShowTest, PositionsAreTwipsInTheOwnersClientArea) {
  AddAll({{u"One", 0}});
  Capture();
  driver().Script("esc");
  // The owner's client area starts at 100, 100, hence 110 and 120 below.
  menu->ShowPopupMenu(150, 300);  // 10, 20 pixels
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].rect.left, 110);
  EXPECT_EQ(open[0].rect.top, 120);
  Capture();
  driver().Script("esc");
  // Screen pixels are taken as they are: no division by 15 and no client origin added.
  menu->ShowPopupAbsolute(7, 9);
  EXPECT_EQ(open[0].rect.left, 7);
  EXPECT_EQ(open[0].rect.top, 9);
}

TEST_F(ShowTest, TheExclusionRectangleChoosesTrackPopupMenuEx) {
  AddAll({{u"One", 0}});
  struct Case {
    int32_t left, top, right, bottom;
    bool ex;
  };
  // The second case is an empty rectangle away from the origin, the third has a width but no
  // height. Only a rectangle without either is left out.
  const Case cases[] = {{0, 0, 0, 0, false}, {30, 45, 30, 45, false}, {0, 0, 150, 0, true}, {0, 0, 150, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    Capture();
    driver().Script("esc");
    // Cleared so that a rectangle left from the case before cannot pass for this one's.
    exclude.reset();
    menu->ShowPopupMenu(0, 0, c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(exclude.has_value(), c.ex);
    if (c.ex) {
      // 150 twips are 10 pixels, so the right side is 100 + 10. The bottom is 100 for the third
      // case and 100 + 300 / 15 = 120 for the fourth.
      EXPECT_EQ(*exclude, (RECT{100, 100, 110, 100 + c.bottom / 15}));
    }
  }
}

TEST_F(ShowTest, InitPopupMenuIsRaisedForSubMenusOnlyAndMayRefillThem) {
  // The number beside each caption is the parent's index. The placeholder gives B a sub-menu,
  // without which there would be nothing to open and no event.
  AddAll({{u"A", 0}, {u"B", 0}, {u"placeholder", 2}});
  std::vector<int32_t> inits;
  menu->InitPopupMenu.Connect([&](int32_t parent) {
    inits.push_back(parent);
    // Clearing removes item 3, so the two fresh items become 3 and 4, and the script's last "down"
    // reaches 4.
    menu->ClearSubMenusOfItem(com::Variant(parent));
    menu->AddItem(u"fresh one", u"", 0, parent);
    menu->AddItem(u"fresh two", u"", 0, parent);
  });
  EXPECT_EQ(Show("down, down, right, down, enter"), 4);
  EXPECT_EQ(inits, (std::vector<int32_t>{2}));
  EXPECT_EQ(menu->Caption(4), u"fresh two");
  EXPECT_EQ(clicks, (std::vector<int32_t>{4}));
}

TEST_F(ShowTest, InitPopupMenuFindsTheParentOfASubMenuWithAnInsertedItem) {
  AddAll({{u"A", 0}, {u"B", 0}, {u"B1", 2}});
  // The new item gets index 4 but stands before B1, so opening the sub-menu and pressing enter
  // chooses 4.
  menu->InsertItem(u"B0", com::Variant(int32_t{3}));
  std::vector<int32_t> inits;
  menu->InitPopupMenu.Connect([&](int32_t parent) { inits.push_back(parent); });
  EXPECT_EQ(Show("down, down, right, enter"), 4);
  EXPECT_EQ(inits, (std::vector<int32_t>{2}));
}

TEST_F(ShowTest, HighlightsRaiseItemHighlightOrMenuExit) {
  AddAll({{u"A", 0}, {u"B", 0}, {u"B1", 2}});
  menu->Enabled(1, false);
  std::vector<std::string> events;
  menu->ItemHighlight.Connect([&](int32_t i, bool enabled, bool separator) {
    events.push_back("item " + std::to_string(i) + (enabled ? " enabled" : " disabled") + (separator ? " sep" : ""));
  });
  menu->MenuExit.Connect([&] { events.push_back("exit"); });
  Show("down, down, esc");
  // The second "down" lands on B, which holds a sub-menu and is reported by its position, 1. No
  // identifier matches that, so it reads as an exit; closing with esc adds no event.
  EXPECT_EQ(events, (std::vector<std::string>{"item 1 disabled", "exit"}));
}

TEST_F(ShowTest, MeasuringGivesEveryItemOfAMenuTheSameWidthAndShortcutColumn) {
  // The item under "Sub" turns that entry into one with a sub-menu, which must still share the
  // common width.
  AddAll({{u"Open", 0}, {u"Save &As\tCtrl+Shift+S", 0}, {u"-", 0}, {u"Sub", 0}, {u"x", 4}});
  Show("esc");
  // 32 + 6 x 7 characters ("&" not counted), + 8, + 6 x 12 for the shortcut.
  for (int32_t i : {1, 2, 4}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menu->MenuItemWidth(i), 32 + 42 + 8 + 72);
    EXPECT_EQ(menu->MenuItemHeight(i), 22);
    EXPECT_EQ(menu->Record(i).lShortcutLeft, 32 + 42 + 8);
  }
  // The separator keeps its own width and takes no part in the widening.
  EXPECT_EQ(menu->MenuItemWidth(3), 32);
  EXPECT_EQ(menu->MenuItemHeight(3), 6);
  EXPECT_EQ(menu->MenuItemWidth(5), 0);  // its menu was never shown
}

TEST_F(ShowTest, OwnerDrawnItemsGoThroughTheEvents) {
  AddAll({{u"Mine", 0}, {u"Theirs", 0}});
  menu->OwnerDraw(1, true);
  // Only item 1 is owner-drawn, so these sizes must not reach "Theirs".
  menu->MeasureItem.Connect([](int32_t, int32_t& w, int32_t& h) {
    w = 200;
    h = 40;
  });
  std::vector<std::tuple<int32_t, bool, int32_t>> draws;  // index, selected, right edge
  // False tells the object that the handler has drawn the item, so no default drawing follows.
  bool do_default = false;
  menu->DrawItem.Connect([&](int32_t, int32_t i, int32_t&, int32_t&, int32_t& r, int32_t&, bool selected, bool, bool,
                             bool& dflt) {
    draws.emplace_back(i, selected, r);
    dflt = do_default;
  });
  Capture();
  Show("down, esc");
  EXPECT_EQ(menu->MenuItemWidth(1), 200);
  EXPECT_EQ(menu->MenuItemHeight(1), 40);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].entries[0].bottom - open[0].entries[0].top, 40);
  // The right edge: the frame, the 200 the handler gave, and the 12 the system adds.
  EXPECT_EQ(draws, (std::vector<std::tuple<int32_t, bool, int32_t>>{{1, false, 215}, {1, true, 215}}));
}

TEST_F(ShowTest, MnemonicsChooseByPositionAndUnknownCharactersGoToTheOwner) {
  AddAll({{u"&Open", 0}, {u"&Save", 0}, {u"&Cut", 0}});
  EXPECT_EQ(Show("type c"), 3);
  // The answer the loop got was MNC_EXECUTE with position 2.
  EXPECT_EQ(menu->WindowProc(owner, WM_MENUCHAR, MAKEWPARAM('c', MF_POPUP), menu->hMenu(1)), 0x20002);
  // The owner's reply closes the menu, so the unknown character ends the loop with nothing chosen.
  owner_menuchar_answer = MAKELONG(0, MNC_CLOSE);
  EXPECT_EQ(Show("type q"), 0);
  // Once before the object sees it (pre-processing), once passed on.
  EXPECT_EQ(Messages(WM_MENUCHAR).size(), 2u);
  EXPECT_EQ(clicks, (std::vector<int32_t>{3}));
}

// An inserted item stands earlier in the menu than its index.
TEST_F(ShowTest, MnemonicsChooseTheItemAtItsPlaceInTheMenu) {
  // After both insertions the top level reads Cut, Alpha, Beta, Sub and the sub-menu Yank, Xray.
  // Cut is at position 0 with index 5, so a reply built from the index would choose the wrong
  // entry.
  AddAll({{u"&Alpha", 0}, {u"&Beta", 0}, {u"&Sub", 0}, {u"&Xray", 3}});
  menu->InsertItem(u"&Cut", com::Variant(int32_t{1}));   // 5, shown first
  menu->InsertItem(u"&Yank", com::Variant(int32_t{4}));  // 6, first in the sub-menu
  const struct {
    const char* script;
    int32_t chosen;
  } cases[] = {{"type a", 1}, {"type b", 2}, {"type c", 5}, {"type s, type x", 4}, {"type s, type y", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Show(c.script), c.chosen);
  }
}

TEST_F(ShowTest, SettingsChangeRecreatesEveryEntry) {
  AddAll({{u"A", 0}, {u"B", 0}, {u"B1", 2}});
  // Shown once so that the entries have been measured; otherwise the check for an unmeasured entry
  // below would prove nothing.
  Show("esc");
  menu->CreateSubClass(owner);
  EXPECT_EQ(SendMessageA(owner, WM_WININICHANGE, 0, 0), 0);
  EXPECT_FALSE(context.menus().Find(menu->hMenu(1))->measured);
  // The sub-menu has to survive the replacement: the handle at position 1 is still the identifier
  // of B.
  EXPECT_EQ(GetSubMenu(menu->hMenu(1), 1), menu->IDForItem(2));
  EXPECT_EQ(menu->Count(), 3);
}

TEST_F(ShowTest, EmulateMenuClickRaisesClickForAnItsIdentifier) {
  AddAll({{u"A", 0}, {u"B", 0}});
  menu->EmulateMenuClick(menu->IDForItem(2));
  menu->EmulateMenuClick(12345);
  EXPECT_EQ(clicks, (std::vector<int32_t>{2}));
}

TEST_F(ShowTest, AFailingSubclassStopsTheShow) {
  WindowSpec window_spec;
  window_spec.process_id = 0x4444;  // another process's window
  HWND foreign = NewWindow(window_spec);
  menu->hWndOwner(foreign);
  AddAll({{u"A", 0}});
  driver().Script("down, enter");
  EXPECT_THROW(menu->ShowPopupMenu(0, 0), com::Error);
  // The script is still waiting, which shows that the error came before the loop began.
  EXPECT_FALSE(driver().idle());  // no menu was tracked
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ShowTest, AClickHandlerMayReleaseTheObject) {
  AddAll({{u"A", 0}});
  RememberProc();
  // This drops the test's only reference while Show is still running. The object lives on until
  // Show returns and is then destroyed with its menus, as the last check confirms.
  menu->Click.Connect([&](int32_t) { menu.reset(); });
  driver().Script("down, enter");
  EXPECT_EQ(menu->ShowPopupMenu(0, 0), 1);
  EXPECT_EQ(menu, nullptr);
  EXPECT_FALSE(Subclassed());
  EXPECT_EQ(context.menus().live_count(), 0u);
}

}  // namespace
}  // namespace popupmenu
