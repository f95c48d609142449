// The IDE's event sources. Events are raised synchronously, on the one
// user-interface thread, before the call that caused them returns.
#pragma once

#include <memory>
#include <string>

#include "platform/com/event.h"
#include "platform/com/object.h"
#include "platform/vbide/command_bars.h"
#include "platform/vbide/project.h"

namespace vbide {

class VBProjectsEvents : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"VBProjectsEvents"; }
  com::Event<std::shared_ptr<VBProject>> ItemAdded;
  com::Event<std::shared_ptr<VBProject>> ItemRemoved;
  com::Event<std::shared_ptr<VBProject>, std::u16string> ItemRenamed;  // project, old name
  com::Event<std::shared_ptr<VBProject>> ItemActivated;
};

// The events of one project's components.
class VBComponentsEvents : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"VBComponentsEvents"; }
  com::Event<std::shared_ptr<VBComponent>> ItemAdded;
  com::Event<std::shared_ptr<VBComponent>> ItemRemoved;
  com::Event<std::shared_ptr<VBComponent>, std::u16string> ItemRenamed;  // component, old name
  com::Event<std::shared_ptr<VBComponent>> ItemSelected;
  com::Event<std::shared_ptr<VBComponent>> ItemActivated;
  com::Event<std::shared_ptr<VBComponent>> ItemReloaded;
};

// The clicks of one command-bar control. Handlers may set `handled` and
// `CancelDefault`; with CancelDefault set the control's own command is
// not run.
class CommandBarEvents : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"CommandBarEvents"; }
  com::Event<std::shared_ptr<CommandBarControl>, bool&, bool&> Click;
};

class Events : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"Events"; }
  virtual std::shared_ptr<vbide::VBProjectsEvents> VBProjectsEvents() = 0;
  // The events of `project`'s components only.
  virtual std::shared_ptr<vbide::VBComponentsEvents> VBComponentsEvents(
      const std::shared_ptr<VBProject>& project) = 0;
  virtual std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(
      const std::shared_ptr<CommandBarControl>& control) = 0;
};

}  // namespace vbide
