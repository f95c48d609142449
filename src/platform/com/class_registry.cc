/*
 * Keeps the classes of in-process servers, writes them to the registry and creates objects from
 * what the registry says. A server takes its classes through AddClass and writes their keys in
 * RegisterServer. CreateObject follows those keys from ProgID to CLSID to server path, and then
 * looks for a server added with that path, so a class must be both registered and held by an added
 * server.
 */
#include "platform/com/class_registry.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"

namespace com {
namespace {

std::u16string ClsidKey(const ClassInfo& c) { return u"CLSID\\" + c.CLSID; }

Error CannotCreate(const std::u16string& prog_id) {
  return Error(kErrCannotCreateObject, u"", u"ActiveX component can't create object: '" + prog_id + u"'");
}

}  // namespace

// 38 characters are two braces around groups of 8, 4, 4, 4 and 12 hex digits, which puts the
// dashes at 9, 14, 19 and 24.
bool IsClsid(std::u16string_view text) {
  if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return false;
  for (size_t i = 1; i < 37; ++i) {
    char16_t c = text[i];
    bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (dash ? c != u'-' : !hex) return false;
  }
  return true;
}

// All checks come before the class is stored, so a refused class leaves the server unchanged.
void InprocServer::AddClass(ClassInfo info) {
  if (!IsClsid(info.CLSID)) throw Error(kErrInvalidCall, u"", u"'" + info.CLSID + u"' is not a CLSID.");
  // The ProgID becomes a key name, and a backslash would split it into a key and a subkey.
  if (info.ProgID.empty() || info.ProgID.find(u'\\') != std::u16string::npos) {
    throw Error(kErrInvalidCall, u"", u"'" + info.ProgID + u"' is not a ProgID.");
  }
  for (const ClassInfo& c : classes_) {
    if (EqualsNoCase(c.ProgID, info.ProgID) || EqualsNoCase(c.CLSID, info.CLSID)) {
      throw Error(kErrInvalidCall, u"", u"The server already has the class '" + info.ProgID + u"' " + info.CLSID + u".");
    }
  }
  classes_.push_back(std::move(info));
}

void InprocServer::RegisterServer(RegistryStore& registry) const {
  registry.WriteTogether([&] {
    for (const ClassInfo& c : classes_) {
      registry.SetString(RegistryRoot::kClassesRoot, c.ProgID, u"", c.description);
      // CreateObject needs this link and the InprocServer32 path below.
      registry.SetString(RegistryRoot::kClassesRoot, c.ProgID + u"\\CLSID", u"", c.CLSID);
      registry.SetString(RegistryRoot::kClassesRoot, ClsidKey(c), u"", c.description);
      registry.SetString(RegistryRoot::kClassesRoot, ClsidKey(c) + u"\\ProgID", u"", c.ProgID);
      registry.SetString(RegistryRoot::kClassesRoot, ClsidKey(c) + u"\\InprocServer32", u"", path_);
      registry.SetString(RegistryRoot::kClassesRoot, ClsidKey(c) + u"\\InprocServer32", u"ThreadingModel",
                         u"Apartment");
    }
  });
}

void InprocServer::UnregisterServer(RegistryStore& registry) const {
  registry.WriteTogether([&] {
    for (const ClassInfo& c : classes_) {
      // Only keys that still point at this server are ours to remove.
      auto clsid = registry.GetString(RegistryRoot::kClassesRoot, c.ProgID + u"\\CLSID", u"");
      if (clsid && EqualsNoCase(*clsid, c.CLSID)) registry.DeleteTree(RegistryRoot::kClassesRoot, c.ProgID);
      auto server = registry.GetString(RegistryRoot::kClassesRoot, ClsidKey(c) + u"\\InprocServer32", u"");
      // If another server has since registered the same CLSID, the path differs and its key stays.
      if (server && *server == path_) registry.DeleteTree(RegistryRoot::kClassesRoot, ClsidKey(c));
    }
  });
}

void ClassRegistry::AddServer(std::shared_ptr<InprocServer> server) { servers_.push_back(std::move(server)); }

// Each failed lookup, and a factory that returns null, ends in the same error 429 naming the
// ProgID.
std::shared_ptr<Object> ClassRegistry::CreateObject(const std::u16string& ProgID) const {
  auto clsid = registry_.GetString(RegistryRoot::kClassesRoot, ProgID + u"\\CLSID", u"");
  // An empty ProgID would make the key "\CLSID", which can match the parent of all the CLSID keys.
  if (!clsid || ProgID.empty()) throw CannotCreate(ProgID);
  auto path = registry_.GetString(RegistryRoot::kClassesRoot, u"CLSID\\" + *clsid + u"\\InprocServer32", u"");
  if (!path) throw CannotCreate(ProgID);
  for (const auto& server : servers_) {
    if (server->path() != *path) continue;
    for (const ClassInfo& c : server->classes()) {
      // A class without a factory is passed over, and the search goes on.
      if (!EqualsNoCase(c.CLSID, *clsid) || !c.factory) continue;
      std::shared_ptr<Object> object = c.factory();
      if (!object) throw CannotCreate(ProgID);
      return object;
    }
  }
  throw CannotCreate(ProgID);
}

// Goes by type name alone, so the server added first wins when two have a type of the same name.
// The pointer leads into a server this registry keeps alive; null means no server knows the type.
const TypeLibrary* ClassRegistry::TypesOf(const Object& object) const {
  for (const auto& server : servers_) {
    if (server->types().Find(object.TypeName())) return &server->types();
  }
  return nullptr;
}

}  // namespace com
