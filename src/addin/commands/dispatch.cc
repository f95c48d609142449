#include "addin/commands/dispatch.h"

#include "addin/about/frm_about.h"
#include "addin/commands/context_menus.h"
#include "addin/commands/host_commands.h"
#include "addin/keys/node_key.h"
#include "addin/settings/frm_properties.h"
#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/forms/form.h"
#include "platform/win32/dialogs.h"

namespace commands {
namespace {

// The add commands by key (lower case), with the IDE's command each runs.
struct AddCommand {
  std::u16string_view key;
  std::u16string_view host_command;
};
constexpr AddCommand kAddCommands[] = {
    {u"addform", u"Add Form"},
    {u"addmdiform", u"Add MDI Form"},
    {u"addclass", u"Add Class Module"},
    {u"addusercontrol", u"Add User Control"},
    {u"addpropertypage", u"Add Property Page"},
    {u"adduserdocument", u"Add User Document"},
    {u"addmodule", u"Add Module"},
};

// Runs a change the IDE may refuse; a refusal is shown and ends the command.
template <class F>
bool Refusable(F&& change) {
  try {
    change();
    return true;
  } catch (const com::Error& error) {
    win32::MsgBox(error.description(), win32::vbExclamation);
    return false;
  }
}

}  // namespace

CommandDispatch::CommandDispatch(explorer::ProjectTree& tree, Navigator& navigator)
    : tree_(tree), doc_(tree.doc()), navigator_(navigator) {}

std::shared_ptr<comctl::Node> CommandDispatch::NodeAt(int32_t index) {
  return doc_.treMain->Nodes()->Item(com::Variant(index));
}

std::shared_ptr<comctl::Node> CommandDispatch::NodeOf(const std::u16string& key) {
  return doc_.treMain->Nodes()->Item(com::Variant(key));
}

void CommandDispatch::c_menu_Click(int32_t ItemNumber) {
  if (!doc_.c_menu || !doc_.treMain) return;
  // The menu bar comes first; without it only the commands that use it
  // stop.
  std::shared_ptr<vbide::CommandBar> menuBar;
  if (doc_.VBInstance) com::IgnoreErrors([&] { menuBar = MenuBar(*doc_.VBInstance); });
  try {
    const std::u16string stored = doc_.c_menu->ItemKey(ItemNumber);
    const int32_t data = doc_.c_menu->ItemData(ItemNumber);
    Run(com::LCase(stored), stored, data, menuBar);
  } catch (const com::Error&) {
    // A lookup that found nothing: the command ends here.
  }
}

void CommandDispatch::Run(const std::u16string& key, const std::u16string& stored_key, int32_t data,
                          const std::shared_ptr<vbide::CommandBar>& menuBar) {
  auto need_menu_bar = [&]() -> vbide::CommandBar& {
    if (!menuBar) throw com::Error(0, u"Fernwick", u"No menu bar");
    return *menuBar;
  };
  if (key == u"projectsave") {
    vbide::CommandBar& bar = need_menu_bar();
    auto save = HostCommand(*HostMenu(bar, kFileMenu), kSaveProject);
    Refusable([&] { save->Execute(); });
    return;
  }
  if (key == u"projectsetstartup") return SetStartup(data);
  for (const AddCommand& add : kAddCommands) {
    if (key == add.key) return RunAddCommand(need_menu_bar(), add.host_command);
  }
  if (key == u"addfolder") return tree_.NewFolder(Require(NodeAt(data)).Key());
  if (key == u"object") {
    auto node = NodeAt(data);
    Require(node);
    doc_.treMain->SelectedItem(node);
    return navigator_.ViewObject(doc_.treMain->SelectedItem());
  }
  if (key == u"code") {
    auto node = NodeAt(data);
    Require(node);
    return navigator_.ActivateNode(node, true);
  }
  if (key == u"remove") return Remove(data);
  if (key == u"hide") {
    if (auto connect = doc_.Connect.lock()) connect->Hide();
    return;
  }
  if (key == u"showabout") {
    // A new box every time, so that it starts from the beginning.
    about::frmAbout box;
    box.Load();
    DialogLoaded.Raise(box);
    box.Show(forms::vbModal, doc_.hWnd);
    return;
  }
  if (key == u"showhelp") {
    // Queued, not waited for: once the menu has gone the tool window has
    // the focus again and F1 there opens the add-in's help.
    win32::SendKeys(u"{F1}", false);
    return;
  }
  if (key == u"showproperties") {
    if (!doc_.settings) return;
    settings::frmProperties dialog(*doc_.settings);
    dialog.Load();
    DialogLoaded.Raise(dialog);
    dialog.Show(forms::vbModal, doc_.hWnd);
    return;
  }
  if (stored_key.starts_with(kGotoPrefix)) {
    auto node = NodeOf(stored_key.substr(kGotoPrefix.size()));
    Require(node);
    return navigator_.ActivateNode(node, true);
  }
  win32::MsgBox(std::u16string(kNoSuchItem) + stored_key);
}

// The start-up project is the bold one. When the current start-up project
// has no node, nothing changes.
void CommandDispatch::SetStartup(int32_t data) {
  vbide::VBProjects& projects = Require(Require(doc_.VBInstance).VBProjects());
  Require(NodeOf(keys::ProjectKey(Require(projects.StartProject()).Name()))).Bold(false);
  auto chosen = projects.Item(Require(NodeAt(data)).Text());
  Require(chosen);
  if (!Refusable([&] { projects.StartProject(chosen); })) return;
  const std::u16string now = keys::ProjectKey(Require(projects.StartProject()).Name());
  if (tree_.NodeExists(now)) Require(NodeOf(now)).Bold(true);
}

// No question asked: a saved component goes (its node with the IDE's
// event), one with unsaved changes stays.
void CommandDispatch::Remove(int32_t data) {
  const keys::NodeKey key = keys::ReadNodeKey(Require(NodeAt(data)).Key());
  if (key.kind != keys::NodeKind::kComponent) return;
  vbide::VBProject& project = Require(Require(Require(doc_.VBInstance).VBProjects()).Item(key.project));
  auto components = project.VBComponents();
  auto component = Require(components).Item(key.component);
  if (Require(component).IsDirty()) {
    win32::MsgBox(kMustBeSaved);
    return;
  }
  Refusable([&] { components->Remove(component); });
}

}  // namespace commands
