#include "addin/toolwindow/code_tree_loader.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "addin/engine/reader.h"
#include "addin/keys/node_key.h"
#include "addin/settings/option_snapshot.h"
#include "platform/com/error.h"
#include "platform/comctl/constants.h"
#include "platform/win32/dialogs.h"

namespace toolwindow {
namespace {

// An expanded component node other than `except` (its parent is a folder).
bool IsOtherExpandedComponent(const comctl::Node& node, std::u16string_view except) {
  if (!node.IsLive() || !node.Expanded() || node.Key() == except) return false;
  std::shared_ptr<comctl::Node> parent = node.Parent();
  return parent && keys::KindOf(parent->Key()) == keys::NodeKind::kFolder;
}

// The key with a marker put before the line number it ends with, so that
// the trailing digits still name the source line.
std::u16string Distinct(std::u16string_view key) {
  size_t digits = key.size();
  while (digits > 0 && key[digits - 1] >= u'0' && key[digits - 1] <= u'9') --digits;
  std::u16string result(key.substr(0, digits));
  result += u'#';
  result += key.substr(digits);
  return result;
}

}  // namespace

HiddenTree::HiddenTree(comctl::TreeView* tree) : tree_(tree) {
  if (tree_) tree_->Visible(false);
}

HiddenTree::~HiddenTree() {
  if (tree_) tree_->Visible(true);
}

void CodeTreeLoader::ReadOptions() {
  doc_.options = engine::DisplayOptions{};
  if (!doc_.settings) return;
  std::optional<com::Error> failure;
  doc_.options = settings::ReadDisplayOptions(*doc_.settings, &failure);
  if (failure) win32::MsgBox(failure->description(), win32::vbExclamation);
}

void CodeTreeLoader::StartLoad(const std::u16string& strComponent, const std::u16string& strData) {
  // The node being filled, for the life of this call.
  struct Guard {
    DocState& doc;
    std::u16string previous;
    ~Guard() { doc.loading_key = std::move(previous); }
  } guard{doc_, std::exchange(doc_.loading_key, strComponent)};

  ReadOptions();
  if (!doc_.nodes && doc_.treMain) doc_.nodes = doc_.treMain->Nodes();
  if (!doc_.nodes) return;

  auto line_stack = engine::BuildLineStack(strData, doc_.options.ShowConstants, engine::ProcessedTexts::kWhereRead);
  engine::CodeTree tree = engine::BuildCodeTree(*line_stack, doc_.options);
  doc_.block_stack = tree.block_stack;
  engine::TextStore node_texts;
  std::vector<engine::CodeNode> lines = engine::CodeLineNodes(tree.root->ChildList(), node_texts);

  if (!MakeRoom(strComponent, static_cast<int32_t>(lines.size()))) {
    Refuse(strComponent);
    return;
  }
  if (doc_.nodeRoot) AddLineNodes(lines, keys::CodeLineKeyPrefix(strComponent), doc_.nodeRoot);
}

bool CodeTreeLoader::MakeRoom(const std::u16string& strComponent, int32_t lines) {
  std::unordered_set<std::u16string> collapsed;
  for (;;) {
    int32_t total = doc_.nodes->Count() + lines;
    if (total <= kLineLimit) return true;
    std::shared_ptr<comctl::Node> other;
    for (const auto& node : doc_.nodes->All()) {
      if (IsOtherExpandedComponent(*node, strComponent) && !collapsed.contains(node->Key())) {
        other = node;
        break;
      }
    }
    if (!other) return total <= kLineLimit + kLineTolerance;
    collapsed.insert(other->Key());
    com::IgnoreErrors([&] { other->Expanded(false); });
  }
}

void CodeTreeLoader::Refuse(const std::u16string& strComponent) {
  win32::MsgBox(kTooManyLinesText, win32::vbInformation, kTooManyLinesTitle);
  if (!doc_.nodeRoot) return;
  com::IgnoreErrors([&] {
    std::shared_ptr<comctl::Node> placeholder =
        doc_.nodes->Add(doc_.nodeRoot, comctl::tvwChild, keys::PlaceholderKey(strComponent), std::u16string(kPlaceholderText));
    doc_.nodeRoot = placeholder;
    placeholder->Expanded(false);
  });
}

void CodeTreeLoader::AddLineNodes(std::span<const engine::CodeNode> lines, std::u16string_view key_prefix,
                                  const std::shared_ptr<comctl::Node>& parent) {
  // Records come parent first, so a line whose node could not be added
  // takes its children with it.
  std::vector<std::shared_ptr<comctl::Node>> added(lines.size());
  std::vector<size_t> errors;
  for (size_t i = 0; i < lines.size(); ++i) {
    const engine::CodeNode& line = lines[i];
    const std::shared_ptr<comctl::Node>& under = line.parent < 0 ? parent : added[static_cast<size_t>(line.parent)];
    if (!under || !under->IsLive()) continue;
    std::u16string key = line.Key(key_prefix);
    for (;;) {
      try {
        added[i] = doc_.nodes->Add(under, comctl::tvwChild, key, std::u16string(line.Text()));
        break;
      } catch (const com::Error& e) {
        if (e.number() != comctl::kErrKeyNotUnique) break;
        key = Distinct(key);
      }
    }
    if (!added[i]) continue;
    com::IgnoreErrors([&] {
      if (std::optional<std::u16string_view> tag = line.Tag()) added[i]->Tag(com::Variant(std::u16string(*tag)));
      added[i]->ForeColor(static_cast<gdi::OLE_COLOR>(line.Colour()));
    });
    if (line.EnsureVisible()) errors.push_back(i);
  }
  if (errors.empty()) return;

  // Every error line visible: the first one's EnsureVisible opens the way
  // down to the component node, then each error line's ancestors are
  // expanded, walking up only to the first one already marked, and the last
  // error line is scrolled to. Linear in the number of nodes.
  auto ensure = [&](size_t i) {
    if (added[i] && added[i]->IsLive()) com::IgnoreErrors([&] { added[i]->EnsureVisible(); });
  };
  ensure(errors.front());
  std::vector<bool> marked(lines.size(), false);
  for (size_t i : errors) {
    for (int32_t p = lines[i].parent; p >= 0 && !marked[static_cast<size_t>(p)]; p = lines[static_cast<size_t>(p)].parent) {
      marked[static_cast<size_t>(p)] = true;
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!marked[i] || !added[i] || !added[i]->IsLive()) continue;
    com::IgnoreErrors([&] {
      if (!added[i]->Expanded()) added[i]->Expanded(true);
    });
  }
  ensure(errors.back());
}

}  // namespace toolwindow
