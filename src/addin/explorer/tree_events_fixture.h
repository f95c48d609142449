// Scenario tests of working in the tree: the explorer's fixture with the
// tree's event handlers connected, the display options in a registry of
// their own, and the person's hand on the tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "addin/explorer/explorer_fixture.h"
#include "addin/explorer/tree_events.h"
#include "addin/settings/m_settings.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/driver.h"
#include "platform/win32/constants.h"

namespace explorer::testing {

class TreeEventsTest : public ExplorerTest {
 protected:
  TreeEventsTest() { doc.settings = settings; }
  ~TreeEventsTest() override { events.reset(); }

  // Connects the handlers and fills the tree.
  void Start() {
    events = std::make_unique<TreeEvents>(*tree);
    tree->Reload();
  }

  // Every node on the way to it expanded, so it has a row.
  void Reveal(const std::u16string& key) {
    auto node = Node(key);
    ASSERT_TRUE(node) << com::ToUtf8(key);
    for (auto p = node->Parent(); p; p = p->Parent()) {
      if (!p->Expanded()) p->Expanded(true);
    }
  }
  void ClickOn(const std::u16string& key) {
    Reveal(key);
    hand.Click(hand.At(*Node(key)));
  }
  void DoubleClickOn(const std::u16string& key) {
    Reveal(key);
    win32::POINT at = hand.At(*Node(key));
    hand.Click(at);
    hand.DoubleClick(at);
  }
  // A person selects the node and opens or closes it with the arrow keys.
  void OpenNode(const std::u16string& key) {
    ClickOn(key);
    hand.Press(win32::VK_RIGHT);
  }
  void CloseNode(const std::u16string& key) {
    ClickOn(key);
    hand.Press(win32::VK_LEFT);
  }
  // The texts of a node's children.
  std::vector<std::string> Children(const std::u16string& key) {
    std::vector<std::string> texts;
    auto node = Node(key);
    for (auto n = node ? node->Child() : nullptr; n; n = n->Next()) texts.push_back(com::ToUtf8(n->Text()));
    return texts;
  }
  // The messages shown so far, as "title: text".
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& shown : person().shown()) {
      if (shown.kind == win32::ScriptedDriver::Shown::kMessageBox)
        out.push_back(com::ToUtf8(shown.title) + ": " + com::ToUtf8(shown.text));
    }
    return out;
  }

  std::shared_ptr<settings::mSettings> settings =
      std::make_shared<settings::mSettings>(std::make_shared<winreg::Registry>());
  comctl::TreeViewDriver hand{*doc.treMain};
  std::unique_ptr<TreeEvents> events;
};

}  // namespace explorer::testing
