/*
 * Tests how a type library lists and calls members, and how a server refuses bad classes. The type
 * library tests each build a new server with CounterServer and call members on a clsCounter
 * through Invoke. They compare the results with the object's own fields or with the expected error
 * numbers.
 */
#include "platform/com/class_registry.h"

#include <gtest/gtest.h>

#include "platform/com/text.h"
#include "platform/com/type_library.h"

namespace com {
namespace {

// The fields are public, so a test can look past Invoke at what was really stored.
class clsCounter : public Object {
 public:
  std::u16string_view TypeName() const override { return u"clsCounter"; }
  int32_t Value = 0;
  std::shared_ptr<Object> Buddy;
};

constexpr char16_t kClsid[] = u"{0B6C2B0E-5D1A-4C47-9E35-1A2B3C4D5E6F}";

std::shared_ptr<InprocServer> CounterServer() {
  auto server = std::make_shared<InprocServer>(u"C:\\Addins\\Counter.dll", u"Counter");
  server->AddClass({u"Counter.clsCounter", kClsid, u"A counter", [] { return std::make_shared<clsCounter>(); }});
  // The order of these calls matters: it fixes the members' slots, which the first test checks.
  server->types()
      .AddClass(u"clsCounter")
      .Get<clsCounter>(u"Value", [](clsCounter& c) { return Variant(c.Value); })
      .Let<clsCounter>(u"Value", [](clsCounter& c, const Variant& v) { c.Value = static_cast<int32_t>(v.AsDouble()); })
      .Set<clsCounter>(u"Buddy", [](clsCounter& c, const Variant& v) { c.Buddy = v.IsObject() ? v.ObjectRef() : nullptr; })
      .Method<clsCounter>(u"Add", [](clsCounter& c, Arguments& args) {
        // Must come before args[0] is read, since the call may bring no arguments.
        TypeInfo::Expect(args, 1);
        c.Value += static_cast<int32_t>(args[0].AsDouble());
        return Variant(c.Value);
      });
  return server;
}

TEST(TypeLibraryTest, MembersInSlotOrderAndCallByName) {
  auto server = CounterServer();
  // Asks in capitals for a class added as "clsCounter", to show that case does not matter.
  const TypeInfo* info = server->types().Find(u"CLSCOUNTER");
  ASSERT_NE(info, nullptr);
  std::vector<std::pair<std::u16string, MemberKind>> members;
  for (const Member& m : info->members()) members.emplace_back(m.name, m.kind);
  EXPECT_EQ(members, (std::vector<std::pair<std::u16string, MemberKind>>{{u"Value", MemberKind::kGet},
                                                                          {u"Value", MemberKind::kLet},
                                                                          {u"Buddy", MemberKind::kSet},
                                                                          {u"Add", MemberKind::kMethod}}));
  EXPECT_EQ(info->members()[0].slot, kFirstMemberSlot);
  // Get and Let of Value take a slot each, so Add is the fourth member and lies 3 after the first.
  EXPECT_EQ(info->members()[3].slot, kFirstMemberSlot + 3);

  clsCounter counter;
  const TypeLibrary& types = server->types();
  types.Invoke(counter, u"value", MemberKind::kLet, {Variant(int32_t{5})});
  // Value was set to 5 through a lower-case name; adding 2 gives 7, returned as an int32_t
  // although the argument was an int16_t.
  EXPECT_EQ(types.Invoke(counter, u"Add", MemberKind::kMethod, {Variant(int16_t{2})}), Variant(int32_t{7}));
  EXPECT_EQ(types.Invoke(counter, u"Value", MemberKind::kGet), Variant(int32_t{7}));
  auto other = std::make_shared<clsCounter>();
  types.Invoke(counter, u"Buddy", MemberKind::kSet, {Variant(other)});
  // Compares pointers, so it holds only if the same object was stored.
  EXPECT_EQ(counter.Buddy, other);
}

TEST(TypeLibraryTest, InvokeErrors) {
  auto server = CounterServer();
  clsCounter counter;
  struct Case {
    std::u16string member;
    MemberKind kind;
    Arguments args;
    int32_t number;
  };
  // The handler for Buddy would store null for a text without complaint, so the 424 in the last
  // row has to come from Invoke itself.
  std::vector<Case> cases = {
      {u"Missing", MemberKind::kMethod, {}, 438},
      {u"Add", MemberKind::kGet, {}, 438},  // a method is not a property
      {u"Value", MemberKind::kGet, {Variant(int16_t{1})}, 450},
      {u"Add", MemberKind::kMethod, {}, 450},
      {u"Buddy", MemberKind::kSet, {Variant(u"text")}, 424},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.member));
    try {
      server->types().Invoke(counter, c.member, c.kind, c.args);
      // Without this, a call that raises nothing would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.number);
    }
  }
  // The name differs from the class already there only in case.
  EXPECT_THROW(server->types().AddClass(u"CLSCOUNTER"), Error);
}

TEST(ClassRegistryTest, RejectsMalformedOrDuplicateClasses) {
  InprocServer server(u"x.dll", u"X");
  auto factory = [] { return std::make_shared<clsCounter>(); };
  EXPECT_THROW(server.AddClass({u"X.A", u"{not-a-clsid}", u"", factory}), Error);
  EXPECT_THROW(server.AddClass({u"", kClsid, u"", factory}), Error);
  // Uses the ProgID of the first refused class and the CLSID of the second, so it also shows that
  // a refusal leaves nothing behind.
  server.AddClass({u"X.A", kClsid, u"", factory});
  // This class repeats only the ProgID, in other case, and the next repeats only the CLSID, so
  // each check is tested alone.
  EXPECT_THROW(server.AddClass({u"x.a", u"{00000000-0000-0000-0000-000000000001}", u"", factory}), Error);
  EXPECT_THROW(server.AddClass({u"X.B", kClsid, u"", factory}), Error);
}

}  // namespace
}  // namespace com
