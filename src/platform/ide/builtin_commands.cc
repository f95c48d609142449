/*
 * Builds the menu bar, the Standard toolbar and the Add-Ins bar as lists of controls, and gives
 * some controls an action and a rule that enables them. These closures carry a small Commands
 * value with a weak pointer to the IDE, so the active project or selected component is looked up
 * when a command runs, not when the menus are built. Controls added through Fill get a caption
 * alone. The order of the calls is the order of the controls, and so decides the index each one is
 * found at.
 */
#include "platform/ide/builtin_commands.h"

#include <algorithm>

#include "platform/com/text.h"
#include "platform/ide/ide.h"

namespace ide {
namespace {

using vbide::vbext_ComponentType;

// The project types that may hold user documents; AddCommand uses this for the enabled rule.
bool IsActiveXProject(const Project& project) {
  return com::EqualsNoCase(project.project_type(), u"OleExe") || com::EqualsNoCase(project.project_type(), u"OleDll");
}

bool HasMdiForm(const Project& project) {
  return std::any_of(project.components().begin(), project.components().end(),
                     [](const auto& c) { return c->Type() == vbide::vbext_ct_VBMDIForm; });
}

// Copied by value into each closure. A strong pointer here would let a control that outlives the
// menus keep the whole IDE alive.
struct Commands {
  std::weak_ptr<Ide> weak;

  // Null both when the IDE is gone and when no project is active, so callers need one test.
  std::shared_ptr<Project> Active() const {
    auto ide = weak.lock();
    return ide ? ide->active_project() : nullptr;
  }
  // A component that has lost its project counts as no selection, which spares the callers a check
  // of their own.
  std::shared_ptr<Component> Selected() const {
    auto ide = weak.lock();
    auto c = ide ? ide->selected_component() : nullptr;
    return c && c->project() ? c : nullptr;
  }

  void AddCommand(ControlsImpl& menu, const std::u16string& caption, vbext_ComponentType type) const {
    auto control = menu.AddBuiltIn(caption);
    // The closures outlive the local Commands in BuildCommandBars, so they take a copy; capturing
    // `this` would leave them with a dangling pointer.
    Commands self = *this;
    control->action = [self, type] {
      // Looks the project up again although the rule has passed: Click handlers run between the
      // rule and the action and may have closed it.
      if (auto p = self.Active()) p->AddNew(type);
    };
    control->enabled_rule = [self, type] {
      auto p = self.Active();
      if (!p) return false;
      // Asked afresh each time, so removing the MDI form enables the command again.
      if (type == vbide::vbext_ct_VBMDIForm) return !HasMdiForm(*p);
      if (type == vbide::vbext_ct_DocObject) return IsActiveXProject(*p);
      return true;
    };
  }
};

// With no rule these controls count as enabled, and with no action a click raises Click and does
// nothing more.
void Fill(ControlsImpl& menu, std::initializer_list<std::u16string> captions) {
  for (const auto& caption : captions) menu.AddBuiltIn(caption);
}

}  // namespace

std::shared_ptr<CommandBarsImpl> BuildCommandBars(const std::shared_ptr<Ide>& ide) {
  Commands commands{ide};
  auto bars = std::make_shared<CommandBarsImpl>();
  auto menu_bar = bars->AddBar(u"Menu Bar")->controls();

  // The popup type is needed here: a plain button has no child list, and popup() would return
  // null.
  auto file = menu_bar->AddBuiltIn(u"&File", vbide::msoControlPopup)->popup();
  Fill(*file, {u"&New Project", u"&Open Project...", u"A&dd Project..."});
  auto remove = file->AddBuiltIn(u"&Remove Project");
  remove->action = [commands] {
    auto host = commands.weak.lock();
    // Both pointers are held for the whole call, so neither the IDE nor the project can be
    // destroyed halfway through its own removal.
    if (auto p = commands.Active(); host && p) host->RemoveProject(p);
  };
  remove->enabled_rule = [commands] { return commands.Active() != nullptr; };
  auto save = file->AddBuiltIn(u"Sa&ve Project");
  save->action = [commands] {
    if (auto p = commands.Active()) p->Save();
  };
  save->enabled_rule = [commands] { return commands.Active() != nullptr; };
  Fill(*file, {u"Save Project &As...", u"Save Project Gro&up", u"&Print...", u"Ma&ke...", u"E&xit"});

  auto edit = menu_bar->AddBuiltIn(u"&Edit", vbide::msoControlPopup)->popup();
  Fill(*edit, {u"&Undo", u"&Redo", u"Cu&t", u"&Copy", u"&Paste", u"&Find...", u"Replac&e..."});

  auto view = menu_bar->AddBuiltIn(u"&View", vbide::msoControlPopup)->popup();
  auto code = view->AddBuiltIn(u"&Code");
  code->action = [commands] {
    if (auto c = commands.Selected(); c && c->HasCode()) c->pane()->Show();
  };
  code->enabled_rule = [commands] {
    auto c = commands.Selected();
    return c && c->HasCode();
  };
  auto object = view->AddBuiltIn(u"O&bject");
  object->action = [commands] {
    // The designer test matters because Activate on a component without one shows its code
    // instead.
    if (auto c = commands.Selected(); c && c->HasDesigner()) c->Activate();
  };
  object->enabled_rule = [commands] {
    auto c = commands.Selected();
    return c && c->HasDesigner();
  };
  Fill(*view, {u"&Immediate Window", u"Project E&xplorer", u"Properties &Window", u"Tool&box"});

  auto project = menu_bar->AddBuiltIn(u"&Project", vbide::msoControlPopup)->popup();
  commands.AddCommand(*project, u"Add &Form", vbide::vbext_ct_VBForm);
  commands.AddCommand(*project, u"Add MDI F&orm", vbide::vbext_ct_VBMDIForm);
  commands.AddCommand(*project, u"Add &Module", vbide::vbext_ct_StdModule);
  commands.AddCommand(*project, u"Add &Class Module", vbide::vbext_ct_ClassModule);
  commands.AddCommand(*project, u"Add &User Control", vbide::vbext_ct_UserControl);
  commands.AddCommand(*project, u"Add Propert&y Page", vbide::vbext_ct_PropPage);
  commands.AddCommand(*project, u"Add User &Document", vbide::vbext_ct_DocObject);
  Fill(*project, {u"Add &File...", u"&Remove", u"Re&ferences...", u"Compo&nents...", u"Project Prop&erties..."});

  // These menus start empty, but add-ins can find them by caption and add to them.
  for (const char16_t* name : {u"F&ormat", u"&Debug", u"&Run", u"&Tools"}) {
    menu_bar->AddBuiltIn(name, vbide::msoControlPopup);
  }
  auto addins = menu_bar->AddBuiltIn(u"&Add-Ins", vbide::msoControlPopup)->popup();
  Fill(*addins, {u"&Visual Data Manager...", u"&Add-In Manager..."});
  menu_bar->AddBuiltIn(u"&Window", vbide::msoControlPopup);
  menu_bar->AddBuiltIn(u"&Help", vbide::msoControlPopup);

  // The Add-Ins menu is also a command bar of its own, as add-ins expect:
  // the same controls under the bar's name.
  bars->AddBar(u"Add-Ins", addins);

  auto standard = bars->AddBar(u"Standard")->controls();
  Fill(*standard, {u"Add Standard EXE Project"});
  commands.AddCommand(*standard, u"Add Form", vbide::vbext_ct_VBForm);
  Fill(*standard, {u"Menu Editor", u"Open Project"});
  auto save_button = standard->AddBuiltIn(u"Save Project");
  // Copies the menu item's functions, so both controls follow the same rule. They must be set on
  // `save` before this point; a later change to one does not reach the other.
  save_button->action = save->action;
  save_button->enabled_rule = save->enabled_rule;
  // Five controls come before these, so Cut has index 6 and the toolbar ends at 21.
  Fill(*standard, {u"Cut", u"Copy", u"Paste", u"Find", u"Undo", u"Redo", u"Start", u"Break", u"End",
                   u"Project Explorer", u"Properties Window", u"Form Layout Window", u"Object Browser", u"Toolbox",
                   u"Data View Window", u"Visual Component Manager"});
  return bars;
}

}  // namespace ide
