/*
 * Exercises adding, inserting, replacing, removing and toggling items, and compares the records
 * with the native menus behind them. Most tests share the fixture's menu and session context, and
 * count live native menus to show that none is left over. Item indexes in calls start at 1, while
 * ItemRecords() and native positions start at 0. Identifiers are handed out from 2049 upwards, so
 * the expected values follow from the order of the AddItem calls. The last two tests set up their
 * own sessions, because there the order in which session and menu end is what matters.
 */
#include <gtest/gtest.h>

#include "addin/popupmenu/native_entries.h"
#include "addin/popupmenu/popup_test_fixture.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/win32/menu_tracking.h"

namespace popupmenu {
namespace {

using namespace win32;

using ItemsTest = PopupMenuTest;

TEST_F(ItemsTest, IdentifiersStartAt2049AndClearGoesBack) {
  EXPECT_EQ(menu->AddItem(u"One"), 1);
  EXPECT_EQ(menu->AddItem(u"Two"), 2);
  EXPECT_EQ(menu->IDForItem(1), 2049);
  EXPECT_EQ(menu->IDForItem(2), 2050);
  // An index above Count gives 0 here instead of an error.
  EXPECT_EQ(menu->IDForItem(3), 0);
  EXPECT_EQ(menu->ItemForID(2050), 2);
  menu->Clear();
  EXPECT_EQ(menu->Count(), 0);
  // Clear destroys the top-level menu as well, so the next AddItem has to create a new one.
  EXPECT_EQ(context.menus().live_count(), 0u);
  menu->AddItem(u"Again");
  EXPECT_EQ(menu->IDForItem(1), 2049);
}

// A lone "-" is a separator, while "-" before text makes a header that is a separator only
// natively. A single "|" or "^" sets a break flag and disappears; a doubled "|" leaves one in the
// text and sets no flag.
TEST_F(ItemsTest, CaptionsBecomeRecordsAndNativeFlags) {
  struct Case {
    std::u16string caption;
    std::u16string displayed;
    int32_t height;
    UINT flags;  // of the native entry
    bool header;
  };
  // The default item height is 22, so a header is 16 high.
  const Case cases[] = {
      {u"-", u"-", 6, MF_OWNERDRAW | MF_SEPARATOR, false},
      {u"-Tools", u"Tools", 16, MF_OWNERDRAW | MF_SEPARATOR, true},
      {u"Save", u"Save", 22, MF_OWNERDRAW, false},
      {u"One|Two", u"OneTwo", 22, MF_OWNERDRAW | MF_MENUBARBREAK, false},
      {u"One||Two", u"One|Two", 22, MF_OWNERDRAW, false},
      {u"One^Two", u"OneTwo", 22, MF_OWNERDRAW | MF_MENUBREAK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.caption));
    menu->Clear();
    menu->AddItem(u"first");
    const int32_t i = menu->AddItem(c.caption);
    EXPECT_EQ(menu->Caption(i), c.displayed);
    EXPECT_EQ(menu->MenuItemHeight(i), c.height);
    EXPECT_EQ(menu->Header(i), c.header);
    EXPECT_EQ(NativeState(i), c.flags);
  }
}

// The tab and the text after it leave the displayed caption, but the "&" stays. The mnemonic A
// comes from "&a", upper-cased, and Alt is stored as 4.
TEST_F(ItemsTest, MnemonicAndShortcutFromTheCaption) {
  const int32_t i = menu->AddItem(u"S&ave\tAlt+A");
  const tMenuItem& item = menu->ItemRecords()[0];
  EXPECT_EQ(menu->Caption(i), u"S&ave");
  EXPECT_EQ(item.sAccelerator, u"A");
  EXPECT_EQ(item.sShortcut, u"Alt+A");
  EXPECT_EQ(item.iShortcutShift, 4);
  EXPECT_EQ(item.iShortcutKey, 'A');
}

// Text that reads as a number is always an index, even with blanks around it. So "5" finds nothing
// among three items although the third has that key. Other keys are compared with their case, and
// of the two items with key "x" the first wins.
TEST_F(ItemsTest, KeysNumbersAreIndexesOtherwiseTheFirstEqualKey) {
  menu->AddItem(u"a", u"", 0, 0, -1, false, true, u"x");
  menu->AddItem(u"b", u"", 0, 0, -1, false, true, u"x");
  menu->AddItem(u"c", u"", 0, 0, -1, false, true, u"5");
  struct Case {
    com::Variant key;
    int32_t index;
  };
  const Case cases[] = {{u"x", 1}, {u"2", 2}, {u" 3 ", 3}, {int32_t{2}, 2}, {u"5", 0},  // a number, out of range
                        {u"X", 0}, {u"", 0},  {u"0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.key.ToText()));
    EXPECT_EQ(menu->IndexForKey(c.key), c.index);
  }
}

TEST_F(ItemsTest, FirstChildTurnsTheEntryIntoAPopup) {
  AddAll({{u"File", 0}, {u"Edit", 0}});
  const HMENU top = menu->hMenu(1);
  EXPECT_EQ(menu->AddItem(u"Copy", u"", 0, 2), 3);
  // With its first child the parent's lID changes from 2050 to the sub-menu's handle, so a lookup
  // by 2050 fails and one by handle succeeds.
  const HMENU sub = menu->IDForItem(2);
  EXPECT_NE(sub, 2050);
  EXPECT_EQ(menu->ItemForID(2050), 0);
  EXPECT_EQ(menu->ItemForID(sub), 2);
  EXPECT_EQ(GetSubMenu(top, 1), sub);
  EXPECT_EQ(menu->hMenu(3), sub);
  EXPECT_EQ(menu->ItemRecords()[2].lParentID, sub);
  // A second child joins the existing sub-menu instead of creating another.
  menu->AddItem(u"Paste", u"", 0, 2);
  EXPECT_EQ(GetMenuItemCount(sub), 2);
  EXPECT_EQ(menu->IDForItem(4), 2052);  // the handle is no identifier
}

// Handles and identifiers share the lID field, so a handle equal to an identifier in use would
// make lookups ambiguous. The new menus get 2049 to 2052, each of them taken, and 2053 is the
// first that can be kept.
TEST_F(ItemsTest, SubMenuHandlesThatEqualIdentifiersAreSkipped) {
  AddAll({{u"a", 0}, {u"b", 0}, {u"c", 0}});
  const size_t live = context.menus().live_count();
  context.menus().SetNextHandle(2049);  // 2049..2051 are identifiers
  menu->AddItem(u"child", u"", 0, 1);     // identifier 2052 collides too
  EXPECT_EQ(menu->IDForItem(1), 2053);
  EXPECT_EQ(context.menus().live_count(), live + 1);  // the colliding ones were destroyed
}

// The 110 items and the child hold 2049 to 2159. Even the 101st handle, 2149, is taken, so the
// attempts end: the parent stays a plain item, the child has a record but no menu, and the
// rejected handles are all destroyed.
TEST_F(ItemsTest, NoSubMenuAfter101CollisionsLeavesTheItemWithoutEntry) {
  for (int i = 0; i < 110; ++i) menu->AddItem(u"x");
  const size_t live = context.menus().live_count();
  context.menus().SetNextHandle(2049);
  const int32_t child = menu->AddItem(u"child", u"", 0, 1);
  EXPECT_EQ(menu->hMenu(child), 0);
  EXPECT_EQ(menu->IDForItem(1), 2049);
  EXPECT_EQ(context.menus().live_count(), live);
}

TEST_F(ItemsTest, RemovingAParentRemovesDescendantsAndCompacts) {
  AddAll({{u"A", 0}, {u"B", 0}, {u"B1", 2}, {u"B1a", 3}, {u"C", 0}});
  const HMENU b_menu = menu->IDForItem(2), b1_menu = menu->IDForItem(3);
  // Takes B with B1 and B1a, two levels deep. A keeps 2049 and C keeps 2053, and C moves up to
  // index 2.
  menu->RemoveItem(com::Variant(int32_t{2}));
  ASSERT_EQ(menu->Count(), 2);
  EXPECT_EQ(menu->Caption(1), u"A");
  EXPECT_EQ(menu->Caption(2), u"C");
  EXPECT_FALSE(IsMenu(b_menu));
  EXPECT_FALSE(IsMenu(b1_menu));
  EXPECT_EQ(GetMenuItemCount(menu->hMenu(1)), 2);
  EXPECT_EQ(menu->AddItem(u"D"), 3);
  EXPECT_EQ(menu->IDForItem(3), 2054);  // after the highest remaining identifier, 2053
  // An unknown key is no error and removes nothing.
  menu->RemoveItem(u"nothing");
  EXPECT_EQ(menu->Count(), 3);
}

// Inserted items carry no parent fields; they go with the menu that holds
// them, at any depth, and so does a sub-menu left empty.
TEST_F(ItemsTest, RemovingAParentTakesItemsInsertedIntoItsSubMenus) {
  AddAll({{u"A", 0}, {u"B", 0}, {u"B1", 2}, {u"B1a", 3}, {u"C", 0}, {u"C1", 5}});
  menu->InsertItem(u"B0", com::Variant(int32_t{3}));   // 7, into B's sub-menu
  menu->InsertItem(u"B1-", com::Variant(int32_t{4}));  // 8, into B1's sub-menu
  const HMENU b_menu = menu->IDForItem(2), b1_menu = menu->IDForItem(3);
  menu->RemoveItem(com::Variant(int32_t{2}));
  ASSERT_EQ(menu->Count(), 3);
  EXPECT_EQ(menu->Caption(1), u"A");
  EXPECT_EQ(menu->Caption(2), u"C");
  EXPECT_EQ(menu->Caption(3), u"C1");
  EXPECT_FALSE(IsMenu(b_menu));
  EXPECT_FALSE(IsMenu(b1_menu));

  // C has moved to index 2 after the removal.
  const HMENU c_menu = menu->IDForItem(2);
  menu->ClearSubMenusOfItem(com::Variant(int32_t{2}));
  // The sub-menu is empty by now, so no item leads to it; it has to go because its owner is
  // removed.
  menu->RemoveItem(com::Variant(int32_t{2}));
  EXPECT_EQ(menu->Count(), 1);
  EXPECT_FALSE(IsMenu(c_menu));
}

TEST_F(ItemsTest, ClearSubMenusOfItemKeepsTheEmptySubMenu) {
  AddAll({{u"A", 0}, {u"x", 1}, {u"B", 0}, {u"y", 3}, {u"z", 3}});
  const HMENU sub = menu->IDForItem(3);
  // Takes y and z from under B, but leaves x, which belongs to A. B stays at index 3 because only
  // later records went.
  EXPECT_EQ(menu->ClearSubMenusOfItem(u"3"), 3);
  ASSERT_EQ(menu->Count(), 3);
  EXPECT_EQ(menu->Caption(2), u"x");
  EXPECT_EQ(menu->IDForItem(3), sub);
  EXPECT_TRUE(IsMenu(sub));
  EXPECT_EQ(GetMenuItemCount(sub), 0);
  EXPECT_EQ(menu->ClearSubMenusOfItem(u"missing"), 0);
  // New children go into the same sub-menu.
  menu->AddItem(u"w", u"", 0, 3);
  EXPECT_EQ(GetMenuItemCount(sub), 1);
}

TEST_F(ItemsTest, InsertItemGoesBeforeItsKeyInTheSameMenu) {
  AddAll({{u"A", 0}, {u"B", 0}, {u"B1", 2}});
  // The record is the fourth, though its native entry comes first in the sub-menu, ahead of B1.
  EXPECT_EQ(menu->InsertItem(u"B0", com::Variant(int32_t{3})), 4);
  const HMENU sub = menu->hMenu(3);
  EXPECT_EQ(menu->hMenu(4), sub);
  EXPECT_EQ(PositionOfEntry(sub, menu->IDForItem(4)), 0);
  // With an unknown key no record is added, so Count stays 4.
  EXPECT_EQ(menu->InsertItem(u"?", u"nokey"), 0);
  EXPECT_EQ(menu->Count(), 4);
}

TEST_F(ItemsTest, ReplaceItemRecreatesTheEntryInPlace) {
  AddAll({{u"A", 0}, {u"-Head", 0}, {u"C", 0}, {u"C1", 3}});
  const HMENU top = menu->hMenu(1);
  const HMENU sub = menu->IDForItem(3);
  EXPECT_EQ(menu->ReplaceItem(com::Variant(int32_t{2}), u"Plain", u"help"), 0);
  EXPECT_EQ(menu->Caption(2), u"Plain");
  EXPECT_TRUE(menu->Header(2));  // a caption without "-" leaves the header
  // Item 3 holds a sub-menu, so here lID is a handle. The new entry must keep that handle and its
  // position, or C1 would be cut off. The icon argument is left out, and item data and the check
  // mark change.
  EXPECT_EQ(menu->ReplaceItem(com::Variant(int32_t{3}), u"&Cut\tCtrl+X", std::nullopt, 7, std::nullopt, true), 0);
  EXPECT_EQ(PositionOfEntry(top, sub), 2);  // re-created, still holding its sub-menu
  EXPECT_EQ(GetSubMenu(top, 2), sub);
  EXPECT_NE(NativeState(3) & MF_CHECKED, 0u);
  EXPECT_EQ(menu->ItemData(3), 7);
  EXPECT_EQ(menu->ItemRecords()[2].iShortcutKey, 'X');
  EXPECT_EQ(menu->ItemRecords()[2].sAccelerator, u"C");
  // Changing an entry takes the measured state from its native menu, since the old sizes may no
  // longer fit.
  EXPECT_FALSE(context.menus().Find(top)->measured);
  EXPECT_EQ(menu->ReplaceItem(u"nokey", u"x"), 0);
}

TEST_F(ItemsTest, StateChangesModifyTheNativeEntry) {
  AddAll({{u"A", 0}, {u"B", 0}, {u"B1", 2}});
  menu->Checked(1, true);
  EXPECT_EQ(NativeState(1), MF_OWNERDRAW | MF_CHECKED);
  // Check mark and radio mark exclude each other: setting the radio mark clears the check, in the
  // record and natively.
  menu->RadioCheck(1, true);  // unchecks first
  EXPECT_FALSE(menu->Checked(1));
  EXPECT_TRUE(menu->RadioCheck(1));
  EXPECT_EQ(NativeState(1), MF_OWNERDRAW | MFT_RADIOCHECK);
  menu->Enabled(1, false);
  // A disabled entry carries MF_DISABLED without MF_GRAYED; masking both bits shows that the
  // second is absent.
  EXPECT_EQ(NativeState(1) & (MF_GRAYED | MF_DISABLED), MF_DISABLED);
  EXPECT_FALSE(menu->Enabled(1));
  menu->Enabled(2, false);  // a popup entry stays a popup
  EXPECT_EQ(GetSubMenu(menu->hMenu(1), 1), menu->IDForItem(2));
  EXPECT_FALSE(menu->Enabled(2));

  // The getters read the native entry back.
  ModifyMenuA(menu->hMenu(1), static_cast<UINT>(menu->IDForItem(1)), MF_OWNERDRAW | MF_CHECKED,
              menu->IDForItem(1), 0);
  // The entry was changed directly, without the object. That the getters now report checked and
  // enabled shows that they read the native state, not the record.
  EXPECT_TRUE(menu->Checked(1));
  EXPECT_TRUE(menu->Enabled(1));
}

TEST_F(ItemsTest, ItemDataReachesTheNativeEntry) {
  menu->AddItem(u"A", u"", 5);
  MENUITEMINFOA info;
  info.fMask = MIIM_DATA;
  // The 0 is a position and the 1 after it selects lookup by position.
  ASSERT_TRUE(GetMenuItemInfoA(menu->hMenu(1), 0, 1, &info));
  EXPECT_EQ(info.dwItemData, 5);
  menu->ItemData(1, 9);
  ASSERT_TRUE(GetMenuItemInfoA(menu->hMenu(1), 0, 1, &info));
  EXPECT_EQ(info.dwItemData, 9);
}

// Item 4 shares its group with 3 and 5, between the separator at 2 and the header at 6. Their
// marks are cleared, while 1 and 7 outside the group keep theirs.
TEST_F(ItemsTest, GroupToggleStopsAtSeparatorsAndHeaders) {
  AddAll({{u"a", 0}, {u"-", 0}, {u"b", 0}, {u"c", 0}, {u"d", 0}, {u"-Head", 0}, {u"e", 0}});
  for (int32_t i : {1, 3, 4, 5, 7}) menu->RadioCheck(i, true);
  menu->GroupToggle(4);
  std::vector<bool> radio;
  for (int32_t i = 1; i <= menu->Count(); ++i) radio.push_back(menu->RadioCheck(i));
  EXPECT_EQ(radio, (std::vector<bool>{true, false, false, true, false, false, true}));
}

TEST_F(ItemsTest, SettingTheOwnerClearsAndBadIndexesAreCallerErrors) {
  AddAll({{u"a", 0}, {u"b", 1}});
  // Setting an owner drops the items and destroys their native menus, so a caller has to set it
  // before adding any.
  menu->hWndOwner(owner);
  EXPECT_EQ(menu->Count(), 0);
  EXPECT_EQ(context.menus().live_count(), 0u);
  try {
    menu->Caption(1);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 9);
  }
  EXPECT_THROW(menu->Checked(0, true), com::Error);
  // The parent is checked before the record is appended, which is why Count is still 0 afterwards.
  EXPECT_THROW(menu->AddItem(u"orphan", u"", 0, 3), com::Error);
  EXPECT_EQ(menu->Count(), 0);
}

TEST_F(ItemsTest, RemovingEveryItemKeepsTheTopLevelMenuForTheNext) {
  AddAll({{u"A", 0}, {u"B", 0}});
  const HMENU top = menu->hMenu(1);
  menu->RemoveItem(u"1");
  // B has moved up to index 1 after the first removal, so the same key removes it too.
  menu->RemoveItem(u"1");
  EXPECT_EQ(menu->Count(), 0);
  menu->AddItem(u"C");
  // Removing items one by one leaves the empty top-level menu in place for reuse; only Clear
  // destroys it.
  EXPECT_EQ(menu->hMenu(1), top);
  EXPECT_EQ(context.menus().live_count(), 1u);
  menu->Clear();
  EXPECT_EQ(context.menus().live_count(), 0u);
}

TEST_F(ItemsTest, ShowAtIndexPicksTheMenuHoldingTheItem) {
  AddAll({{u"A", 0}, {u"B", 0}, {u"B1", 2}, {u"B2", 2}});
  std::vector<OpenPopup> open;
  // The list of open popups is copied while the menu loop runs, since it is empty again once the
  // call returns.
  context.scripted_menu_driver().Then([&] { open = context.menus().tracker->open(); });
  context.scripted_menu_driver().Script("down, enter");
  // Item 4 is in B's sub-menu, so that menu opens by itself. "down, enter" picks its first entry,
  // B1, which is item 3.
  EXPECT_EQ(menu->ShowPopupMenuAtIndex(0, 0, 0, 0, 0, 0, true, 4), 3);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].menu, menu->IDForItem(2));
  context.scripted_menu_driver().Script("esc");
  EXPECT_EQ(menu->ShowPopupMenuAtIndex(0, 0, 0, 0, 0, 0, true, 5), 0);  // above Count: nothing shown
  // The scripted "esc" is still waiting, which proves that no menu loop ran.
  EXPECT_FALSE(context.scripted_menu_driver().idle());
}

TEST_F(ItemsTest, HeaderStyleReadsBackAsAFlag) {
  EXPECT_EQ(menu->HeaderStyle(), ecnmHeaderCaptionBar);
  // A value that is neither named style is accepted and reads back as the separator style.
  menu->HeaderStyle(7);
  EXPECT_EQ(menu->HeaderStyle(), ecnmHeaderSeparator);
}

}  // namespace
}  // namespace popupmenu

namespace popupmenu {
namespace {

// A menu belongs to the session it was made in, wherever its last
// reference goes.
TEST(MenuSession, ReleasedInItsOwnSessionOrQuietlyAfterIt) {
  session::TestEnvironment home;
  auto menu = cPopupMenu::Create();
  menu->AddItem(u"One");
  menu->AddItem(u"Two", u"", 0, 1);
  EXPECT_GT(win32::Current().menus().live_count(), 0u);
  {
    session::TestEnvironment elsewhere;
    // The last reference goes while another session is current. The menu must still free its
    // native menus and its hook in its own session, which the checks after this block confirm.
    menu.reset();
    EXPECT_EQ(win32::Current().menus().live_count(), 0u);
  }
  EXPECT_EQ(win32::Current().menus().live_count(), 0u);
  EXPECT_EQ(win32::Current().hooks().hooks.size(), 0u) << "its shortcut hook went with it";

  std::shared_ptr<cPopupMenu> outliving;
  {
    session::TestEnvironment short_lived;
    outliving = cPopupMenu::Create();
    outliving->AddItem(u"Three");
  }
  // The menu's session has ended but the outer one is current again. The release must neither fail
  // nor touch the outer session's objects.
  outliving.reset();
}

// With no session left at all, what the menu drew with went with its session.
TEST(MenuSession, OutlivingTheOnlySessionAfterItHadAnOwner) {
  std::shared_ptr<cPopupMenu> outliving;
  {
    session::TestEnvironment only;
    outliving = cPopupMenu::Create();
    win32::WindowSpec owner;
    owner.width = owner.height = 100;
    outliving->hWndOwner(win32::NewWindow(owner));  // gives it a measuring DC
    outliving->AddItem(u"One");
  }
  outliving.reset();
}

}  // namespace
}  // namespace popupmenu
