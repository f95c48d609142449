/*
 * Checks the text functions against literal bytes and strings, favouring the edges: malformed
 * UTF-8, undefined Windows-1252 bytes, block boundaries in the search and the smallest 64-bit
 * number. Each test stands alone, and several convert there and back to show that the two
 * directions agree.
 */
#include "platform/com/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace com {
namespace {

TEST(TextTest, Utf8RoundTripIncludingSurrogatePairs) {
  std::string utf8 = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
  std::u16string text = FromUtf8(utf8);
  EXPECT_EQ(text, u"café € \U0001F600");
  EXPECT_EQ(ToUtf8(text), utf8);
}

TEST(TextTest, MalformedUtf8BecomesReplacementCharacters) {
  // The lead byte promises a second byte that the input doesn't have.
  EXPECT_EQ(FromUtf8("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // surrogate
  EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(TextTest, Windows1252MapsTheHighControlRange) {
  // Byte 0x81 has no Windows-1252 character and comes out as the control of the same value.
  EXPECT_EQ(FromAnsi("\x80\x93\xE9\x81"), u"\u20AC\u201C\u00E9\u0081");
  EXPECT_EQ(ToAnsi(u"\u20AC\u201C\u00E9\u4E00"), "\x80\x93\xE9?");
}

TEST(TextTest, FileDecodingPicksTheEncoding) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    std::u16string text;
  } cases[] = {
      {"plain ascii", TextEncoding::kAnsi, u"plain ascii"},
      {"caf\xC3\xA9", TextEncoding::kUtf8, u"café"},
      {"\xEF\xBB\xBFx", TextEncoding::kUtf8Bom, u"x"},
      {"caf\xE9", TextEncoding::kAnsi, u"café"},  // not valid UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    DecodedText decoded = DecodeFileText(c.bytes);
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_EQ(decoded.text, c.text);
    // Encoding with the detected encoding must restore the exact bytes, including the BOM that
    // decoding removed from the text.
    EXPECT_EQ(EncodeFileText(decoded.text, decoded.encoding), c.bytes);
  }
}

// Every position of the wanted character in a text longer than a few
// blocks, looked for from every start: the first one at or after it, and
// never one before it.
TEST(TextTest, FindCharFindsTheFirstFromAnyStart) {
  // With 21 characters, a search from 0 covers two blocks and a tail of five. The positions hit
  // both halves of each block, their edges and the tail.
  for (size_t at : {size_t{0}, size_t{3}, size_t{4}, size_t{7}, size_t{8}, size_t{12}, size_t{19}, size_t{20}}) {
    std::u16string text(21, u'a');
    text[at] = u'\n';
    // A second match at the end shows that the search returns the earlier one, and still finds
    // this one when started after `at`.
    text[20] = u'\n';
    // Starts 21 and 22 lie at and just past the end, where nothing is found.
    for (size_t from = 0; from <= 22; ++from) {
      SCOPED_TRACE(std::to_string(at) + " from " + std::to_string(from));
      const size_t expected = from <= at ? at : from <= 20 ? 20 : std::u16string_view::npos;
      EXPECT_EQ(FindChar(text, u'\n', from), expected);
    }
  }
  EXPECT_EQ(FindChar(std::u16string(40, u'\n' + 0x100), u'\n'), std::u16string_view::npos);  // only the low byte alike
  EXPECT_EQ(FindChar(u"", u'\n'), std::u16string_view::npos);
}

TEST(TextTest, CaseMappingIsLocaleFree) {
  EXPECT_EQ(LCase(u"ÀÉÎ ĀŁŽ ΣΩ ДЖЁ Hello ×"), u"àéî āłž σω джё hello ×");
  // The signs × and ÷ sit inside the letter ranges but have no case, and ÿ maps to a capital far
  // from it.
  EXPECT_EQ(UCase(u"àéî āłž σω джё hello ÷ÿ"), u"ÀÉÎ ĀŁŽ ΣΩ ДЖЁ HELLO ÷Ÿ");
  EXPECT_TRUE(EqualsNoCase(u"Sub", u"sUB"));
  EXPECT_FALSE(EqualsNoCase(u"Sub", u"Subs"));
}

TEST(TextTest, TrimRemovesOnlySpaces) {
  // The tab stops the trimming, so the space before it stays.
  EXPECT_EQ(Trim(u"  a b \t "), u"a b \t");
  EXPECT_EQ(LTrim(u"  x "), u"x ");
  EXPECT_EQ(RTrim(u"  x "), u"  x");
  EXPECT_EQ(Trim(u"   "), u"");
}

TEST(TextTest, DecimalTextHasNoLeadingZeros) {
  EXPECT_EQ(DecimalText(0), u"0");
  EXPECT_EQ(DecimalText(4711), u"4711");
  EXPECT_EQ(DecimalText(-12), u"-12");
  EXPECT_EQ(DecimalText(INT64_MIN), u"-9223372036854775808");
}

TEST(TextTest, Utf16LittleEndianRoundTrip) {
  std::u16string text = u"A\u00e9\u20ac\U0001F600";
  std::string bytes = ToUtf16Le(text);
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(0, 4), std::string("A\0\xe9\0", 4));
  EXPECT_EQ(FromUtf16Le(bytes), text);
  EXPECT_EQ(FromUtf16Le(std::string("A\0B", 3)), u"A");  // odd byte dropped
}

}  // namespace
}  // namespace com
