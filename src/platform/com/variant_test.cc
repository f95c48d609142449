/*
 * Checks Variant equality, text conversion and moving an object out, and also how IgnoreErrors and
 * Error from the error header behave.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/com/text.h"

namespace com {
namespace {

// The smallest concrete Object; its type name is what ToText returns for a reference to it.
struct Thing : Object {
  std::u16string_view TypeName() const override { return u"Thing"; }
};

TEST(VariantTest, EqualityFollowsVb) {
  auto thing = std::make_shared<Thing>();
  struct Case {
    const char* name;
    Variant a, b;
    bool equal;
  } cases[] = {
      {"empty-empty", Variant(), Variant(), true},
      {"empty-empty-string", Variant(), Variant(u""), true},
      {"empty-marker", Variant(), Variant(u"end if"), false},
      {"empty-zero", Variant(), Variant(int16_t{0}), true},
      {"strings-case", Variant(u"End If"), Variant(u"end if"), false},
      {"integer-long", Variant(int16_t{5}), Variant(int32_t{5}), true},
      {"true-minus-one", Variant(true), Variant(int32_t{-1}), true},
      {"string-number", Variant(u" 5 "), Variant(5.0), true},
      {"text-number", Variant(u"five"), Variant(5.0), false},
      {"same-object", Variant(thing), Variant(thing), true},
      {"other-object", Variant(thing), Variant(std::make_shared<Thing>()), false},
      {"object-string", Variant(thing), Variant(u"Thing"), false},
      {"bytes", Variant(std::vector<uint8_t>{1, 2}), Variant(std::vector<uint8_t>{1, 2}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.equal);
    // Each pair is compared in both orders because operator== picks out the string operand itself
    // and must give the same answer whichever side it is on.
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

TEST(VariantTest, TakeObjectMovesTheReferenceOut) {
  auto object = std::make_shared<Thing>();
  Variant v(object);
  std::shared_ptr<Object> taken = v.TakeObject();
  EXPECT_EQ(taken, object);
  // A copy instead of a move would make this 3.
  EXPECT_EQ(object.use_count(), 2);  // `object` and `taken`; the variant holds none
  // The variant may still report the object type after the move, but its pointer is then null, so
  // the two conditions are tested together.
  EXPECT_FALSE(v.IsObject() && v.ObjectRef());
}

TEST(VariantTest, ToTextIsCStr) {
  EXPECT_EQ(Variant().ToText(), u"");
  EXPECT_EQ(Variant(true).ToText(), u"True");
  EXPECT_EQ(Variant(int32_t{-42}).ToText(), u"-42");
  // A fraction takes the "%.15g" path, while the whole number 3.0 below goes through DecimalText.
  EXPECT_EQ(Variant(2.5).ToText(), u"2.5");
  EXPECT_EQ(Variant(3.0).ToText(), u"3");
  EXPECT_EQ(Variant(std::make_shared<Thing>()).ToText(), u"Thing");
}

TEST(ErrorTest, IgnoreErrorsSwallowsOnlyComErrors) {
  int reached = 0;
  EXPECT_FALSE(IgnoreErrors([&] {
    // Counted before the throw, so the total of 2 proves that both functions really ran.
    ++reached;
    throw Error(5, u"src", u"Invalid procedure call");
  }));
  EXPECT_TRUE(IgnoreErrors([&] { ++reached; }));
  EXPECT_EQ(reached, 2);
  // An exception of another type must pass through to the caller.
  EXPECT_THROW(IgnoreErrors([] { throw std::runtime_error("not ours"); }), std::runtime_error);
  EXPECT_STREQ(Error(26001, u"X.cRegistry", u"Failed").what(), "Failed (26001, X.cRegistry)");
}

}  // namespace
}  // namespace com
