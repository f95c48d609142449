// Scenario tests of the explorer: our IDE over projects written to a
// temporary folder, a tool-window state record with a real tree, and the
// person's answers scripted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/explorer/project_tree.h"
#include "addin/toolwindow/doc_state.h"
#include "platform/com/class_registry.h"
#include "platform/com/text.h"
#include "platform/comctl/treeview.h"
#include "platform/gdi/context.h"
#include "platform/gdi/system_settings.h"
#include "platform/ide/ide.h"
#include "platform/ide/ide_fixture.h"
#include "platform/ide/test_util.h"
#include "platform/session/test_environment.h"
#include "platform/win32/context.h"
#include "platform/win32/window_api.h"
#include "platform/winreg/com_store.h"
#include "platform/winreg/registry.h"

namespace explorer::testing {

using ide::testing::Crlf;
using ide::testing::TempDir;

// Hands out the one document object it made at construction on each mdocAddIn call, so repeated
// calls compare equal, and lets Hide pass without effect.
class FakeConnection : public toolwindow::Connection {
 public:
  struct Document : com::Object {
    std::u16string_view TypeName() const override { return u"docAddin"; }
  };
  std::shared_ptr<com::Object> mdocAddIn() override { return document; }
  void Hide() override {}
  std::shared_ptr<com::Object> document = std::make_shared<Document>();
};

inline std::string Module(const std::string& name) {
  return Crlf("Attribute VB_Name = \"" + name + "\"\nOption Explicit\nSub Main()\nEnd Sub\n");
}
inline std::string Form(const std::string& name) {
  return Crlf("VERSION 5.00\nBegin VB.Form " + name + " \n   Caption = \"" + name + "\"\nEnd\nAttribute VB_Name = \"" +
              name + "\"\nOption Explicit\n");
}
inline std::string Class(const std::string& name) {
  return Crlf("VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"" + name +
              "\"\nOption Explicit\n");
}

// Members are built in the order they are declared: the registry before the store, the store
// before the classes, the classes before the IDE, and doc before the tree that refers to it. The
// constructor body runs after all of them, so the tree is made while doc still has no window,
// control, IDE or connection, and nothing may use the tree before the body has filled these in.
class ExplorerTest : public ::testing::Test {
 protected:
  ExplorerTest() {
    win32::WindowSpec spec;
    spec.width = 400;
    spec.height = 600;
    doc.hWnd = win32::NewWindow(spec);
    doc.treMain = std::make_unique<comctl::TreeView>(doc.hWnd, 0, 0, 300, 500);
    doc.VBInstance = ide_;
    doc.Connect = connection;
  }
  ~ExplorerTest() override {
    // The tree goes first, as it works on doc, then the control, both while the window and
    // graphics state declared above them still exist.
    tree.reset();
    doc.treMain.reset();
  }

  // Writes name/name.vbp with its entries ("Form=Main.frm" ...) and files.
  void WriteProject(const std::string& name, const std::string& entries,
                    const std::vector<std::pair<std::string, std::string>>& files, const std::string& extra = {}) {
    // The Name line follows the entries directly, so non-empty entries must end in a newline. Name
    // "P" with entries "Module=modA; modA.bas\n" gives P/P.vbp with the lines Type=Exe,
    // Module=modA; modA.bas and Name="P".
    dir.Write(name + "/" + name + ".vbp", Crlf("Type=Exe\n" + entries + "Name=\"" + name + "\"\n" + extra));
    // Texts are written as given; the helpers above have already passed theirs through Crlf.
    for (const auto& [file, text] : files) dir.Write(name + "/" + file, text);
  }
  // Finds the project where WriteProject put it, so that call comes first.
  std::shared_ptr<ide::Project> Open(const std::string& name) {
    return ide_->OpenProject(dir.path() / name / (name + ".vbp"));
  }

  // The tree as indented lines: text, then [bold] and the key where asked.
  std::string Dump(bool with_keys = false) {
    std::string out;
    // A lambda cannot name itself, so it is handed itself as self to recurse.
    auto walk = [&](auto&& self, const std::shared_ptr<comctl::Node>& first, int depth) -> void {
      for (auto n = first; n; n = n->Next()) {
        out += std::string(2 * depth, ' ') + com::ToUtf8(n->Text());
        if (n->Bold()) out += " [bold]";
        if (with_keys) out += "  " + com::ToUtf8(n->Key());
        out += "\n";
        // Children come before the next sibling, two spaces deeper, so the dump reads in the order
        // of a fully expanded tree.
        self(self, n->Child(), depth + 1);
      }
    };
    walk(walk, comctl::Ref(doc.treMain->Nodes()->first_root()), 0);
    return out;
  }
  std::shared_ptr<comctl::Node> Node(const std::u16string& key) { return doc.treMain->Nodes()->Find(key); }

  win32::ScriptedDriver& person() { return win.scripted_driver(); }

  session::TestEnvironment env;
  win32::WindowState& win = win32::Current();
  gdi::GraphicsState& graphics = gdi::Graphics();
  TempDir dir;
  winreg::Registry registry;
  winreg::ComStore store{registry};
  com::ClassRegistry classes{store};
  std::shared_ptr<ide::Ide> ide_ = ide::Ide::Create(classes);
  std::shared_ptr<FakeConnection> connection = std::make_shared<FakeConnection>();
  toolwindow::DocState doc;
  std::unique_ptr<ProjectTree> tree = std::make_unique<ProjectTree>(doc);
};

}  // namespace explorer::testing
