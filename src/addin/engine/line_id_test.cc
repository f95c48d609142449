#include "addin/engine/line_id.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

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

}  // namespace
}  // namespace engine
