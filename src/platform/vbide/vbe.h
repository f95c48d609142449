// The IDE's root object and its window list.
#pragma once

#include <memory>
#include <string>

#include "platform/com/object.h"
#include "platform/vbide/addin.h"
#include "platform/vbide/code.h"
#include "platform/vbide/command_bars.h"
#include "platform/vbide/events.h"
#include "platform/vbide/project.h"

namespace vbide {

class Window : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"Window"; }
  virtual std::u16string Caption() = 0;
  virtual void Caption(const std::u16string& caption) = 0;
  virtual bool Visible() = 0;
  virtual void Visible(bool visible) = 0;
};

// What a tool window's document implements, so that the window hosting it
// can tell it what happens to the window.
class ToolWindowDocument {
 public:
  virtual ~ToolWindowDocument() = default;
  // The window became visible (the document's Show event).
  virtual void ContainerShow() = 0;
  // The window's inner area has a new size, in twips (Resize).
  virtual void ContainerResize(float width, float height) = 0;
  // The application's help file, which F1 in the window opens; empty for none.
  virtual std::u16string HelpFile() = 0;
  // The document's window (a Long, as VB sees window handles): F1 pressed
  // in it or in a window inside it asks for the help.
  virtual int32_t hWnd() = 0;
};

class Windows : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"Windows"; }
  virtual int32_t Count() = 0;
  virtual std::shared_ptr<Window> Item(int32_t index) = 0;  // 1-based
  // Creates a dockable tool window whose document is a new object of the
  // class `ProgID`; the document is returned in DocObj.
  virtual std::shared_ptr<Window> CreateToolWindow(const std::shared_ptr<AddIn>& AddInInst,
                                                   const std::u16string& ProgID, const std::u16string& Caption,
                                                   const std::u16string& GuidPosition,
                                                   std::shared_ptr<com::Object>& DocObj) = 0;
};

class VBE : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"VBE"; }
  virtual std::shared_ptr<vbide::VBProjects> VBProjects() = 0;
  virtual std::shared_ptr<VBProject> ActiveVBProject() = 0;
  virtual void ActiveVBProject(const std::shared_ptr<VBProject>& project) = 0;
  virtual std::shared_ptr<vbide::CodePane> ActiveCodePane() = 0;  // empty when none
  virtual std::shared_ptr<vbide::Windows> Windows() = 0;
  virtual std::shared_ptr<vbide::CommandBars> CommandBars() = 0;
  virtual std::shared_ptr<vbide::Events> Events() = 0;
};

}  // namespace vbide
