/*
 * Walks the IDE's command bars step by step, from the menu bar to a top-level menu's controls to
 * one item, and turns a null at any step into a com::Error that names the caption sought.
 */
#include "addin/commands/host_commands.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"

namespace commands {
namespace {

template <class T>
std::shared_ptr<T> Found(std::shared_ptr<T> found, std::u16string_view what) {
  if (!found) throw com::Error(com::kErrObjectNotSet, u"Fernwick", u"No menu item \"" + std::u16string(what) + u"\"");
  return found;
}

}  // namespace

void ThrowNotSet() { throw com::Error(com::kErrObjectNotSet, u"Fernwick", u"Object variable not set"); }

std::shared_ptr<vbide::CommandBar> MenuBar(vbide::VBE& vbe) {
  auto bars = Found(vbe.CommandBars(), u"Menu Bar");
  return Found(bars->Item(u"Menu Bar"), u"Menu Bar");
}

std::shared_ptr<vbide::CommandBarControls> HostMenu(vbide::CommandBar& menuBar, std::u16string_view caption) {
  auto controls = Found(menuBar.Controls(), caption);
  auto menu = Found(controls->Item(std::u16string(caption)), caption);
  return Found(menu->Controls(), caption);
}

std::shared_ptr<vbide::CommandBarControl> HostCommand(vbide::CommandBarControls& menu, std::u16string_view caption) {
  return Found(menu.Item(std::u16string(caption)), caption);
}

void RunAddCommand(vbide::CommandBar& menuBar, std::u16string_view caption) {
  // HostMenu's temporary pointer lives until this full expression ends, so the controls stay alive
  // while the item is looked up.
  auto command = HostCommand(*HostMenu(menuBar, kProjectMenu), caption);
  // A disabled command is skipped without an error, while a missing one has already thrown.
  if (command->Enabled()) command->accDoDefaultAction();
}

void SaveProject(vbide::CommandBar& menuBar) { HostCommand(*HostMenu(menuBar, kFileMenu), kSaveProject)->Execute(); }

}  // namespace commands
