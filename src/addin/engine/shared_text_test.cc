/*
 * Checks how shared UTF-16 text and the arenas behind it manage memory. One group of cases takes
 * pieces of a text, ends, moves or reassigns the source, and then reads the pieces. The other
 * looks at the room an arena hands out, when a text is too large or a reservation is dropped.
 */
#include "addin/engine/shared_text.h"

#include <gtest/gtest.h>

#include <utility>

namespace engine {
namespace {

TEST(SharedTextTest, PartsOutliveTheTextAndTheArenaTheyCameFrom) {
  SharedText suffix, part;
  {
    TextArena arena;
    SharedText whole = arena.Add({u"a = 1", u": b = 2"});
    // The joined text is "a = 1: b = 2", 12 characters, so position 6 is the space that opens the
    // second part.
    suffix = whole.Suffix(6);
    part = whole.Substr(2, 100);  // clipped at the end
  }
  EXPECT_EQ(suffix, u" b = 2");
  EXPECT_EQ(part, u"= 1: b = 2");
  EXPECT_EQ(suffix.Suffix(100), u"");
}

TEST(SharedTextTest, AnAdoptedStringIsSharedWithoutACopy) {
  for (std::u16string text : {std::u16string(u"ab"), std::u16string(1000, u'x') + u"yz"}) {
    SCOPED_TRACE(text.size());
    const size_t size = text.size();
    const char16_t* const buffer = text.size() > 100 ? text.data() : nullptr;  // a short one lives in the string
    TextChunk* chunk = TextChunk::Adopt(std::move(text));
    if (buffer) {
      EXPECT_EQ(chunk->chars(), buffer);
    }
    chunk->chars()[size - 1] = u'!';  // rewritable in place
    SharedText tail(chunk, size - 2, 2);
    // Gives up the caller's hold on the chunk. The tail must be built before this, since its own
    // hold is what keeps the characters readable below.
    chunk->Unref();
    EXPECT_EQ(tail, size > 100 ? u"y!" : u"a!");
  }
}

TEST(SharedTextTest, CopiesMovesAndSelfAssignmentKeepTheText) {
  SharedText a = std::u16string(u"first");
  SharedText b = a;
  SharedText c = std::move(a);
  EXPECT_TRUE(a.empty());  // NOLINT: moved from on purpose
  SharedText& alias = b;
  b = alias;
  // Until here b and c share "first"; giving c another text must leave b's alone.
  c = SharedText(u"second");
  EXPECT_EQ(b, u"first");
  EXPECT_EQ(c, u"second");
  EXPECT_EQ(SharedText(u""), u"");
}

TEST(SharedTextTest, ArenaTextsLargerThanAChunkGetOneOfTheirOwn) {
  TextArena arena;
  std::u16string large(20000, u'x');
  SharedText small = arena.Add({u"s"});
  SharedText big = arena.Add({large});
  SharedText after = arena.Add({u"t"});
  EXPECT_EQ(small, u"s");
  EXPECT_EQ(big, large);
  EXPECT_EQ(after, u"t");
}

TEST(SharedTextTest, RoomNotCommittedIsUsedAgain) {
  TextArena arena;
  char16_t* room = arena.Reserve(3);
  room[0] = u'x';
  SharedText next = arena.Add({u"ab"});  // takes the same room
  EXPECT_EQ(next.view().data(), room);
  EXPECT_EQ(next, u"ab");
  EXPECT_TRUE(arena.Commit(0).empty());
}

TEST(TextStoreTest, ViewsStayValidWhenTheStoreMoves) {
  TextStore store;
  std::u16string_view first = store.Add({u"S", u"M~P~", u"@", u"7"});
  // The argument is a temporary string that ends with this statement, so the view must point at
  // the store's own characters.
  std::u16string_view large = store.Add({std::u16string(40000, u'y')});
  TextStore moved = std::move(store);
  EXPECT_EQ(first, u"SM~P~@7");
  EXPECT_EQ(large.size(), 40000u);
  EXPECT_EQ(moved.Add({u""}), u"");
}

}  // namespace
}  // namespace engine
