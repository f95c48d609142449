// The IDE's own menu commands, found by two captions under its "Menu Bar"
// (a top-level menu, then an item in it) and never kept between uses, so
// that every enabled state and every command is the IDE's as it stands.
// A lookup that finds nothing fails with a com::Error.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/vbide/command_bars.h"
#include "platform/vbide/vbe.h"

namespace commands {

[[noreturn]] void ThrowNotSet();
// The object a host or tree call gave back; none fails as an unset object.
template <class T>
T& Require(const std::shared_ptr<T>& object) {
  if (!object) ThrowNotSet();
  return *object;
}

// Top-level menus and their items, as the IDE captions them (without
// access keys).
inline constexpr std::u16string_view kFileMenu = u"File";
inline constexpr std::u16string_view kProjectMenu = u"Project";
inline constexpr std::u16string_view kViewMenu = u"View";
inline constexpr std::u16string_view kSaveProject = u"Save Project";
inline constexpr std::u16string_view kViewObject = u"Object";
inline constexpr std::u16string_view kViewCode = u"Code";

std::shared_ptr<vbide::CommandBar> MenuBar(vbide::VBE& vbe);
std::shared_ptr<vbide::CommandBarControls> HostMenu(vbide::CommandBar& menuBar, std::u16string_view caption);
std::shared_ptr<vbide::CommandBarControl> HostCommand(vbide::CommandBarControls& menu, std::u16string_view caption);

// An add command of the "Project" menu, chosen only when the IDE enables
// it at this moment; otherwise nothing happens.
void RunAddCommand(vbide::CommandBar& menuBar, std::u16string_view caption);
// "File" / "Save Project", whatever its enabled state: the IDE saves its
// active project.
void SaveProject(vbide::CommandBar& menuBar);

}  // namespace commands
