/*
 * Builds the table of classes and members and dispatches calls by name. Invoke finds the class by
 * the object's type name, then the member by name and kind, and runs its stored function, which
 * checks the arguments itself.
 */
#include "platform/com/type_library.h"

#include "platform/com/text.h"

namespace com {

TypeInfo& TypeInfo::Add(std::u16string member, MemberKind kind, std::function<Variant(Object&, Arguments&)> call) {
  // The first member gets slot 7, the second 8. A property's get and let are separate members,
  // each with its own slot.
  int32_t slot = kFirstMemberSlot + static_cast<int32_t>(members_.size());
  members_.push_back({std::move(member), kind, slot, std::move(call)});
  return *this;
}

const Member* TypeInfo::Find(std::u16string_view member, MemberKind kind) const {
  for (const Member& m : members_) {
    if (m.kind == kind && EqualsNoCase(m.name, member)) return &m;
  }
  return nullptr;
}

void TypeInfo::Expect(const Arguments& args, size_t count) {
  if (args.size() != count) throw Error(kErrWrongArgumentCount, u"", u"Wrong number of arguments or invalid property assignment");
}

TypeInfo& TypeLibrary::AddClass(std::u16string class_name) {
  if (Find(class_name)) throw Error(kErrInvalidCall, u"", u"The class '" + class_name + u"' is already in the type library.");
  // Held by pointer so that references handed out earlier stay valid when the vector grows.
  classes_.push_back(std::make_unique<TypeInfo>(std::move(class_name)));
  return *classes_.back();
}

const TypeInfo* TypeLibrary::Find(std::u16string_view class_name) const {
  for (const auto& c : classes_) {
    if (EqualsNoCase(c->name(), class_name)) return c.get();
  }
  return nullptr;
}

std::vector<const TypeInfo*> TypeLibrary::Classes() const {
  std::vector<const TypeInfo*> out;
  for (const auto& c : classes_) out.push_back(c.get());
  return out;
}

Variant TypeLibrary::Invoke(Object& object, std::u16string_view member, MemberKind kind, Arguments args) const {
  const TypeInfo* info = Find(object.TypeName());
  const Member* m = info ? info->Find(member, kind) : nullptr;
  // An unlisted class raises the same error as a missing member.
  if (!m) throw Error(kErrNoSuchMember, u"", u"Object doesn't support this property or method");
  return m->call(object, args);
}

}  // namespace com
