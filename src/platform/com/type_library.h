// The type library: for each public class, its members in interface slot
// order with their kind, and a call by name (IDispatch::Invoke) that tests
// and scripts use. Names compare without regard to case, as in VB.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"

namespace com {

enum class MemberKind { kGet, kLet, kSet, kMethod };

// The slots an IDispatch-based interface starts with (IUnknown and
// IDispatch's own), before the class's members.
constexpr int32_t kFirstMemberSlot = 7;

using Arguments = std::vector<Variant>;

struct Member {
  std::u16string name;
  MemberKind kind = MemberKind::kMethod;
  int32_t slot = 0;
  // For kLet and kSet the assigned value is the last argument.
  std::function<Variant(Object&, Arguments&)> call;
};

class TypeInfo {
 public:
  explicit TypeInfo(std::u16string name) : name_(std::move(name)) {}
  const std::u16string& name() const { return name_; }
  const std::vector<Member>& members() const { return members_; }
  // The next slot: members are declared in slot order.
  TypeInfo& Add(std::u16string member, MemberKind kind, std::function<Variant(Object&, Arguments&)> call);
  const Member* Find(std::u16string_view member, MemberKind kind) const;

  // Typed helpers: `T` is the class; the object must be one.
  template <class T>
  TypeInfo& Get(std::u16string member, std::function<Variant(T&)> get) {
    return Add(std::move(member), MemberKind::kGet, [get](Object& o, Arguments& args) {
      Expect(args, 0);
      return get(Cast<T>(o));
    });
  }
  template <class T>
  TypeInfo& Let(std::u16string member, std::function<void(T&, const Variant&)> let) {
    return Add(std::move(member), MemberKind::kLet, [let](Object& o, Arguments& args) {
      Expect(args, 1);
      let(Cast<T>(o), args[0]);
      return Variant();
    });
  }
  template <class T>
  TypeInfo& Set(std::u16string member, std::function<void(T&, const Variant&)> set) {
    return Add(std::move(member), MemberKind::kSet, [set](Object& o, Arguments& args) {
      Expect(args, 1);
      if (!args[0].IsEmpty() && !args[0].IsObject()) throw Error(kErrObjectRequired, u"", u"Object required");
      set(Cast<T>(o), args[0]);
      return Variant();
    });
  }
  template <class T>
  TypeInfo& Method(std::u16string member, std::function<Variant(T&, Arguments&)> method) {
    return Add(std::move(member), MemberKind::kMethod,
               [method](Object& o, Arguments& args) { return method(Cast<T>(o), args); });
  }

  // Error 450 unless exactly `count` arguments were given.
  static void Expect(const Arguments& args, size_t count);

 private:
  template <class T>
  static T& Cast(Object& o) {
    T* t = dynamic_cast<T*>(&o);
    if (!t) throw Error(kErrTypeMismatch, u"", u"Type mismatch");
    return *t;
  }

  std::u16string name_;
  std::vector<Member> members_;
};

class TypeLibrary {
 public:
  explicit TypeLibrary(std::u16string name = u"") : name_(std::move(name)) {}
  const std::u16string& name() const { return name_; }
  // Error 5 when a class of that name is already listed.
  TypeInfo& AddClass(std::u16string class_name);
  const TypeInfo* Find(std::u16string_view class_name) const;
  std::vector<const TypeInfo*> Classes() const;

  // Calls `member` of `object`, whose TypeName() names its class here.
  // Error 438 when the class has no such member of that kind, 450 for a
  // wrong number of arguments; errors the member raises pass through.
  Variant Invoke(Object& object, std::u16string_view member, MemberKind kind, Arguments args = {}) const;

 private:
  std::u16string name_;
  std::vector<std::unique_ptr<TypeInfo>> classes_;
};

}  // namespace com
