/*
 * Tests the store on a real Registry, both directly and through the registration of in-process
 * servers, which is its main load. The fixture's tests use a Registry built without a file, and
 * the file test puts a fault-injecting file system underneath to count and break writes. Two tests
 * end by checking that no key is left open, which would expose a handle that some path forgot to
 * close.
 */
#include "platform/winreg/com_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/com/class_registry.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"
#include "platform/os/fault_file_system.h"
#include "platform/winreg/registry.h"

namespace winreg {
namespace {

using com::RegistryRoot;

class clsCounter : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"clsCounter"; }
};

constexpr char16_t kClsid[] = u"{0B6C2B0E-5D1A-4C47-9E35-1A2B3C4D5E6F}";

class ComStoreTest : public testing::Test {
 protected:
  // Declared before the store, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  Registry registry_;
  ComStore store_{registry_};
};

// Adding a server to ClassRegistry is not enough to create its classes; the keys in the store
// decide. The same create call therefore fails, works after RegisterServer and fails again after
// UnregisterServer.
TEST_F(ComStoreTest, SelfRegistrationDecidesWhatCanBeCreated) {
  com::ClassRegistry classes(store_);
  auto server = std::make_shared<com::InprocServer>(u"C:\\Addins\\Counter.dll", u"Counter");
  server->AddClass({u"Counter.clsCounter", kClsid, u"A counter", [] { return std::make_shared<clsCounter>(); }});
  server->types().AddClass(u"clsCounter");
  classes.AddServer(server);
  auto create = [&] { return classes.CreateObject(u"Counter.clsCounter"); };
  try {
    create();
    FAIL() << "created before registration";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), com::kErrCannotCreateObject);
  }

  server->RegisterServer(store_);
  EXPECT_EQ(store_.GetString(RegistryRoot::kClassesRoot, u"Counter.clsCounter\\CLSID", u""), kClsid);
  EXPECT_EQ(store_.GetString(RegistryRoot::kClassesRoot, std::u16string(u"CLSID\\") + kClsid + u"\\InprocServer32", u""),
            u"C:\\Addins\\Counter.dll");
  // Read with lower-case key names, to show that the path matches whatever its case.
  EXPECT_EQ(store_.GetString(RegistryRoot::kClassesRoot, std::u16string(u"clsid\\") + kClsid + u"\\progid", u""),
            u"Counter.clsCounter");
  auto object = create();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->TypeName(), u"clsCounter");
  EXPECT_EQ(classes.TypesOf(*object), &server->types());

  // Another server that took the CLSID over keeps its keys.
  store_.SetString(RegistryRoot::kClassesRoot, u"Other.Thing", u"", u"");
  server->UnregisterServer(store_);
  EXPECT_FALSE(store_.KeyExists(RegistryRoot::kClassesRoot, u"Counter.clsCounter"));
  EXPECT_FALSE(store_.KeyExists(RegistryRoot::kClassesRoot, std::u16string(u"CLSID\\") + kClsid));
  EXPECT_TRUE(store_.KeyExists(RegistryRoot::kClassesRoot, u"Other.Thing"));
  EXPECT_THROW(create(), com::Error);
  EXPECT_EQ(registry_.OpenKeyCount(), 0);
}

// A server's registration is many values but one write of the registry
// file; one that cannot be written is an error that names the file.
TEST(ComStoreFileTest, SelfRegistrationWritesTheFileOnce) {
  std::string dir = testing::TempDir();
  if (!dir.ends_with('/')) dir += '/';
  dir += "fernwick-com-store-XXXXXX";
  // mkdtemp replaces the X's inside `dir` itself, so the file path can only be built after this
  // call.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/registry.reg";
  com::InprocServer server(u"C:\\Addins\\Counter.dll", u"Counter");
  server.AddClass({u"Counter.clsCounter", kClsid, u"A counter", [] { return std::make_shared<clsCounter>(); }});
  // Has no factory because this class is registered but never created.
  server.AddClass({u"Counter.clsOther", u"{1B6C2B0E-5D1A-4C47-9E35-1A2B3C4D5E6F}", u"Another", nullptr});
  // The failing pass comes first, while no file exists yet, so the check that none was left behind
  // means something.
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "the write fails" : "the write succeeds");
    auto fs = std::make_shared<os::FaultFileSystem>();
    // Makes the first rename fail in the failing pass. The file is put in place by a rename, so
    // the rename count below stands for the number of writes.
    fs->fail_rename_at = fails ? 1 : 0;
    Registry registry(std::make_unique<RegistryFile>(path, fs));
    ComStore store(registry);
    if (fails) {
      try {
        server.RegisterServer(store);
        ADD_FAILURE() << "registered";
      } catch (const com::Error& e) {
        EXPECT_NE(com::ToUtf8(e.description()).find(path), std::string::npos) << com::ToUtf8(e.description());
      }
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    server.RegisterServer(store);
    // Two classes with several values each, yet one rename: the registration went through as a
    // single batch.
    EXPECT_EQ(fs->renames, 1);
    server.RegisterServer(store);  // nothing changes: nothing is written
    EXPECT_EQ(fs->renames, 1);
    EXPECT_EQ(store.GetString(RegistryRoot::kClassesRoot, u"Counter.clsOther\\CLSID", u""),
              u"{1B6C2B0E-5D1A-4C47-9E35-1A2B3C4D5E6F}");
  }
  std::filesystem::remove_all(dir);
}

TEST_F(ComStoreTest, KeysIgnoreCaseAndValuesKeepTheirType) {
  const auto hkcu = RegistryRoot::kCurrentUser;
  store_.SetString(hkcu, u"Software\\A\\Zeta", u"Name", u"z");
  store_.SetDword(hkcu, u"software\\a\\Alpha", u"N", 7);
  std::vector<std::u16string> subkeys = store_.SubKeys(hkcu, u"SOFTWARE\\A");
  // Sorted here so that the test does not depend on the order of enumeration.
  std::sort(subkeys.begin(), subkeys.end());
  EXPECT_EQ(subkeys, (std::vector<std::u16string>{u"Alpha", u"Zeta"}));
  EXPECT_EQ(store_.GetString(hkcu, u"Software\\a\\zeta", u"NAME"), u"z");
  EXPECT_EQ(store_.GetDword(hkcu, u"Software\\A\\Alpha", u"n"), 7u);
  EXPECT_EQ(store_.GetString(hkcu, u"Software\\A\\Alpha", u"N"), std::nullopt);  // a DWORD is not a string
  EXPECT_FALSE(store_.KeyExists(RegistryRoot::kClassesRoot, u"Software"));
  // Removes the key with both sub-keys but leaves its parent, Software, alone.
  store_.DeleteTree(hkcu, u"Software\\A");
  EXPECT_TRUE(store_.KeyExists(hkcu, u"Software"));
  EXPECT_FALSE(store_.KeyExists(hkcu, u"Software\\A\\Zeta"));
  EXPECT_EQ(registry_.OpenKeyCount(), 0);
}

}  // namespace
}  // namespace winreg
