// A fresh session per test, a parent window and
// a 200 × 120 pixel tree in it, and a driver for the person's input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/com/error.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/driver.h"
#include "platform/comctl/treeview.h"
#include "platform/gdi/context.h"
#include "platform/gdi/system_settings.h"
#include "platform/session/test_environment.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"

namespace comctl {

// Members are built in the order they are declared: the session environment first, then the window
// and graphics state, the parent, the tree and its driver. They are destroyed in reverse, so the
// tree goes while its session still exists. Keep that order when adding a member.
class TreeTest : public ::testing::Test {
 protected:
  // At 400 × 300 the parent has room for the whole tree, which runs from (10, 20) to (210, 140).
  static win32::HWND MakeParent() {
    win32::WindowSpec window_spec;
    window_spec.width = 400;
    window_spec.height = 300;
    window_spec.style = win32::WS_VISIBLE;
    return win32::NewWindow(window_spec);
  }

  // Adds a node under `parent` (top level when null) with key = text.
  std::shared_ptr<Node> Add(const std::shared_ptr<Node>& under, const std::u16string& key) {
    // The key doubles as the node's text, so a test can find a node and read the log by the same
    // string.
    return under ? nodes().Add(under, tvwChild, key, key) : nodes().Add({}, tvwNext, key, key);
  }

  Nodes& nodes() { return *tree->Nodes(); }

  // Records events as text, in order.
  void Record() {
    // Handlers capture the fixture and append to `log`, so connect them before the input under
    // test. MouseMove, the label edit events and the OLE events are not recorded.
    tree->NodeClick.Connect([this](const TreeView::NodeRef& n) { log.push_back("NodeClick " + Utf8(n->Text())); });
    tree->Click.Connect([this] { log.push_back("Click"); });
    tree->DblClick.Connect([this] { log.push_back("DblClick"); });
    tree->Expand.Connect([this](const TreeView::NodeRef& n) { log.push_back("Expand " + Utf8(n->Text())); });
    tree->Collapse.Connect([this](const TreeView::NodeRef& n) { log.push_back("Collapse " + Utf8(n->Text())); });
    auto mouse = [this](const char* name) {
      return [this, name](int16_t button, int16_t shift, float x, float y) {
        // Coordinates lose their fraction: button 1 with shift 0 at (150.7, 30) is logged as
        // "MouseDown 1 0 150,30".
        log.push_back(std::string(name) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
                      std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
      };
    };
    tree->MouseDown.Connect(mouse("MouseDown"));
    tree->MouseUp.Connect(mouse("MouseUp"));
  }

  // Each UTF-16 unit becomes one char, so keep node texts in tests to ASCII.
  static std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

  session::TestEnvironment env;
  win32::WindowState& win = win32::Current();
  gdi::GraphicsState& graphics = gdi::Graphics();
  win32::HWND parent = MakeParent();
  std::unique_ptr<TreeView> tree = std::make_unique<TreeView>(parent, 10, 20, 200, 120);
  TreeViewDriver driver{*tree};
  std::vector<std::string> log;
};

// The error number a statement raises, or 0.
template <class F>
int32_t ErrorOf(F&& statement) {
  // Only com::Error is turned into a number; any other exception passes through to the test.
  try {
    statement();
  } catch (const com::Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace comctl
