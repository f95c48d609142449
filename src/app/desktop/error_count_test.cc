#include "app/desktop/error_count.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// A component handed over as its file's bytes counts as its code made by
// the IDE does; bytes that are not source text count none.
TEST(ErrorCountTest, FileBytesCountAsTheCodeTheyHold) {
  const std::string file = "Attribute VB_Name = \"modTwo\"\r\nSub A()\r\n    Do\r\nEnd Sub\r\n";
  ide::ComponentSourceResult made = ide::ReadComponentSource(file);
  ASSERT_TRUE(made.ok) << made.error;
  const std::u16string key = u"modTwo~Two~";
  CountedSource as_made{key, made.source, {}, ide::CodePage()};
  CountedSource as_bytes{key, std::nullopt, file, ide::CodePage("CP1251")};
  CountedSource not_source{key, std::nullopt, "\xFF\xFE" "A", ide::CodePage()};
  const std::u16string summary = BlockErrorSummary({as_made});
  EXPECT_NE(summary, u"no block errors");
  EXPECT_EQ(BlockErrorSummary({as_bytes}), summary);
  EXPECT_EQ(BlockErrorSummary({not_source, as_bytes}), summary);
  EXPECT_EQ(BlockErrorSummary({not_source}), u"no block errors");
}

}  // namespace
}  // namespace desktop
