// The IDE's command bars: a menu bar whose popups hold the IDE's commands,
// and toolbars. Built-in controls carry the command they run and the rule
// that enables them; controls that add-ins add run nothing of their own
// and only raise their Click event.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vbide/command_bars.h"
#include "platform/vbide/events.h"

namespace ide {

// Declared early because controls and lists refer to each other; ControlImpl needs no more than
// smart pointers to it here.
class ControlsImpl;

// Serves for buttons and popups alike; type_ is fixed at construction and decides whether there is
// a child list. Must be owned by a shared_ptr, since Execute passes the control itself to its
// Click handlers.
class ControlImpl final : public vbide::CommandBarControl, public std::enable_shared_from_this<ControlImpl> {
 public:
  ControlImpl(vbide::MsoControlType type, std::weak_ptr<ControlsImpl> parent);

  vbide::MsoControlType Type() override { return type_; }
  std::u16string Caption() override { return caption_; }
  // Stored with its access key marks, which lookups strip when they compare.
  void Caption(const std::u16string& caption) override { caption_ = caption; }
  bool Visible() override { return visible_; }
  void Visible(bool visible) override { visible_ = visible; }
  vbide::MsoButtonStyle Style() override { return style_; }
  void Style(vbide::MsoButtonStyle style) override { style_ = style; }
  int32_t FaceId() override { return face_id_; }
  void FaceId(int32_t face_id) override { face_id_ = face_id; }
  std::u16string OnAction() override { return on_action_; }
  // Kept for reading back; Execute does not look at it.
  void OnAction(const std::u16string& text) override { on_action_ = text; }
  std::u16string Tag() override { return tag_; }
  void Tag(const std::u16string& tag) override { tag_ = tag; }
  std::u16string ToolTipText() override { return tooltip_; }
  void ToolTipText(const std::u16string& text) override { tooltip_ = text; }
  bool Enabled() override;
  // Sets the flag alone. Reading Enabled can still give false afterwards, because the rule is
  // asked as well.
  void Enabled(bool enabled) override { enabled_ = enabled; }
  // Throws for a control that is not a popup, where popup() returns null.
  std::shared_ptr<vbide::CommandBarControls> Controls() override;
  void Execute() override;
  void accDoDefaultAction() override;
  void Delete() override;

  // Built-in behaviour.
  std::function<void()> action;
  // Called at each reading of Enabled, so it should be quick and change nothing. When empty, the
  // flag alone decides.
  std::function<bool()> enabled_rule;

  // Creates the object on first use and then returns the same one, so all who connect share one
  // Click event.
  std::shared_ptr<vbide::CommandBarEvents> events();
  std::shared_ptr<ControlsImpl> popup() const { return controls_; }
  bool deleted() const { return deleted_; }

 private:
  void CheckAlive() const;

  vbide::MsoControlType type_;
  // Weak because the list owns the control; a strong pointer would form a cycle that keeps both
  // alive.
  std::weak_ptr<ControlsImpl> parent_;
  std::u16string caption_, on_action_, tag_, tooltip_;
  bool visible_ = true;
  bool enabled_ = true;
  // Set by Delete and not cleared again.
  bool deleted_ = false;
  vbide::MsoButtonStyle style_ = vbide::msoButtonAutomatic;
  int32_t face_id_ = 0;
  // Made in the constructor for popups, null for other types.
  std::shared_ptr<ControlsImpl> controls_;
  // Null until events() is first called; Execute then has nothing to raise.
  std::shared_ptr<vbide::CommandBarEvents> events_;
};

// An ordered list that a popup and a bar may show at the same time, as the Add-Ins menu does. Must
// be owned by a shared_ptr, as new controls take a weak pointer to it.
class ControlsImpl final : public vbide::CommandBarControls, public std::enable_shared_from_this<ControlsImpl> {
 public:
  int32_t Count() override { return static_cast<int32_t>(items_.size()); }
  std::shared_ptr<vbide::CommandBarControl> Item(int32_t index) override;
  std::shared_ptr<vbide::CommandBarControl> Item(const std::u16string& caption) override;
  // Before is the index the new control will have; 0 puts it at the end.
  std::shared_ptr<vbide::CommandBarControl> Add(vbide::MsoControlType Type, int32_t Before = 0) override;

  // Appends without the checks of Add, and returns the concrete type so the caller can set action
  // and enabled_rule.
  std::shared_ptr<ControlImpl> AddBuiltIn(const std::u16string& caption, vbide::MsoControlType type = vbide::msoControlButton);
  std::shared_ptr<ControlImpl> Find(std::u16string_view caption) const;
  void Remove(const ControlImpl* control);
  // A view of the live vector: adding or deleting a control while looping over it invalidates the
  // iterators.
  const std::vector<std::shared_ptr<ControlImpl>>& items() const { return items_; }

 private:
  std::vector<std::shared_ptr<ControlImpl>> items_;
};

// A name for a list of controls; bars made by AddBar have a list even when none is passed.
class CommandBarImpl final : public vbide::CommandBar {
 public:
  CommandBarImpl(std::u16string name, std::shared_ptr<ControlsImpl> controls)
      : name_(std::move(name)), controls_(std::move(controls)) {}
  std::u16string Name() override { return name_; }
  std::shared_ptr<vbide::CommandBarControls> Controls() override { return controls_; }
  std::shared_ptr<ControlsImpl> controls() const { return controls_; }

 private:
  std::u16string name_;
  std::shared_ptr<ControlsImpl> controls_;
};

// Has no way to remove a bar, so a bar keeps the index it was given.
class CommandBarsImpl final : public vbide::CommandBars {
 public:
  int32_t Count() override { return static_cast<int32_t>(bars_.size()); }
  std::shared_ptr<vbide::CommandBar> Item(int32_t index) override;
  std::shared_ptr<vbide::CommandBar> Item(const std::u16string& name) override;
  // A bar with its own controls, or showing `controls` (a popup's).
  std::shared_ptr<CommandBarImpl> AddBar(std::u16string name, std::shared_ptr<ControlsImpl> controls = nullptr);
  // Returns the first bar of that name, since AddBar does not refuse duplicates.
  std::shared_ptr<CommandBarImpl> Find(std::u16string_view name) const;

 private:
  std::vector<std::shared_ptr<CommandBarImpl>> bars_;
};

// "Sa&ve Project" -> "Save Project"; "&&" stands for one "&".
std::u16string WithoutAccessKeys(std::u16string_view caption);

}  // namespace ide
