// Our IDE with the add-in registered, a project «Shop» in a temporary
// folder, and a fresh window system: what the scenario tests start from.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/host/d_visual_basic.h"
#include "addin/host/doc_addin.h"
#include "addin/host/registration.h"
#include "addin/settings/m_settings.h"
#include "platform/com/class_registry.h"
#include "platform/com/text.h"
#include "platform/gdi/context.h"
#include "platform/gdi/system_settings.h"
#include "platform/ide/addins.h"
#include "platform/ide/ide.h"
#include "platform/ide/test_util.h"
#include "platform/session/test_environment.h"
#include "platform/win32/context.h"
#include "platform/winreg/com_store.h"
#include "platform/winreg/registry.h"

namespace host::testing {

using ide::testing::Crlf;

// The names here come back in the tree's keys: the module modMain of the project Shop is found as
// "modMain~Shop~".
inline const std::string kShopProject = Crlf(
    "Type=Exe\nForm=frmMain.frm\nModule=modMain; modMain.bas\nName=\"Shop\"\nStartup=\"frmMain\"\n");
inline const std::string kMainForm = Crlf(
    "VERSION 5.00\nBegin VB.Form frmMain \n   Caption = \"Main\"\nEnd\nAttribute VB_Name = \"frmMain\"\n"
    "Option Explicit\n");

// The members are built in the order they are declared and depend on it: store needs registry,
// classes needs store, and ide_ needs classes. The test environment comes first, so it also goes
// last.
class HostTest : public ::testing::Test {
 protected:
  // Only writes the files and registers the add-in. The project is not open and the IDE not
  // started, which leaves a test room to change files, settings or the load behaviour first.
  HostTest() {
    dir.Write("Shop/Shop.vbp", kShopProject);
    dir.Write("Shop/frmMain.frm", kMainForm);
    dir.Write("Shop/modMain.bas", Crlf(module_text));
    server = RegisterAddIn(classes, {settings, com::FromUtf8(FERNWICK_SOURCE_DIR "/docs/help")});
  }
  ~HostTest() override {
    // Shut down here, in the destructor's body, while the registry, the settings and the window
    // state the add-in works with still exist.
    ide_->Shutdown();
    ide_.reset();
  }

  // Sets what the module's code is before the project is opened.
  void SetModule(const std::string& text) { dir.Write("Shop/modMain.bas", Crlf(text)); }
  void OpenShop() { ide_->OpenProject(dir.path() / "Shop" / "Shop.vbp"); }
  // «Shop» open, then the IDE started with the tool window shown.
  void StartShown() {
    // The order counts: the project is open and the setting to show the window is stored before
    // Startup, which connects the add-in.
    OpenShop();
    settings->SetDisplayForm(true);
    ide_->Startup();
    ASSERT_TRUE(doc());
  }
  void SetLoadBehavior(uint32_t behavior) {
    // Written under the same key as in RegisterAddIn, so it replaces the value that the
    // constructor's registration left there.
    store.SetDword(com::RegistryRoot::kCurrentUser,
                   std::u16string(kIdeAddInsKey) + u"\\" + std::u16string(kConnectProgId), u"LoadBehavior", behavior);
  }

  std::shared_ptr<ide::AddInEntry> entry() { return ide_->addins().Find(kConnectProgId); }
  std::shared_ptr<dVisualBasic> connect() {
    auto e = entry();
    // Null when the add-in is not listed, has no object yet, or has one of another class; doc()
    // passes that null on.
    return e ? std::dynamic_pointer_cast<dVisualBasic>(e->Object()) : nullptr;
  }
  std::shared_ptr<docAddin> doc() {
    auto c = connect();
    return c ? std::dynamic_pointer_cast<docAddin>(c->mdocAddIn()) : nullptr;
  }
  std::shared_ptr<ide::ToolWindow> window() {
    auto& windows = ide_->tool_windows()->windows();
    // The tool window created last, or null when there is none.
    return windows.empty() ? nullptr : windows.back();
  }
  // The controls of a bar captioned "Fernwick".
  int CountOurs(const std::u16string& bar) {
    auto controls = ide_->CommandBars()->Item(bar)->Controls();
    int n = 0;
    // Controls count from 1, and each comparison adds 1 when it is true.
    for (int32_t i = 1; i <= controls->Count(); ++i) n += controls->Item(i)->Caption() == kCaption;
    return n;
  }
  // The tree as indented lines of text.
  std::string Tree() {
    std::string out;
    // A lambda cannot name itself, so it is handed to itself as self. It follows siblings through
    // Next and goes down through Child; a node two levels deep is indented by four spaces.
    auto walk = [&](auto&& self, const std::shared_ptr<comctl::Node>& first, int depth) -> void {
      for (auto n = first; n; n = n->Next()) {
        out += std::string(2 * depth, ' ') + com::ToUtf8(n->Text()) + "\n";
        self(self, n->Child(), depth + 1);
      }
    };
    walk(walk, comctl::Ref(doc()->state().treMain->Nodes()->first_root()), 0);
    return out;
  }

  win32::ScriptedDriver& person() { return win.scripted_driver(); }

  std::string module_text = "Attribute VB_Name = \"modMain\"\nOption Explicit\nSub Main()\nEnd Sub\n";
  session::TestEnvironment env;
  win32::WindowState& win = win32::Current();
  gdi::GraphicsState& graphics = gdi::Graphics();
  ide::testing::TempDir dir;
  winreg::Registry registry;
  winreg::ComStore store{registry};
  com::ClassRegistry classes{store};
  std::shared_ptr<settings::mSettings> settings =
      std::make_shared<settings::mSettings>(std::make_shared<winreg::Registry>());
  std::shared_ptr<com::InprocServer> server;
  std::shared_ptr<ide::Ide> ide_ = ide::Ide::Create(classes);
};

}  // namespace host::testing
