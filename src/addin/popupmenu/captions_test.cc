/*
 * Runs tables of captions through ParseCaption and AcceleratorOf and compares the whole result, so
 * a flag set by mistake fails as surely as one left out. SCOPED_TRACE names the input of a failing
 * row.
 */
#include "addin/popupmenu/captions.h"

#include <gtest/gtest.h>

#include "platform/com/text.h"

namespace popupmenu {
namespace {

TEST(CaptionsTest, Conventions) {
  struct Case {
    std::u16string input;
    std::u16string displayed;
    bool separator, header, bar_break, column_break, has_shortcut;
    std::u16string shortcut;
  };
  // In "-Head|x\tF5\tmore" the dash makes a header, the bar is removed and sets bar_break, and the
  // first tab splits the text; the second stays in the shortcut. "--" loses one dash and shows the
  // other, as a separator needs the exact text "-".
  const Case cases[] = {
      {u"-", u"-", true, false, false, false, false, u""},
      {u"-Tools", u"Tools", false, true, false, false, false, u""},
      {u"--", u"-", false, true, false, false, false, u""},
      {u"S&ave\tAlt+A", u"S&ave", false, false, false, false, true, u"Alt+A"},
      {u"One|Two", u"OneTwo", false, false, true, false, false, u""},
      {u"One||Two", u"One|Two", false, false, false, false, false, u""},
      {u"A|B|C", u"AB|C", false, false, true, false, false, u""},  // only the first lone marker
      {u"One^Two", u"OneTwo", false, false, false, true, false, u""},
      {u"A^^B|C", u"A^BC", false, false, true, false, false, u""},
      {u"-Head|x\tF5\tmore", u"Headx", false, true, true, false, true, u"F5\tmore"},
      {u"", u"", false, false, false, false, false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.input));
    ParsedCaption p = ParseCaption(c.input);
    EXPECT_EQ(p.displayed, c.displayed);
    EXPECT_EQ(p.separator, c.separator);
    EXPECT_EQ(p.header, c.header);
    EXPECT_EQ(p.menu_bar_break, c.bar_break);
    EXPECT_EQ(p.menu_break, c.column_break);
    EXPECT_EQ(p.has_shortcut, c.has_shortcut);
    EXPECT_EQ(p.shortcut_text, c.shortcut);
  }
}

TEST(CaptionsTest, AcceleratorIsTheCharacterAfterTheFirstAmpersand) {
  struct Case {
    std::u16string text, accelerator;
  };
  // "&&Both" yields "&": a doubled ampersand is not treated as a literal here, unlike the column
  // markers.
  const Case cases[] = {{u"S&ave", u"A"}, {u"&open &x", u"O"}, {u"End&", u""}, {u"None", u""}, {u"&&Both", u"&"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.text));
    EXPECT_EQ(AcceleratorOf(c.text), c.accelerator);
  }
}

}  // namespace
}  // namespace popupmenu
