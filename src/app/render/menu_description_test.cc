/*
 * Checks the menu description parsers from text in memory, plus the loader on a path that doesn't
 * exist. Each form has one test that reads a good description into its fields and one table of bad
 * inputs with the exact message expected. A change to the wording of an error, or to how its place
 * is written, therefore fails here.
 */
#include "app/render/menu_description.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The input passes through two layers of escapes: "\\t" in the literal reaches the parser as a
// backslash and "t" and becomes a tab, while four backslashes reach it as two and become one. The
// line ending in "\r\n" checks that the carriage return stays out of the caption.
TEST(MenuDescriptionTest, TextFormWithSettingsLevelsAndAttributes) {
  const MenuSpecResult r = ParseMenuText(
      "# comment\n"
      "@header separator\n"
      "@gradient on\n"
      "@tick-icon 3\n"
      "@script hover entry 1, right\n"
      "&Open\\tCtrl+O {icon=2 key=open default}\n"
      "Add\n"
      "  Form {checked}\n"
      "    Deep {radio disabled}\n"
      "  Module\r\n"
      "Back\\\\slash\n",
      "m.txt");
  // Must be an ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(r.menu_spec) << r.error;
  const MenuSpec& s = *r.menu_spec;
  EXPECT_TRUE(s.header_separator);
  EXPECT_TRUE(s.gradient);
  EXPECT_EQ(s.tick_icon, 3);
  EXPECT_EQ(s.script, "hover entry 1, right");
  ASSERT_EQ(s.items.size(), 3u);
  EXPECT_EQ(s.items[0].caption, u"&Open\tCtrl+O");
  EXPECT_EQ(s.items[0].icon, 2);
  EXPECT_EQ(s.items[0].key, u"open");
  EXPECT_TRUE(s.items[0].is_default);
  // "Module" steps back from level 2 to level 1, so it belongs beside "Form" under "Add" and not
  // below "Deep".
  ASSERT_EQ(s.items[1].items.size(), 2u);
  EXPECT_TRUE(s.items[1].items[0].checked);
  ASSERT_EQ(s.items[1].items[0].items.size(), 1u);
  EXPECT_TRUE(s.items[1].items[0].items[0].radio);
  EXPECT_TRUE(s.items[1].items[0].items[0].disabled);
  EXPECT_EQ(s.items[1].items[1].caption, u"Module");
  EXPECT_EQ(s.items[2].caption, u"Back\\slash");
}

// The empty menu is noticed only after the last line, so its message has no line number.
TEST(MenuDescriptionTest, TextErrorsNameTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"One\n   Odd\n", "m.txt:2: indentation must be two spaces per level"},
      {"One\n    Deep\n", "m.txt:2: an item is indented deeper than the item above it allows"},
      {"  Orphan\n", "m.txt:1: an item is indented deeper than the item above it allows"},
      {"One {bold}\n", "m.txt:1: unknown attribute \"bold\""},
      {"One {icon=x}\n", "m.txt:1: icon= needs a whole number, not \"x\""},
      {"One {checked\n", "m.txt:1: attributes after \" {\" must end with \"}\""},
      {"@header round\nOne\n", "m.txt:1: @header needs caption-bar or separator, not \"round\""},
      {"@gradient yes\n", "m.txt:1: @gradient needs on or off, not \"yes\""},
      {"@colour red\n", "m.txt:1: unknown setting \"@colour\""},
      {"# nothing\n", "m.txt: the menu has no items"},
  };
  for (const auto& c : cases) {
    // The cases share one loop body; the trace tells which input failed.
    SCOPED_TRACE(c.text);
    const MenuSpecResult r = ParseMenuText(c.text, "m.txt");
    EXPECT_FALSE(r.menu_spec);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(MenuDescriptionTest, JsonForm) {
  const MenuSpecResult r = ParseMenuJson(
      R"({"header": "caption-bar", "highlight_checked": false, "option_icon": 4, "picture": "p.png",
          "items": [{"caption": "A", "icon": 1, "radio": true,
                     "items": [{"caption": "B", "disabled": true, "key": "b"}]}]})",
      "m.json");
  ASSERT_TRUE(r.menu_spec) << r.error;
  EXPECT_FALSE(r.menu_spec->header_separator);
  EXPECT_FALSE(r.menu_spec->highlight_checked);
  EXPECT_EQ(r.menu_spec->option_icon, 4);
  // Still as written, because only LoadMenuSpec resolves the picture against a folder.
  EXPECT_EQ(r.menu_spec->picture, "p.png");
  ASSERT_EQ(r.menu_spec->items.size(), 1u);
  EXPECT_TRUE(r.menu_spec->items[0].radio);
  ASSERT_EQ(r.menu_spec->items[0].items.size(), 1u);
  EXPECT_EQ(r.menu_spec->items[0].items[0].key, u"b");
}

// The syntax error has line and column, the overflow has no position, and the rest name the path
// to the member. The reasons for invalid JSON are the library's own words, so an upgrade that
// rewords them shows up here.
TEST(MenuDescriptionTest, JsonErrorsNameTheMember) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"{", "m.json:1:2: not valid JSON: unexpected end of input; expected string literal"},
      {"[]", "m.json: the top level must be an object"},
      {"1e999999999999", "m.json: not valid JSON: number overflow parsing '1e999999999999'"},
      {R"({"items": [{"icon": 1}]})", "m.json: items[0]: an item must be an object with a \"caption\" string"},
      {R"({"items": [{"caption": "A", "icon": "1"}]})", "m.json: items[0].icon: unknown member or wrong type"},
      {R"({"items": [{"caption": "A", "items": [{"caption": "B", "x": 1}]}]})",
       "m.json: items[0].items[0].x: unknown member or wrong type"},
      {R"({"header": "round", "items": []})", "m.json: header needs \"caption-bar\" or \"separator\""},
      {R"({"items": []})", "m.json: the menu has no items"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const MenuSpecResult r = ParseMenuJson(c.text, "m.json");
    EXPECT_FALSE(r.menu_spec);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(MenuDescriptionTest, AMissingFileIsNamed) {
  const MenuSpecResult r = LoadMenuSpec("no/such/menu.txt");
  EXPECT_FALSE(r.menu_spec);
  // Neither the file type check nor the size check may claim a missing file; the message comes
  // from the failed open.
  EXPECT_EQ(r.error, "no/such/menu.txt: cannot be read");
}

}  // namespace
}  // namespace app
