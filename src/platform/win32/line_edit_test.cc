/*
 * Tests LineEdit by writing each state of the line as a marked string. Parse turns such a string
 * into a LineEdit, Press feeds it one named key or character, and Show writes the result back in
 * the same notation for comparison. Copying and pasting go through the clipboard of the current
 * context's driver, which the tests set or read directly.
 */
#include "platform/win32/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/text.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/test_fixture.h"

namespace win32 {
namespace {

// A line written with its selection: "|" is the caret, "[" or "]" the other
// end of the selection ("a[bc|d" selects "bc" with the caret after it).
LineEdit Parse(std::u16string_view marked) {
  LineEdit edit;
  std::u16string text;
  // An anchor of -1 means no bracket was seen; the selection is then empty, at the caret.
  int32_t caret = 0, anchor = -1;
  for (char16_t c : marked) {
    if (c == u'|') {
      // Marks are not added to the text, so its size so far is the offset the mark stands for:
      // "a[bc|d" gives anchor 1, caret 3 and the text "abcd".
      caret = static_cast<int32_t>(text.size());
    } else if (c == u'[' || c == u']') {
      anchor = static_cast<int32_t>(text.size());
    } else {
      text.push_back(c);
    }
  }
  edit.SetText(text);
  // Has to follow SetText, which puts both the anchor and the caret back to 0.
  edit.Select(anchor < 0 ? caret : anchor, caret);
  return edit;
}

std::u16string Show(const LineEdit& edit) {
  std::u16string out = edit.Text();
  const int32_t start = edit.SelStart(), end = start + edit.SelLength();
  if (edit.SelLength() == 0) return out.insert(static_cast<size_t>(edit.Caret()), u"|");
  const bool caret_at_end = edit.Caret() == end;
  // The end mark goes in first, because inserting at the start would shift the end by one. For
  // "abcd" with 1 to 3 selected and the caret at 3, this gives "abc|d", then "a[bc|d".
  out.insert(static_cast<size_t>(end), caret_at_end ? u"|" : u"]");
  out.insert(static_cast<size_t>(start), caret_at_end ? u"[" : u"|");
  return out;
}

// "S+", "C+" or "CS+" before a key name holds Shift, Ctrl or both; "'x"
// types the character x.
LineEdit::Result Press(LineEdit& edit, std::string_view step) {
  // Characters skip the key table and go straight to Char, without the key press that would come
  // before them in real input. Only the one byte after the quote is used.
  if (step.front() == '\'') return edit.Char(static_cast<char16_t>(step[1]));
  bool shift = false, ctrl = false;
  // Modifiers are looked for only before the plus sign, so the C of "C+C" is read once as Ctrl and
  // once as the key.
  if (const size_t plus = step.find('+'); plus != std::string_view::npos) {
    shift = step.substr(0, plus).find('S') != std::string_view::npos;
    ctrl = step.substr(0, plus).find('C') != std::string_view::npos;
    step.remove_prefix(plus + 1);
  }
  static const std::vector<std::pair<std::string_view, int32_t>> kKeys = {
      {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Home", VK_HOME}, {"End", VK_END}, {"Back", VK_BACK},
      {"Del", VK_DELETE}, {"Ins", VK_INSERT}, {"F2", 0x71}, {"A", 'A'}, {"C", 'C'}, {"V", 'V'}, {"X", 'X'}, {"Z", 'Z'}};
  for (const auto& [name, vk] : kKeys)
    if (name == step) return edit.Key(vk, shift, ctrl);
  // Records the failure without stopping the test, so a mistyped step shows up here as well as in
  // the case's own expectations.
  ADD_FAILURE() << "no key " << step;
  return LineEdit::Result::kIgnored;
}

class LineEditTest : public Win32Test {};

TEST_F(LineEditTest, KeysCharactersAndTheClipboardEditTheLine) {
  struct Case {
    std::u16string before;
    std::vector<std::string_view> steps;
    std::u16string after;
    LineEdit::Result last;
  };
  using R = LineEdit::Result;
  // Each case gives the line before, the steps, the line after and the result of the last step. In
  // the case "'x", "Left", "'y", "C+Z" the line goes from "ab|" to "abx|", "ab|x" and "aby|x";
  // Left ended the typing run, so undo takes back only the y and gives "ab|x".
  const std::vector<Case> cases = {
      {u"ab|c", {"Left"}, u"a|bc", R::kMoved},
      {u"ab|c", {"S+Left", "S+Left"}, u"|ab]c", R::kMoved},
      {u"a[bc|d", {"Left"}, u"a|bcd", R::kMoved},
      {u"a[bc|d", {"Right"}, u"abc|d", R::kMoved},
      {u"a|bc]d", {"S+Right", "S+Right", "S+Right"}, u"abc[d|", R::kMoved},
      {u"ab|c", {"S+Home"}, u"|ab]c", R::kMoved},
      {u"a|bc", {"S+End", "Home"}, u"|abc", R::kMoved},
      {u"dim x = 1|", {"C+Left"}, u"dim x = |1", R::kMoved},
      {u"dim x = 1|", {"C+Left", "C+Left", "C+Left"}, u"dim |x = 1", R::kMoved},
      {u"|dim  x", {"C+Right"}, u"dim  |x", R::kMoved},
      {u"|dim x", {"CS+Right"}, u"[dim |x", R::kMoved},
      {u"ab|cd", {"Back"}, u"a|cd", R::kChanged},
      {u"ab|cd", {"Del"}, u"ab|d", R::kChanged},
      {u"|ab", {"Back"}, u"|ab", R::kMoved},
      {u"ab|", {"Del"}, u"ab|", R::kMoved},
      {u"dim value|", {"C+Back"}, u"dim |", R::kChanged},
      {u"a\U0001F600|b", {"Back"}, u"a|b", R::kChanged},
      {u"a|\U0001F600b", {"Right"}, u"a\U0001F600|b", R::kMoved},
      {u"a|\U0001F600b", {"Del"}, u"a|b", R::kChanged},
      {u"[abc|", {"'x"}, u"x|", R::kChanged},
      {u"ab|", {"C+A"}, u"[ab|", R::kMoved},
      {u"a[bc|d", {"C+C", "End", "C+V"}, u"abcdbc|", R::kChanged},
      {u"a[bc|d", {"C+X", "Home", "C+V"}, u"bc|ad", R::kChanged},
      {u"a[bc|d", {"S+Del", "S+Ins", "S+Ins"}, u"abcbc|d", R::kChanged},
      {u"a[bc|d", {"C+Ins", "End", "S+Ins"}, u"abcdbc|", R::kChanged},
      {u"ab|", {"C+C"}, u"ab|", R::kMoved},  // nothing selected: the clipboard keeps what it had
      {u"ab|", {"F2"}, u"ab|", R::kIgnored},
      // One step of undo; typing in a row is one step; undoing again redoes.
      {u"a[bc|d", {"Del", "C+Z"}, u"a[bc|d", R::kChanged},
      {u"ab|", {"'x", "'y", "'z", "C+Z"}, u"ab|", R::kChanged},
      {u"ab|", {"'x", "Left", "'y", "C+Z"}, u"ab|x", R::kChanged},
      {u"ab|", {"Back", "C+Z", "C+Z"}, u"a|", R::kChanged},
      {u"ab|", {"C+Z"}, u"ab|", R::kMoved},
      {u"a[bc|d", {"C+X", "End", "C+V", "C+Z"}, u"ad|", R::kChanged},
      {u"ab|", {"C+Left", "'\x01"}, u"|ab", R::kIgnored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.before));
    // Gives every case the same clipboard to start from, so that no case can paste what an earlier
    // one copied.
    Current().driver().SetClipboardText(u"");
    LineEdit edit = Parse(c.before);
    R last = R::kIgnored;
    // Only the last step's result is kept; a wrong result from an earlier step shows only if it
    // also affects the final line or result.
    for (std::string_view step : c.steps) last = Press(edit, step);
    EXPECT_EQ(com::ToUtf8(Show(edit)), com::ToUtf8(c.after));
    EXPECT_EQ(last, c.last);
  }
}

// In "dim  value" offset 3 is the first of two spaces and selects both. Offset 10 is the end of
// the line, where the character before it decides, so "value" is selected.
TEST_F(LineEditTest, ADoubleClickSelectsTheWordOrTheSpacesThere) {
  const std::vector<std::pair<int32_t, std::u16string>> cases = {
      {0, u"[dim|  value"}, {2, u"[dim|  value"}, {3, u"dim[  |value"}, {5, u"dim  [value|"}, {10, u"dim  [value|"}};
  for (const auto& [at, after] : cases) {
    SCOPED_TRACE(at);
    LineEdit edit = Parse(u"dim  value|");
    edit.SelectWordAt(at);
    EXPECT_EQ(com::ToUtf8(Show(edit)), com::ToUtf8(after));
  }
  // An empty line has no character to look up, so the selection must stay empty at 0.
  LineEdit empty;
  empty.SelectWordAt(0);
  EXPECT_EQ(com::ToUtf8(Show(empty)), "|");
}

// The last two clipboards leave nothing to insert, one because it starts with a line break and one
// because it is empty.
TEST_F(LineEditTest, PastingTakesTheFirstLineWithoutControlCharacters) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"one\r\ntwo", u"xone|"}, {u"\ttab\x7f", u"xtab|"}, {u"\nlater", u"x|"}, {u"", u"x|"}};
  for (const auto& [clipboard, after] : cases) {
    SCOPED_TRACE(com::ToUtf8(clipboard));
    LineEdit edit = Parse(u"x|");
    Current().driver().SetClipboardText(clipboard);
    const LineEdit::Result result = Press(edit, "C+V");
    EXPECT_EQ(com::ToUtf8(Show(edit)), com::ToUtf8(after));
    // With nothing selected, a paste that inserts nothing must report kMoved, so an unchanged line
    // stands for that result here.
    EXPECT_EQ(result, after == u"x|" ? LineEdit::Result::kMoved : LineEdit::Result::kChanged);
  }
}

// Cutting must do both halves of its work: put "Main" on the clipboard and close the gap, with the
// caret left where the selection began.
TEST_F(LineEditTest, CopyingPutsTheSelectionOnTheDriversClipboard) {
  LineEdit edit = Parse(u"Sub [Main|()");
  Press(edit, "C+X");
  EXPECT_EQ(Current().driver().ClipboardText(), u"Main");
  EXPECT_EQ(com::ToUtf8(Show(edit)), "Sub |()");
}

}  // namespace
}  // namespace win32
