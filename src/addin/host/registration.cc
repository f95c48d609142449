/*
 * Builds the add-in's in-process COM server and enters it in, or removes it from, the registry and
 * the IDE's add-in list. The server holds a factory for each of four classes and a type library
 * whose entries forward late-bound calls by name to the C++ members, converting values to and from
 * Variant. Registering builds the server, adds it to the class registry and then writes its keys
 * together with the IDE's list entry. Unregistering takes the same server and removes both from
 * the store.
 */
#include "addin/host/registration.h"

#include "addin/host/d_visual_basic.h"
#include "addin/host/doc_addin.h"
#include "addin/host/interfaces.h"

namespace host {
namespace {

using com::Arguments;
using com::Variant;

// The add-in's entry in the IDE's list, written and deleted under the current user. Both
// directions use this one function so that they cannot drift apart.
std::u16string ListKey() { return std::u16string(kIdeAddInsKey) + u"\\" + std::u16string(kConnectProgId); }

// Gives null for a value that is no object and for an object of another class. The Set entries
// below therefore clear the property in those cases instead of reporting an error.
template <class T>
std::shared_ptr<T> ObjectOf(const Variant& value) {
  return value.IsObject() ? std::dynamic_pointer_cast<T>(value.ObjectRef()) : nullptr;
}

// Let entries take plain values and Set entries take objects. FormDisplayed is read as a number so
// that any non-zero value counts as true, among them Basic's True, which is -1.
void DescribeConnection(com::TypeLibrary& types) {
  types.AddClass(u"dVisualBasic")
      .Get<dVisualBasic>(u"FormDisplayed", [](dVisualBasic& d) { return Variant(d.FormDisplayed()); })
      .Let<dVisualBasic>(u"FormDisplayed", [](dVisualBasic& d, const Variant& v) { d.FormDisplayed(v.AsDouble() != 0); })
      .Get<dVisualBasic>(u"VBInstance", [](dVisualBasic& d) { return Variant(d.VBInstance()); })
      .Set<dVisualBasic>(u"VBInstance", [](dVisualBasic& d, const Variant& v) { d.VBInstance(ObjectOf<vbide::VBE>(v)); })
      .Get<dVisualBasic>(u"mdocAddIn", [](dVisualBasic& d) { return Variant(d.mdocAddIn()); })
      .Set<dVisualBasic>(u"mdocAddIn", [](dVisualBasic& d, const Variant& v) { d.mdocAddIn(ObjectOf<docAddin>(v)); })
      .Get<dVisualBasic>(u"MenuHandler2", [](dVisualBasic& d) { return Variant(d.MenuHandler2()); })
      .Set<dVisualBasic>(u"MenuHandler2",
                         [](dVisualBasic& d, const Variant& v) { d.MenuHandler2(ObjectOf<vbide::CommandBarEvents>(v)); })
      .Get<dVisualBasic>(u"MenuHandler", [](dVisualBasic& d) { return Variant(d.MenuHandler()); })
      .Set<dVisualBasic>(u"MenuHandler",
                         [](dVisualBasic& d, const Variant& v) { d.MenuHandler(ObjectOf<vbide::CommandBarEvents>(v)); })
      .Method<dVisualBasic>(u"Hide", [](dVisualBasic& d, Arguments&) { return d.Hide(), Variant(); })
      .Method<dVisualBasic>(u"Show", [](dVisualBasic& d, Arguments&) { return d.Show(), Variant(); })
      .Method<dVisualBasic>(u"AddToAddInCommandBar", [](dVisualBasic& d, Arguments& args) {
        // The number of arguments is checked before args[0] is read; an entry that takes arguments
        // needs this line first.
        com::TypeInfo::Expect(args, 1);
        return Variant(d.AddToAddInCommandBar(args[0].ToText()));
      });
}

void DescribeDocument(com::TypeLibrary& types) {
  // Connect is declared as a Connection and not as a com::Object, so reading it needs a cast
  // across. The document holds it weakly, and the result is empty once the connection is gone. The
  // component map has no Variant form: reading it gives an empty value, and assigning anything
  // empties the map.
  types.AddClass(u"docAddin")
      .Get<docAddin>(u"VBInstance", [](docAddin& d) { return Variant(d.VBInstance()); })
      .Set<docAddin>(u"VBInstance", [](docAddin& d, const Variant& v) { d.VBInstance(ObjectOf<vbide::VBE>(v)); })
      .Get<docAddin>(u"Connect", [](docAddin& d) { return Variant(std::dynamic_pointer_cast<com::Object>(d.Connect())); })
      .Set<docAddin>(u"Connect", [](docAddin& d, const Variant& v) { d.Connect(ObjectOf<dVisualBasic>(v)); })
      .Get<docAddin>(u"nodeRoot", [](docAddin& d) { return Variant(d.nodeRoot()); })
      .Set<docAddin>(u"nodeRoot", [](docAddin& d, const Variant& v) { d.nodeRoot(ObjectOf<comctl::Node>(v)); })
      .Get<docAddin>(u"d_components", [](docAddin&) { return Variant(); })
      .Set<docAddin>(u"d_components", [](docAddin& d, const Variant&) { d.d_components({}); })
      .Get<docAddin>(u"compEvents", [](docAddin& d) { return Variant(d.compEvents()); })
      .Set<docAddin>(u"compEvents",
                     [](docAddin& d, const Variant& v) { d.compEvents(ObjectOf<vbide::VBComponentsEvents>(v)); })
      .Get<docAddin>(u"projEvents", [](docAddin& d) { return Variant(d.projEvents()); })
      .Set<docAddin>(u"projEvents",
                     [](docAddin& d, const Variant& v) { d.projEvents(ObjectOf<vbide::VBProjectsEvents>(v)); })
      .Method<docAddin>(u"Reload", [](docAddin& d, Arguments&) { return d.Reload(), Variant(); })
      .Method<docAddin>(u"StartLoad", [](docAddin& d, Arguments& args) {
        // Both arguments are converted to text, the component first and its data second, in the
        // order StartLoad takes them.
        com::TypeInfo::Expect(args, 2);
        d.StartLoad(args[0].ToText(), args[1].ToText());
        return Variant();
      });
}

void DescribeInterfaces(com::TypeLibrary& types) {
  // Folders answers with an empty Variant without asking the object, as a list of strings is not
  // converted here.
  types.AddClass(u"IProjectInterface")
      .Get<IProjectInterface>(u"Name", [](IProjectInterface& p) { return Variant(p.Name()); })
      .Get<IProjectInterface>(u"Startup", [](IProjectInterface& p) { return Variant(p.Startup()); })
      .Get<IProjectInterface>(u"Folders", [](IProjectInterface&) { return Variant(); })
      .Method<IProjectInterface>(u"AddFolder", [](IProjectInterface& p, Arguments& args) {
        com::TypeInfo::Expect(args, 1);
        p.AddFolder(args[0].ToText());
        return Variant();
      });
  types.AddClass(u"IComponentInterface")
      .Get<IComponentInterface>(u"ComponentType", [](IComponentInterface& c) { return Variant(c.ComponentType()); })
      .Let<IComponentInterface>(u"ComponentType",
                                [](IComponentInterface& c, const Variant& v) { c.ComponentType(v.ToText()); })
      .Get<IComponentInterface>(u"Project", [](IComponentInterface& c) { return Variant(c.Project()); })
      .Get<IComponentInterface>(u"Code", [](IComponentInterface& c) { return Variant(c.Code()); });
}

}  // namespace

// Only builds the object; nothing is written to the registry until the caller registers it.
std::shared_ptr<com::InprocServer> MakeAddInServer(const AddInSetup& setup) {
  std::u16string path = setup.folder;
  // Adds the separator only where it is needed: "/a" and "/a/" both give "/a/Fernwick.dll", and an
  // empty folder gives the bare file name.
  if (!path.empty() && path.back() != u'/') path += u'/';
  auto server = std::make_shared<com::InprocServer>(path + u"Fernwick.dll", u"Quillbeck");
  // Copied out of setup because the factories below keep their own copies and run long after the
  // reference may have ended.
  std::shared_ptr<settings::mSettings> settings = setup.settings;
  std::u16string folder = setup.folder;
  // Each creation makes a new connection, but all connections and documents share this one
  // settings object, so a change made through one is seen by the others.
  server->AddClass({std::u16string(kConnectProgId), u"{3D9B6E14-7A2C-4F51-B8E3-0C6D5A9F1B27}",
                    u"Fernwick connection", [settings] { return std::make_shared<dVisualBasic>(settings); }});
  // The document gets the folder as it was given, without the added separator; HelpFilePath adds
  // its own when it builds the help file's path.
  server->AddClass({std::u16string(kDocumentProgId), u"{8C41F0A3-2E6D-4B97-A15C-7D3E92B08F64}", u"Fernwick tool window",
                    [settings, folder] { return docAddin::Create(settings, folder); }});
  server->AddClass({u"Quillbeck.IProjectInterface", u"{A2E7C95B-41D8-4F36-9B0E-5C17D3A8E421}", u"Project interface",
                    [] { return std::make_shared<IProjectInterface>(); }});
  server->AddClass({u"Quillbeck.IComponentInterface", u"{B5F8D06C-52E9-4A47-8C1F-6D28E4B9F532}",
                    u"Component interface", [] { return std::make_shared<IComponentInterface>(); }});
  DescribeConnection(server->types());
  DescribeDocument(server->types());
  DescribeInterfaces(server->types());
  return server;
}

// Safe to repeat for the list entry: the name and description are written again, but an existing
// load behaviour is kept.
std::shared_ptr<com::InprocServer> RegisterAddIn(com::ClassRegistry& classes, const AddInSetup& setup) {
  std::shared_ptr<com::InprocServer> server = MakeAddInServer(setup);
  classes.AddServer(server);
  com::RegistryStore& store = classes.registry();
  // The server's keys and the list entry are written as one group, since the entry names a class
  // that only the server's keys describe.
  store.WriteTogether([&] {
    server->RegisterServer(store);
    const auto hkcu = com::RegistryRoot::kCurrentUser;
    store.SetString(hkcu, ListKey(), u"FriendlyName", std::u16string(kAddInName));
    store.SetString(hkcu, ListKey(), u"Description", std::u16string(kAddInDescription));
    // Set only when it is absent, so registering again does not undo a load behaviour that was
    // chosen later.
    if (!store.GetDword(hkcu, ListKey(), u"LoadBehavior")) store.SetDword(hkcu, ListKey(), u"LoadBehavior", kInitialLoadBehavior);
  });
  // The caller needs the server again for UnregisterAddIn.
  return server;
}

// Deletes the whole list entry, the load behaviour included, so a later registration starts from
// kInitialLoadBehavior. It works on the store alone and does not take the server out of a
// ClassRegistry it was added to.
void UnregisterAddIn(const com::InprocServer& server, com::RegistryStore& store) {
  store.WriteTogether([&] {
    server.UnregisterServer(store);
    store.DeleteTree(com::RegistryRoot::kCurrentUser, ListKey());
  });
}

}  // namespace host
