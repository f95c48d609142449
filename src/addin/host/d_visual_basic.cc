/*
 * Ties the add-in's life in the IDE to one tool window and two command bar controls that open it.
 * OnConnection builds the window, its document and the menu entry; the toolbar button is added
 * there or in OnStartupComplete, depending on the connect mode. Clicks on either control come in
 * through Attach and end in Show, which hands the IDE and this object to the document before
 * making the window visible. OnDisconnection undoes all this, and must read the window's
 * visibility before it lets the window go.
 */
#include "addin/host/d_visual_basic.h"

#include <optional>

#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/win32/dialogs.h"

namespace host {

// A null source makes Attach disconnect the old handler and stop there, so it never reaches
// weak_from_this during destruction.
dVisualBasic::~dVisualBasic() {
  MenuHandler(nullptr);
  MenuHandler2(nullptr);
}

void dVisualBasic::Attach(Handler& handler, std::shared_ptr<vbide::CommandBarEvents> events, bool toolbar) {
  // The old handler goes first, while its source and id are still known; otherwise replacing a
  // source would leave the earlier one still calling this object.
  if (handler.source) handler.source->Click.Disconnect(handler.id);
  handler = {std::move(events), 0};
  if (!handler.source) return;
  // The event source holds the lambda, so a shared pointer in it would keep this object alive for
  // as long as the handler stayed connected. A click that arrives after the object is gone finds
  // an empty lock and does nothing.
  std::weak_ptr<dVisualBasic> weak = weak_from_this();
  handler.id = handler.source->Click.Connect(
      [weak, toolbar](const std::shared_ptr<vbide::CommandBarControl>& control, bool& handled, bool& cancel) {
        auto self = weak.lock();
        if (!self) return;
        if (toolbar) {
          self->MenuHandler2_Click(control, handled, cancel);
        } else {
          self->MenuHandler_Click(control, handled, cancel);
        }
      });
}

void dVisualBasic::MenuHandler2(std::shared_ptr<vbide::CommandBarEvents> events) {
  Attach(menu_handler2_, std::move(events), true);
}

void dVisualBasic::MenuHandler(std::shared_ptr<vbide::CommandBarEvents> events) {
  Attach(menu_handler_, std::move(events), false);
}

bool dVisualBasic::ReadDisplayForm() { return settings_ && settings_->GetDisplayForm(); }

void dVisualBasic::WriteDisplayForm(bool on) {
  if (settings_) settings_->SetDisplayForm(on);
}

void dVisualBasic::OnConnection(const std::shared_ptr<vbide::VBE>& Application, vbide::ext_ConnectMode ConnectMode,
                                const std::shared_ptr<vbide::AddIn>& AddInInst, std::vector<com::Variant>&) {
  try {
    VBInstance(Application);
    // In external mode there is neither window nor document, so Show only passes its check for the
    // IDE and remembers nothing.
    if (ConnectMode == vbide::ext_cm_External) {
      Show();
      return;
    }
    std::shared_ptr<com::Object> document;
    window_ = vb_instance_->Windows()->CreateToolWindow(AddInInst, std::u16string(kDocumentProgId),
                                                        std::u16string(kCaption), std::u16string(kToolWindowGuid),
                                                        document);
    // The cast gives null if the window made some other kind of object; Show and OnDisconnection
    // both test for that.
    document_ = std::dynamic_pointer_cast<docAddin>(document);
    menu_entry_ = AddToAddInCommandBar(std::u16string(kCaption));
    if (menu_entry_) MenuHandler(vb_instance_->Events()->CommandBarEvents(menu_entry_));
    switch (ConnectMode) {
      case vbide::ext_cm_Startup:
        // The toolbar button is left to OnStartupComplete in this mode.
        if (ReadDisplayForm()) Show();
        break;
      case vbide::ext_cm_AfterStartup:
        AddToolbarButton();
        Show();
        break;
      default:
        break;
    }
  } catch (const com::Error& e) {
    win32::MsgBox(e.description());
  }
}

void dVisualBasic::OnStartupComplete(std::vector<com::Variant>&) {
  AddToolbarButton();
  bool show = false;
  // If the setting can't be read, show stays false and the window stays as it is.
  com::IgnoreErrors([&] { show = ReadDisplayForm(); });
  if (show) Show();
}

void dVisualBasic::OnDisconnection(vbide::ext_DisconnectMode, std::vector<com::Variant>&) {
  // The window's close box hides it without asking the add-in, so what is
  // remembered for the next start is whether it is visible now.
  if (window_) com::IgnoreErrors([&] { WriteDisplayForm(window_->Visible()); });
  if (menu_entry_) com::IgnoreErrors([&] { menu_entry_->Delete(); });
  menu_entry_.reset();
  MenuHandler(nullptr);
  if (button_) {
    MenuHandler2(nullptr);
    com::IgnoreErrors([&] { button_->Delete(); });
    button_.reset();
  }
  if (document_) {
    // Terminate drops the document's references to the IDE and to this object, which Show gave it,
    // so the two don't keep each other alive.
    document_->Terminate();
    document_.reset();
  }
  window_.reset();
}

void dVisualBasic::Show() {
  com::IgnoreErrors([&] {
    if (!vb_instance_) {
      win32::MsgBox(kNoVBInstance);
      return;
    }
    if (document_) {
      document_->VBInstance(vb_instance_);
      // shared_from_this needs an object owned by a shared_ptr; without a document this line isn't
      // reached.
      document_->Connect(shared_from_this());
    }
    // Remembered as shown only once there is a window that shows.
    if (!window_) return;
    window_->Visible(true);
    if (window_->Visible()) WriteDisplayForm(true);
  });
}

void dVisualBasic::Hide() {
  // Two separate attempts, so a setting that can't be written doesn't keep the window open.
  com::IgnoreErrors([&] { WriteDisplayForm(false); });
  if (window_) com::IgnoreErrors([&] { window_->Visible(false); });
}

std::shared_ptr<vbide::CommandBarControl> dVisualBasic::AddToAddInCommandBar(const std::u16string& sCaption) {
  std::shared_ptr<vbide::CommandBarControl> result;
  com::IgnoreErrors([&] {
    std::shared_ptr<vbide::CommandBar> bar = vb_instance_->CommandBars()->Item(std::u16string(kAddInsBar));
    if (!bar) return;
    std::shared_ptr<vbide::CommandBarControls> controls = bar->Controls();
    // Items count from 1. Null is returned if the bar is missing or a call fails before the
    // caption is set, and OnConnection then attaches no handler.
    for (int32_t i = 1, n = controls->Count(); i <= n; ++i) {
      std::shared_ptr<vbide::CommandBarControl> control = controls->Item(i);
      if (control && control->Caption() == sCaption) {
        result = control;  // left over from an earlier run
        return;
      }
    }
    std::shared_ptr<vbide::CommandBarControl> control = controls->Add(vbide::msoControlButton);
    control->Caption(sCaption);
    result = control;
  });
  return result;
}

void dVisualBasic::AddToolbarButton() {
  if (button_) return;
  std::optional<com::Error> failure;
  // Runs one statement and keeps its error, so the later ones still get their turn. A later
  // failure replaces an earlier one, which leaves a single message at the end.
  auto step = [&](auto&& statement) {
    try {
      statement();
    } catch (const com::Error& e) {
      failure = e;
    }
  };
  std::shared_ptr<vbide::CommandBarControls> controls;
  step([&] { controls = vb_instance_->CommandBars()->Item(std::u16string(kStandardBar))->Controls(); });
  if (controls) {
    int32_t count = 0;
    step([&] { count = controls->Count(); });
    for (int32_t i = 1; i <= count; ++i) {
      std::shared_ptr<vbide::CommandBarControl> control;
      step([&] { control = controls->Item(i); });
      // Reset on each pass, so a control whose caption can't be read counts as no match.
      bool ours = false;
      step([&] { ours = control && control->Caption() == kCaption; });
      if (ours) {
        // A leftover button is taken over as it stands: only its clicks are attached, and its
        // place, face and style are kept.
        button_ = control;
        step([&] { MenuHandler2(vb_instance_->Events()->CommandBarEvents(button_)); });
        return;
      }
    }
    // With 15 or more controls on the bar the new button becomes item 16. With only 10, Add fails,
    // button_ stays null, the setup below is skipped and the error is reported once.
    step([&] { button_ = controls->Add(vbide::msoControlButton, kButtonBefore); });
  }
  if (button_) {
    step([&] { button_->Caption(std::u16string(kCaption)); });
    step([&] { button_->Visible(true); });
    step([&] { button_->Style(vbide::msoButtonAutomatic); });
    step([&] { button_->FaceId(kButtonFaceId); });
    step([&] { button_->OnAction(std::u16string(kButtonOnAction)); });
    step([&] { button_->Tag(std::u16string(kCaption)); });
    step([&] { button_->ToolTipText(std::u16string(kCaption)); });
    step([&] { MenuHandler2(vb_instance_->Events()->CommandBarEvents(button_)); });
  }
  if (failure) win32::MsgBox(com::DecimalText(failure->number()) + u": " + failure->description());
  // Only a button that exists is touched again, and whatever it says is
  // not another failure to report.
  if (button_) {
    com::IgnoreErrors([&] { button_->Caption(std::u16string(kCaption)); });
    com::IgnoreErrors([&] { button_->ToolTipText(std::u16string(kCaption)); });
  }
}

void dVisualBasic::MenuHandler_Click(const std::shared_ptr<vbide::CommandBarControl>&, bool&, bool&) { Show(); }

void dVisualBasic::MenuHandler2_Click(const std::shared_ptr<vbide::CommandBarControl>&, bool& handled,
                                      bool& CancelDefault) {
  Show();
  // Handlers that run after this one see the click as handled and its default action cancelled;
  // the menu entry's handler leaves both flags alone.
  handled = true;
  CancelDefault = true;
}

}  // namespace host
