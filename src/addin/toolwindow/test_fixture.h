// A tool window's state in a fresh window system: the tree in a document
// window, settings in memory, a project node «P» with the folder «Modules»,
// and handlers for Expand and Collapse that do what the explorer does with
// a component node (load its code; replace it by its placeholder).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "addin/keys/node_key.h"
#include "addin/settings/m_settings.h"
#include "addin/toolwindow/code_tree_loader.h"
#include "addin/toolwindow/doc_state.h"
#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/gdi/context.h"
#include "platform/gdi/system_settings.h"
#include "platform/session/test_environment.h"
#include "platform/win32/context.h"
#include "platform/win32/window_api.h"

namespace toolwindow::testing {

class ToolWindowTest : public ::testing::Test {
 protected:
  ToolWindowTest() {
    win32::WindowSpec spec;
    spec.width = 300;
    spec.height = 400;
    doc.hWnd = win32::NewWindow(spec);
    doc.treMain = std::make_unique<comctl::TreeView>(doc.hWnd, 0, 33, 300, 300);
    doc.settings = std::make_shared<settings::mSettings>(registry);
    doc.nodes = doc.treMain->Nodes();
    nodes().Add({}, comctl::tvwNext, u"Project~P", u"P");
    nodes().Add(u"Project~P", comctl::tvwChild, u"Type~Modules~P", u"Modules");
  }

  comctl::Nodes& nodes() { return *doc.nodes; }

  // A component node with its placeholder; its code is `code`.
  std::shared_ptr<comctl::Node> AddComponent(const std::u16string& name, std::u16string code) {
    std::u16string key = name + u"~P~";
    code_[key] = std::move(code);
    auto node = nodes().Add(u"Type~Modules~P", comctl::tvwChild, key, name);
    nodes().Add(node, comctl::tvwChild, keys::PlaceholderKey(key), std::u16string(kPlaceholderText));
    return node;
  }

  // The explorer's handlers, reduced to component nodes.
  void ConnectHandlers() {
    doc.treMain->Expand.Connect([this](const comctl::TreeView::NodeRef& node) {
      if (!code_.contains(node->Key()) || node->Key() == doc.loading_key) return;
      ++loads;
      while (node->Child()) nodes().Remove(node->Child()->Key());
      doc.nodeRoot = node;
      HiddenTree hidden(doc.treMain.get());
      CodeTreeLoader(doc).StartLoad(node->Key(), code_[node->Key()]);
    });
    doc.treMain->Collapse.Connect([this](const comctl::TreeView::NodeRef& node) {
      if (!code_.contains(node->Key())) return;
      std::u16string key = node->Key(), text = node->Text();
      nodes().Remove(key);
      nodes().Add(u"Type~Modules~P", comctl::tvwChild, key, text);
      nodes().Add(key, comctl::tvwChild, keys::PlaceholderKey(key), std::u16string(kPlaceholderText));
    });
  }

  // What the expand handler does, for a test that calls StartLoad itself.
  void Load(const std::shared_ptr<comctl::Node>& component) {
    while (component->Child()) nodes().Remove(component->Child()->Key());
    doc.nodeRoot = component;
    CodeTreeLoader(doc).StartLoad(component->Key(), code_[component->Key()]);
  }

  win32::ScriptedDriver& user() { return win.scripted_driver(); }
  static std::string Utf8(const std::u16string& s) { return com::ToUtf8(s); }

  session::TestEnvironment env;
  win32::WindowState& win = win32::Current();
  gdi::GraphicsState& graphics = gdi::Graphics();
  std::shared_ptr<winreg::Registry> registry = std::make_shared<winreg::Registry>();
  DocState doc;
  int loads = 0;

 private:
  std::map<std::u16string, std::u16string> code_;
};

}  // namespace toolwindow::testing
