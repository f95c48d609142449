/*
 * Checks the menu calls against the menu table held by the fixture's context. The tests build
 * small menus of owner-drawn entries, change them through the Win32 calls, then read them back by
 * position, by command or through item info. Entries that open a sub-menu link the menus into
 * trees, which decides both how far a lookup reaches and what a destroy takes along.
 */
#include "platform/win32/menus.h"

#include <gtest/gtest.h>

#include "platform/win32/context.h"
#include "platform/win32/test_fixture.h"

namespace win32 {
namespace {

class MenusTest : public Win32Test {
 protected:
  // A menu of owner-drawn entries with the given identifiers (item data id * 10).
  HMENU MenuOf(std::initializer_list<int32_t> ids) {
    HMENU m = CreatePopupMenu();
    // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and so need
    // a void function. Id 2 gets item data 20.
    for (int32_t id : ids) EXPECT_TRUE(AppendMenuA(m, MF_OWNERDRAW, id, id * 10));
    return m;
  }
  std::vector<int32_t> Ids(HMENU m) {
    std::vector<int32_t> out;
    // The count is signed and is -1 for a stale menu, so the loop then does not run and the result
    // is empty.
    for (int32_t i = 0; i < GetMenuItemCount(m); ++i) out.push_back(GetMenuItemID(m, i));
    return out;
  }
};

TEST_F(MenusTest, HandlesComeFromASteerableCounterAndSkipLiveMenus) {
  context.menus().SetNextHandle(2049);
  HMENU a = CreatePopupMenu();
  EXPECT_EQ(a, 2049);
  // Winds the counter back onto a handle still in use to force the collision.
  context.menus().SetNextHandle(2049);
  EXPECT_EQ(CreatePopupMenu(), 2050);  // 2049 is live
  EXPECT_TRUE(DestroyMenu(a));
  EXPECT_FALSE(IsMenu(a));
  EXPECT_FALSE(DestroyMenu(a));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(MenusTest, InsertByPositionAndByCommand) {
  HMENU m = MenuOf({1, 2});
  EXPECT_TRUE(InsertMenuA(m, 1, MF_OWNERDRAW | MF_BYPOSITION, 5, 0));
  EXPECT_TRUE(InsertMenuA(m, 0xFFFFFFFFu, MF_OWNERDRAW | MF_BYPOSITION, 6, 0));  // beyond the end: appended
  // By now the order is 1, 5, 2, 6; command 2 sits at position 2, so 7 lands there.
  EXPECT_TRUE(InsertMenuA(m, 2, MF_OWNERDRAW, 7, 0));                             // before command 2
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{1, 5, 7, 2, 6}));
  EXPECT_FALSE(InsertMenuA(m, 99, MF_OWNERDRAW, 8, 0));
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
}

TEST_F(MenusTest, PopupEntriesAreFoundByTheirSubMenuAndLookupsSearchSubMenus) {
  HMENU top = MenuOf({1, 2});
  HMENU sub = MenuOf({11, 12});
  ASSERT_TRUE(ModifyMenuA(top, 2, MF_OWNERDRAW | MF_POPUP, sub, 20));
  // An entry that opens a sub-menu has no command to report, hence -1 in the second place.
  EXPECT_EQ(Ids(top), (std::vector<int32_t>{1, -1}));
  EXPECT_EQ(GetSubMenu(top, 1), sub);

  MENUITEMINFOA info;
  info.fMask = MIIM_SUBMENU | MIIM_DATA | MIIM_TYPE | MIIM_STATE;
  ASSERT_TRUE(GetMenuItemInfoA(top, sub, 0, &info));  // by command: the sub-menu's handle
  EXPECT_EQ(info.hSubMenu, sub);
  EXPECT_EQ(info.dwItemData, 20);
  EXPECT_EQ(info.fType, MFT_OWNERDRAW);

  // Commands of a sub-menu are reached through the top-level menu.
  EXPECT_TRUE(ModifyMenuA(top, 12, MF_OWNERDRAW | MF_CHECKED | MF_GRAYED, 12, 0));
  EXPECT_EQ(GetMenuState(top, 12, MF_BYCOMMAND), MF_OWNERDRAW | MF_CHECKED | MF_GRAYED | MF_DISABLED);
  EXPECT_EQ(GetMenuState(top, 1, MF_BYPOSITION), MF_POPUP | (2u << 8));  // high byte: its entries
  EXPECT_EQ(GetMenuState(top, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
  info.fMask = MIIM_STATE;
  // The third argument 1 selects by position: entry 1 of the sub-menu is command 12, just changed
  // through the top menu.
  ASSERT_TRUE(GetMenuItemInfoA(sub, 1, 1, &info));
  EXPECT_EQ(info.fState, MFS_GRAYED | MFS_CHECKED);
}

TEST_F(MenusTest, ItemDataIsKeptAndSetThroughItemInfo) {
  HMENU m = MenuOf({1});
  MENUITEMINFOA set;
  set.fMask = MIIM_DATA;
  set.dwItemData = 77;
  ASSERT_TRUE(SetMenuItemInfoA(m, 1, 0, &set));
  MENUITEMINFOA get;
  get.fMask = MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoA(m, 0, 1, &get));
  EXPECT_EQ(get.dwItemData, 77);
  // ModifyMenu with an owner-drawn entry takes new data.
  ASSERT_TRUE(ModifyMenuA(m, 0, MF_OWNERDRAW | MF_BYPOSITION, 3, 33));
  // The change replaced the command as well as the data, so the entry now answers to 3.
  ASSERT_TRUE(GetMenuItemInfoA(m, 3, 0, &get));
  EXPECT_EQ(get.dwItemData, 33);
}

TEST_F(MenusTest, RemoveKeepsTheSubMenuDeleteAndDestroyTakeItAlong) {
  HMENU top = MenuOf({1});
  HMENU sub = MenuOf({11});
  HMENU deeper = MenuOf({21});
  ASSERT_TRUE(AppendMenuA(top, MF_OWNERDRAW | MF_POPUP, sub, 0));
  ASSERT_TRUE(AppendMenuA(sub, MF_OWNERDRAW | MF_POPUP, deeper, 0));
  ASSERT_TRUE(RemoveMenu(top, sub, MF_BYCOMMAND));
  EXPECT_TRUE(IsMenu(sub));
  EXPECT_EQ(GetMenuItemCount(top), 1);
  // Attached again, so that destroying the top menu has a chain of two sub-menus to follow.
  ASSERT_TRUE(AppendMenuA(top, MF_OWNERDRAW | MF_POPUP, sub, 0));
  ASSERT_TRUE(DestroyMenu(top));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(IsMenu(deeper));
  // Checked before the next menus are created, as the count covers the whole table.
  EXPECT_EQ(context.menus().live_count(), 0u);

  HMENU m = MenuOf({1});
  HMENU s = MenuOf({2});
  ASSERT_TRUE(AppendMenuA(m, MF_OWNERDRAW | MF_POPUP, s, 0));
  // Position 1 is the popup entry, behind command 1.
  ASSERT_TRUE(DeleteMenu(m, 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(s));
}

TEST_F(MenusTest, CallsOnStaleHandlesFail) {
  HMENU m = MenuOf({1});
  ASSERT_TRUE(DestroyMenu(m));
  MENUITEMINFOA info;
  info.fMask = MIIM_DATA;
  EXPECT_EQ(GetMenuItemCount(m), -1);
  EXPECT_EQ(GetMenuItemID(m, 0), -1);
  EXPECT_FALSE(AppendMenuA(m, MF_OWNERDRAW, 2, 0));
  EXPECT_FALSE(GetMenuItemInfoA(m, 0, 1, &info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  HMENU live = CreatePopupMenu();
  EXPECT_FALSE(AppendMenuA(live, MF_OWNERDRAW | MF_POPUP, m, 0));  // the sub-menu is gone
  // A refused append leaves the menu valid and empty: 0, not the -1 of a stale handle.
  EXPECT_EQ(GetMenuItemCount(live), 0);
}

}  // namespace
}  // namespace win32
