#include "addin/engine/line_id.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "addin/engine/shared_text.h"

namespace engine {
namespace {

using namespace std::string_view_literals;

// An id joined from parts, some of them its own characters, whichever
// form (inline or on the heap) it had and gets.
TEST(LineIdTextTest, JoinsPartsIncludingItsOwn) {
  for (size_t length : {0, 3, 7, 12}) {
    for (size_t added : {0, 4, 9}) {
      SCOPED_TRACE(std::to_string(length) + " + " + std::to_string(added));
      const std::u16string former(length, u'4');
      const std::u16string extra(added, u'x');
      LineIdText id(former);
      id.Join({u"E~", id, extra, u"~", id});
      EXPECT_EQ(id, u"E~" + former + extra + u"~" + former);
      EXPECT_EQ(id.size(), 3 + 2 * length + added);
      id.Join({id.view().substr(2, length)});
      EXPECT_EQ(id, former);
    }
  }
}

// A long id kept in a build's chunk: joined from its own text, copied and
// assigned across every form, it reads the same after the arena is gone.
TEST(LineIdTextTest, LongIdInAChunkOutlivesItsArena) {
  LineIdText id;
  LineIdText copy;
  LineIdText heap(u"0123456789");
  {
    TextArena texts;
    id.Join({u"ERROR~"sv, u"30~34"sv}, texts);
    id.Join({u"E"sv, id, u"!"sv}, texts);
    copy = id;
    heap = id;
    LineIdText short_id(u"12");
    short_id.Join({u"@~"sv, short_id, id}, texts);
    EXPECT_EQ(short_id, u"@~12EERROR~30~34!"sv);
    short_id.Join({u"@~"sv, u"5"sv}, texts);
    EXPECT_EQ(short_id, u"@~5"sv);
  }
  EXPECT_EQ(id, u"EERROR~30~34!"sv);
  EXPECT_EQ(copy, id);
  EXPECT_EQ(LineIdText(heap), id);
  heap = u"0123456789ab"sv;
  copy = heap;
  EXPECT_EQ(copy, u"0123456789ab"sv);
  EXPECT_EQ(id.size(), 13u);
}

}  // namespace
}  // namespace engine
