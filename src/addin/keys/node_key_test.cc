/*
 * Tests the node keys in both directions: built by the key routines, read by ReadNodeKey and
 * written again by NodeKey::Text. Many cases use names that look like another kind's prefix, since
 * the shape tests in the reader decide those. Further tests pin the literal spelling, the keys
 * that fit no kind, and the number taken from the end of a line id, with its limit at 2147483647.
 */
#include "addin/keys/node_key.h"

#include <gtest/gtest.h>

#include "platform/com/text.h"

namespace keys {
namespace {

// The braces fill NodeKey by position: kind, project, folder, component, line id. Reordering those
// fields would silently swap names in the expected records, as the last four are all strings.
NodeKey Project(std::u16string p) { return {NodeKind::kProject, std::move(p), {}, {}, {}}; }
NodeKey Folder(std::u16string f, std::u16string p) { return {NodeKind::kFolder, std::move(p), std::move(f), {}, {}}; }
NodeKey Component(NodeKind kind, std::u16string c, std::u16string p, std::u16string id = {}) {
  return {kind, std::move(p), {}, std::move(c), std::move(id)};
}

// Every kind built by its routine, read back, and rebuilt from what was read.
TEST(NodeKeyTest, EveryKindRoundTrips) {
  struct Case {
    std::u16string key;
    NodeKey read;
  };
  const Case cases[] = {
      {ProjectKey(u"Project1"), Project(u"Project1")},
      {ProjectKey(u"S"), Project(u"S")},
      {FolderKey(u"Forms", u"App"), Folder(u"Forms", u"App")},
      {FolderKey(u"My Tools 2", u"Project1"), Folder(u"My Tools 2", u"Project1")},
      {FolderKey(u"@Tools", u"App"), Folder(u"@Tools", u"App")},
      {FolderKey(u"Code - x", u"App"), Folder(u"Code - x", u"App")},
      {ComponentKey(u"Form1", u"App"), Component(NodeKind::kComponent, u"Form1", u"App")},
      {ComponentKey(u"Project", u"App"), Component(NodeKind::kComponent, u"Project", u"App")},
      {ComponentKey(u"Type", u"App"), Component(NodeKind::kComponent, u"Type", u"App")},
      {ComponentKey(u"SModule1", u"App"), Component(NodeKind::kComponent, u"SModule1", u"App")},
      {ComponentKey(u"Notes.txt", u"App"), Component(NodeKind::kComponent, u"Notes.txt", u"App")},
      {PlaceholderKey(ComponentKey(u"Form1", u"App")), Component(NodeKind::kCodePlaceholder, u"Form1", u"App")},
      {PlaceholderKey(ComponentKey(u"Project", u"App")),
       Component(NodeKind::kCodePlaceholder, u"Project", u"App")},
      {CodeLineKey(ComponentKey(u"Module1", u"App"), u"17"),
       Component(NodeKind::kCodeLine, u"Module1", u"App", u"17")},
      {CodeLineKey(ComponentKey(u"Module1", u"App"), u"@~@~4"),
       Component(NodeKind::kCodeLine, u"Module1", u"App", u"@~@~4")},
      {CodeLineKey(ComponentKey(u"Module1", u"App"), u"ERROR~"),
       Component(NodeKind::kCodeLine, u"Module1", u"App", u"ERROR~")},
      {CodeLineKey(ComponentKey(u"Type", u"Project1"), u"I3"),
       Component(NodeKind::kCodeLine, u"Type", u"Project1", u"I3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.key));
    NodeKey read = ReadNodeKey(c.key);
    // Comparing the whole record also checks that the names a kind lacks stay empty.
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(read.Text(), c.key);
  }
}

// Literals are compared here because the round trip alone would still pass if a builder and the
// reader changed their format together.
TEST(NodeKeyTest, KeysHaveTheStoredSpelling) {
  EXPECT_EQ(ProjectKey(u"P"), u"Project~P");
  EXPECT_EQ(FolderKey(u"Forms", u"P"), u"Type~Forms~P");
  EXPECT_EQ(ComponentKey(u"Form1", u"P"), u"Form1~P~");
  EXPECT_EQ(PlaceholderKey(u"Form1~P~"), u"Code - Form1~P~");
  EXPECT_EQ(CodeLineKey(u"Form1~P~", u"12"), u"SForm1~P~@12");
  EXPECT_EQ(ReadNodeKey(u"SForm1~P~@12").ComponentKey(), u"Form1~P~");
  EXPECT_EQ(ReadNodeKey(u"Code - Form1~P~").ComponentKey(), u"Form1~P~");
  EXPECT_EQ(ReadNodeKey(u"Type~Forms~P").ComponentKey(), u"");
}

TEST(NodeKeyTest, KeysOfNoKindAreUnknown) {
  // Near misses: "Form1~P~x" has text after its last separator, "Type~A~B~C" has one name too many
  // for a folder, and in "a~b~c~" the component part ends at 4 of 6 characters.
  for (std::u16string_view key : {u"", u"Form1", u"Form1~P", u"Form1~P~x", u"Type~Forms", u"Type~A~B~C",
                                  u"Code - Form1", u"Project", u"a~b~c~"}) {
    SCOPED_TRACE(com::ToUtf8(key));
    EXPECT_EQ(KindOf(key), NodeKind::kUnknown);
    EXPECT_EQ(ReadNodeKey(key).Text(), u"");
  }
}

TEST(NodeKeyTest, SourceLineIsTheCodeLinesTrailingNumber) {
  struct Case {
    std::u16string_view key;
    std::optional<int32_t> line;
  };
  // 2147483647 is the largest index that fits and 2147483648 the first that does not. The long run
  // of nines gives up at its tenth digit, before the 64-bit sum could overflow. "Type~Forms~P2"
  // ends in a digit but is a folder, so it has no line.
  const Case cases[] = {
      {u"SModule1~P~@0", 0},
      {u"SModule1~P~@@~@~4711", 4711},
      {u"SModule1~P~@ERROR~17", 17},
      {u"SModule1~P~@ERROR~", std::nullopt},  // an error at the top of the component
      {u"SModule1~P~@2147483647", 2147483647},
      {u"SModule1~P~@2147483648", std::nullopt},
      {u"SModule1~P~@99999999999999999999", std::nullopt},
      {u"Project~Project1", std::nullopt},
      {u"Type~Forms~P2", std::nullopt},
      {u"Form1~P~", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.key));
    EXPECT_EQ(SourceLine(c.key), c.line);
  }
}

TEST(NodeKeyTest, TrailingLineIndex) {
  EXPECT_EQ(TrailingLineIndex(u"ERROR~~12"), 12);
  EXPECT_EQ(TrailingLineIndex(u"@~@~7"), 7);
  EXPECT_EQ(TrailingLineIndex(u"ERROR~"), std::nullopt);
  EXPECT_EQ(TrailingLineIndex(u"99999999999"), std::nullopt);
}

}  // namespace
}  // namespace keys
