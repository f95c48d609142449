/*
 * Runs add-in entries through a whole IDE with an in-memory class server, and checks which
 * notifications arrive and in what order. The fixture registers a connection class and a document
 * class, and List writes the add-in's registry entry before the IDE starts. The connection class
 * appends each notification with its mode number to a shared log, which the tests compare with the
 * expected sequence. Failures are checked both ways: as a reported problem at start-up and as an
 * error thrown to a direct caller.
 */
#include "platform/ide/addins.h"

#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/ide/ide.h"
#include "platform/winreg/com_store.h"

namespace ide {
namespace {

// Global because the class factory creates TestConnect without arguments. It is valid only between
// SetUp and TearDown, so notifications must arrive within that time.
std::vector<std::string>* g_log = nullptr;

class TestDocument : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"docTest"; }
};

// Records every notification and, like a real add-in, creates its tool
// window when it connects.
class TestConnect : public com::Object, public vbide::IDTExtensibility {
 public:
  std::u16string_view TypeName() const override { return u"dTest"; }
  void OnConnection(const std::shared_ptr<vbide::VBE>& Application, vbide::ext_ConnectMode ConnectMode,
                    const std::shared_ptr<vbide::AddIn>& AddInInst, std::vector<com::Variant>&) override {
    g_log->push_back("OnConnection " + std::to_string(ConnectMode));
    std::shared_ptr<com::Object> doc;
    // The document comes back through the last argument, which must be a com::Object pointer; it
    // is then kept beside the window for the tests to inspect.
    window = Application->Windows()->CreateToolWindow(AddInInst, u"Test.docTest", u"Test",
                                                      u"{5A8E2F61-3C4D-4E7B-9A12-6F0B1C2D3E4F}", doc);
    document = doc;
  }
  void OnDisconnection(vbide::ext_DisconnectMode RemoveMode, std::vector<com::Variant>&) override {
    g_log->push_back("OnDisconnection " + std::to_string(RemoveMode));
  }
  void OnAddInsUpdate(std::vector<com::Variant>&) override {}
  void OnStartupComplete(std::vector<com::Variant>&) override { g_log->push_back("OnStartupComplete"); }

  std::shared_ptr<vbide::Window> window;
  std::shared_ptr<com::Object> document;
};

// The order of the members matters: the store is built on the registry, the classes on the store
// and the IDE on the classes.
class AddInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log_;
    server_->AddClass({u"Test.dTest", u"{11111111-2222-3333-4444-555555555555}", u"Test add-in",
                       [] { return std::make_shared<TestConnect>(); }});
    server_->AddClass({u"Test.docTest", u"{11111111-2222-3333-4444-666666666666}", u"Test document",
                       [] { return std::make_shared<TestDocument>(); }});
    classes_.AddServer(server_);
    // Writes the class keys to the store. Adding the server alone is not enough to create objects,
    // as the test that unregisters it shows.
    server_->RegisterServer(store_);
  }
  void TearDown() override { g_log = nullptr; }

  // Fills in the add-in's own entry under the current user, separate from its class registration.
  void List(uint32_t load_behavior) {
    const std::u16string key = std::u16string(kAddInsKey) + u"\\Test.dTest";
    store_.SetString(com::RegistryRoot::kCurrentUser, key, u"FriendlyName", u"Test");
    store_.SetString(com::RegistryRoot::kCurrentUser, key, u"Description", u"A test add-in");
    store_.SetDword(com::RegistryRoot::kCurrentUser, key, u"LoadBehavior", load_behavior);
  }

  std::vector<std::string> log_;
  winreg::Registry registry_;
  winreg::ComStore store_{registry_};
  com::ClassRegistry classes_{store_};
  std::shared_ptr<com::InprocServer> server_ = std::make_shared<com::InprocServer>(u"C:\\Test\\Test.dll", u"Test");
  std::shared_ptr<Ide> ide_ = Ide::Create(classes_);
};

TEST_F(AddInTest, StartupLoadsThenCompletes) {
  List(kLoadAtStartup);
  ide_->Startup();
  EXPECT_EQ(log_, (std::vector<std::string>{"OnConnection 1", "OnStartupComplete"}));
  // Differs in case from the listed ProgID on purpose.
  auto entry = ide_->addins().Find(u"test.dtest");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Description(), u"A test add-in");
  EXPECT_EQ(entry->friendly_name(), u"Test");
  EXPECT_TRUE(entry->Connect());
  auto connect = std::dynamic_pointer_cast<TestConnect>(entry->Object());
  ASSERT_NE(connect, nullptr);
  ASSERT_NE(connect->window, nullptr);
  EXPECT_EQ(connect->window->Caption(), u"Test");
  // A new tool window stays hidden until it is shown.
  EXPECT_FALSE(connect->window->Visible());
  EXPECT_EQ(connect->document->TypeName(), u"docTest");
  EXPECT_EQ(ide_->Windows()->Count(), 1);
  ide_->Shutdown();
  EXPECT_EQ(log_.back(), "OnDisconnection 0");
  // The test's own pointer keeps the entry usable after the shutdown.
  EXPECT_FALSE(entry->Connect());
}

TEST_F(AddInTest, LoadedLaterAndUnloadedByTheUser) {
  // No load bit is set, so start-up lists the add-in without connecting it.
  List(0);
  ide_->Startup();
  EXPECT_TRUE(log_.empty());
  auto entry = ide_->addins().Find(u"Test.dTest");
  ASSERT_NE(entry, nullptr);
  entry->Connect(true);
  entry->Connect(true);  // already connected: nothing more
  entry->Connect(false);
  // Mode 0 is a connection after start-up and 1 a disconnection by the user. The repeated
  // Connect(true) leaves no trace.
  EXPECT_EQ(log_, (std::vector<std::string>{"OnConnection 0", "OnDisconnection 1"}));
  ide_->Shutdown();
  // Shutdown passes over an entry that is no longer connected.
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(AddInTest, CommandLineMode) {
  // With both bits set, the kind of start decides: one connection in mode 3 and no
  // OnStartupComplete.
  List(kLoadAtStartup | kLoadFromCommandLine);
  ide_->Startup(true);
  EXPECT_EQ(log_, std::vector<std::string>{"OnConnection 3"});
}

TEST_F(AddInTest, UnregisteredAddInDoesNotLoad) {
  List(kLoadAtStartup);
  // Removes the class but leaves the add-in's entry, so start-up still finds it and fails only
  // when creating the object.
  server_->UnregisterServer(store_);
  EXPECT_FALSE(store_.KeyExists(com::RegistryRoot::kClassesRoot, u"Test.dTest"));
  ide_->Startup();
  EXPECT_TRUE(log_.empty());
  ASSERT_EQ(ide_->problems().size(), 1u);
  // rfind with position 0 tests for a prefix, so further text may follow in the message.
  EXPECT_EQ(ide_->problems()[0].rfind("the add-in Test.dTest could not be loaded: ActiveX component can't create object", 0),
            0u);
  auto entry = ide_->addins().Find(u"Test.dTest");
  ASSERT_NE(entry, nullptr);
  try {
    // A direct connection passes the error on to the caller, whereas start-up notes it and
    // continues.
    entry->Connect(true);
    FAIL();
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 429);
  }
  EXPECT_FALSE(entry->Connect());
}

TEST_F(AddInTest, ToolWindowNeedsARegisteredDocumentAndAGuid) {
  std::shared_ptr<com::Object> doc;
  auto windows = ide_->Windows();
  // One argument is wrong at a time: first a malformed GUID with a registered document, then a
  // valid GUID with an unknown ProgID.
  EXPECT_THROW(windows->CreateToolWindow(nullptr, u"Test.docTest", u"X", u"not a guid", doc), com::Error);
  EXPECT_THROW(windows->CreateToolWindow(nullptr, u"Nobody.Home", u"X", u"{11111111-2222-3333-4444-555555555555}", doc),
               com::Error);
  // Failed calls leave the output pointer untouched.
  EXPECT_EQ(doc, nullptr);
  auto window = windows->CreateToolWindow(nullptr, u"Test.docTest", u"X", u"{11111111-2222-3333-4444-555555555555}", doc);
  window->Visible(true);
  // Items count from 1.
  EXPECT_TRUE(windows->Item(1)->Visible());
  // Every registry key opened along the way has been closed again, also on the failing paths.
  EXPECT_EQ(registry_.OpenKeyCount(), 0);
}

}  // namespace
}  // namespace ide
