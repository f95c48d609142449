// The Office command-bar model the IDE exposes: bars, their controls, and
// popup controls with controls of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/object.h"
#include "platform/vbide/constants.h"

namespace vbide {

class CommandBarControl;

class CommandBarControls : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"CommandBarControls"; }
  virtual int32_t Count() = 0;
  virtual std::shared_ptr<CommandBarControl> Item(int32_t index) = 0;  // 1-based
  // By caption; access-key "&" characters do not count.
  virtual std::shared_ptr<CommandBarControl> Item(const std::u16string& caption) = 0;
  // Before: the 1-based position the new control takes; 0 appends.
  virtual std::shared_ptr<CommandBarControl> Add(MsoControlType Type, int32_t Before = 0) = 0;
};

class CommandBarControl : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"CommandBarControl"; }
  virtual MsoControlType Type() = 0;
  virtual std::u16string Caption() = 0;
  virtual void Caption(const std::u16string& caption) = 0;
  virtual bool Visible() = 0;
  virtual void Visible(bool visible) = 0;
  virtual MsoButtonStyle Style() = 0;
  virtual void Style(MsoButtonStyle style) = 0;
  virtual int32_t FaceId() = 0;
  virtual void FaceId(int32_t face_id) = 0;
  virtual std::u16string OnAction() = 0;
  virtual void OnAction(const std::u16string& action) = 0;
  virtual std::u16string Tag() = 0;
  virtual void Tag(const std::u16string& tag) = 0;
  virtual std::u16string ToolTipText() = 0;
  virtual void ToolTipText(const std::u16string& text) = 0;
  virtual bool Enabled() = 0;
  virtual void Enabled(bool enabled) = 0;
  // Popup controls hold controls; other controls have none (error).
  virtual std::shared_ptr<CommandBarControls> Controls() = 0;
  // Runs the control's command as if the user chose it.
  virtual void Execute() = 0;
  virtual void accDoDefaultAction() = 0;
  virtual void Delete() = 0;
};

class CommandBar : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"CommandBar"; }
  virtual std::u16string Name() = 0;
  virtual std::shared_ptr<CommandBarControls> Controls() = 0;
};

class CommandBars : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"CommandBars"; }
  virtual int32_t Count() = 0;
  virtual std::shared_ptr<CommandBar> Item(int32_t index) = 0;  // 1-based
  virtual std::shared_ptr<CommandBar> Item(const std::u16string& name) = 0;
};

}  // namespace vbide
