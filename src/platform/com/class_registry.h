// COM classes: the in-process servers a program has, what each writes into
// HKEY_CLASSES_ROOT when it registers itself, and creation of objects by
// ProgID, which goes through those keys as CreateObject does: ProgID ->
// CLSID -> a server that has the class.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/object.h"
#include "platform/com/registry_store.h"
#include "platform/com/type_library.h"

namespace com {

struct ClassInfo {
  std::u16string ProgID;  // "Library.Class"
  std::u16string CLSID;   // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
  std::u16string description;
  std::function<std::shared_ptr<Object>()> factory;
};

// One in-process server (a DLL): its classes and its type library.
class InprocServer {
 public:
  InprocServer(std::u16string path, std::u16string library_name) : path_(std::move(path)), types_(std::move(library_name)) {}
  const std::u16string& path() const { return path_; }
  // Error 5 for a ProgID or CLSID the server already has, or a malformed CLSID.
  void AddClass(ClassInfo info);
  const std::vector<ClassInfo>& classes() const { return classes_; }
  TypeLibrary& types() { return types_; }
  const TypeLibrary& types() const { return types_; }

  // DllRegisterServer: ProgID\(default), ProgID\CLSID and
  // CLSID\{...}\(default), ProgID, InprocServer32 for every class.
  void RegisterServer(RegistryStore& registry) const;
  // DllUnregisterServer: removes exactly the keys RegisterServer wrote.
  void UnregisterServer(RegistryStore& registry) const;

 private:
  std::u16string path_;
  std::vector<ClassInfo> classes_;
  TypeLibrary types_;
};

// The servers a program can load, and the registry that says which class
// a ProgID names. A context object: tests build their own.
class ClassRegistry {
 public:
  explicit ClassRegistry(RegistryStore& registry) : registry_(registry) {}
  void AddServer(std::shared_ptr<InprocServer> server);
  RegistryStore& registry() { return registry_; }

  // Error 429 when the ProgID is not registered or no server has its class.
  std::shared_ptr<Object> CreateObject(const std::u16string& ProgID) const;
  // The type library of the server holding the object's class, for Invoke.
  const TypeLibrary* TypesOf(const Object& object) const;

 private:
  RegistryStore& registry_;
  std::vector<std::shared_ptr<InprocServer>> servers_;
};

bool IsClsid(std::u16string_view text);

}  // namespace com
