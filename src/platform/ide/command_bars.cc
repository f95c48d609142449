/*
 * Implements the controls, their lists and the bars that show them. A list owns its controls, and
 * each control points back weakly so that Delete can take it out. Execute is the one way to a
 * control's action: it checks that the control is alive and enabled, raises Click, then runs the
 * action unless a handler cancelled it. Lookups go by an index from 1 or by text, and the Item
 * methods throw where Find returns null.
 */
#include "platform/ide/command_bars.h"

#include <algorithm>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"

namespace ide {
namespace {

[[noreturn]] void NotFound(const std::u16string& what) {
  throw com::Error(com::kErrInvalidCall, u"Office", u"Invalid procedure call or argument: no control or bar '" + what + u"'");
}

}  // namespace

std::u16string WithoutAccessKeys(std::u16string_view caption) {
  std::u16string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      // "R&&D" gives "R&D": the second '&' is taken and stepped over. A single '&', even at the
      // end, is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == u'&') out += caption[++i];
      continue;
    }
    out += caption[i];
  }
  return out;
}

ControlImpl::ControlImpl(vbide::MsoControlType type, std::weak_ptr<ControlsImpl> parent)
    : type_(type), parent_(std::move(parent)) {
  if (type_ == vbide::msoControlPopup) controls_ = std::make_shared<ControlsImpl>();
}

// Called by Execute and Delete; the properties of a deleted control can still be read and set.
void ControlImpl::CheckAlive() const {
  if (deleted_) throw com::Error(com::kErrUnspecified, u"Office", u"The control has been deleted.");
}

// The flag and the rule must both agree, so setting Enabled to true cannot override a rule that
// says no.
bool ControlImpl::Enabled() { return enabled_ && (!enabled_rule || enabled_rule()); }

std::shared_ptr<vbide::CommandBarControls> ControlImpl::Controls() {
  if (!controls_) throw com::Error(com::kErrNoSuchMember, u"Office", u"Object doesn't support this property or method");
  return controls_;
}

std::shared_ptr<vbide::CommandBarEvents> ControlImpl::events() {
  if (!events_) events_ = std::make_shared<vbide::CommandBarEvents>();
  return events_;
}

void ControlImpl::Execute() {
  CheckAlive();
  // Popups and disabled controls return quietly, before Click is raised.
  if (type_ == vbide::msoControlPopup || !Enabled()) return;
  bool handled = false;
  bool cancel_default = false;
  // The events object and the action may go away while handlers run.
  std::shared_ptr<vbide::CommandBarEvents> events = events_;
  // A copy, so a handler that replaces `action` does not change what this click runs.
  std::function<void()> run = action;
  // `handled` is passed between handlers but decides nothing here; `cancel_default` does.
  if (events) events->Click.Raise(shared_from_this(), handled, cancel_default);
  if (!cancel_default && run) run();
}

void ControlImpl::accDoDefaultAction() { Execute(); }

void ControlImpl::Delete() {
  CheckAlive();
  deleted_ = true;
  // Comes last because the list may hold the last reference to this control, after which no member
  // may be touched.
  if (auto parent = parent_.lock()) parent->Remove(this);
}

std::shared_ptr<vbide::CommandBarControl> ControlsImpl::Item(int32_t index) {
  if (index < 1 || index > Count()) NotFound(com::DecimalText(index));
  return items_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<ControlImpl> ControlsImpl::Find(std::u16string_view caption) const {
  // Marks are stripped on both sides, so "Save Project" and "Sa&ve Project" find the same control.
  // The first match wins.
  std::u16string wanted = WithoutAccessKeys(caption);
  for (const auto& item : items_) {
    if (com::EqualsNoCase(WithoutAccessKeys(item->Caption()), wanted)) return item;
  }
  return nullptr;
}

std::shared_ptr<vbide::CommandBarControl> ControlsImpl::Item(const std::u16string& caption) {
  if (auto found = Find(caption)) return found;
  NotFound(caption);
}

std::shared_ptr<vbide::CommandBarControl> ControlsImpl::Add(vbide::MsoControlType Type, int32_t Before) {
  if (Type != vbide::msoControlButton && Type != vbide::msoControlPopup) {
    throw com::Error(com::kErrInvalidCall, u"Office", u"Invalid procedure call or argument: control type " + com::DecimalText(Type));
  }
  // 0 and Count() + 1 both append. With three controls, 2 inserts at vector position 1 and 4 at
  // position 3, the end.
  if (Before < 0 || Before > Count() + 1) NotFound(u"position " + com::DecimalText(Before));
  // The list must itself be owned by a shared_ptr, or the control would have no parent to be
  // removed from.
  auto control = std::make_shared<ControlImpl>(Type, weak_from_this());
  size_t at = Before == 0 ? items_.size() : static_cast<size_t>(Before - 1);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), control);
  return control;
}

std::shared_ptr<ControlImpl> ControlsImpl::AddBuiltIn(const std::u16string& caption, vbide::MsoControlType type) {
  auto control = std::make_shared<ControlImpl>(type, weak_from_this());
  control->Caption(caption);
  items_.push_back(control);
  return control;
}

void ControlsImpl::Remove(const ControlImpl* control) {
  // Compares addresses, so controls with equal captions are not confused; one that is not in the
  // list changes nothing.
  std::erase_if(items_, [control](const auto& item) { return item.get() == control; });
}

std::shared_ptr<vbide::CommandBar> CommandBarsImpl::Item(int32_t index) {
  if (index < 1 || index > Count()) NotFound(com::DecimalText(index));
  return bars_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::CommandBar> CommandBarsImpl::Item(const std::u16string& name) {
  if (auto found = Find(name)) return found;
  NotFound(name);
}

std::shared_ptr<CommandBarImpl> CommandBarsImpl::AddBar(std::u16string name, std::shared_ptr<ControlsImpl> controls) {
  // A list passed in is shared, not copied: changes through one holder show in the other.
  if (!controls) controls = std::make_shared<ControlsImpl>();
  bars_.push_back(std::make_shared<CommandBarImpl>(std::move(name), std::move(controls)));
  return bars_.back();
}

std::shared_ptr<CommandBarImpl> CommandBarsImpl::Find(std::u16string_view name) const {
  for (const auto& bar : bars_) {
    // Unlike control captions, bar names are compared with any '&' left in.
    if (com::EqualsNoCase(bar->Name(), name)) return bar;
  }
  return nullptr;
}

}  // namespace ide
