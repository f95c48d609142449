// dVisualBasic: the add-in's connection object. The IDE creates it and
// calls it when it loads and unloads the add-in; it creates the tool window
// with its document, adds the Add-Ins menu entry and the Standard toolbar
// button, shows and hides the window and remembers across runs whether it
// was visible (DisplayForm).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/host/doc_addin.h"
#include "addin/settings/m_settings.h"
#include "addin/toolwindow/doc_state.h"
#include "platform/com/event.h"
#include "platform/com/object.h"
#include "platform/vbide/addin.h"
#include "platform/vbide/vbe.h"

namespace host {

inline constexpr std::u16string_view kDocumentProgId = u"Quillbeck.docAddIn";
inline constexpr std::u16string_view kCaption = u"Fernwick";
// Where the IDE remembers the tool window's docking place.
inline constexpr std::u16string_view kToolWindowGuid = u"{6F3C2A1E-8B47-4D0C-9E55-2B7A91C4D6E8}";
inline constexpr std::u16string_view kAddInsBar = u"Add-Ins";
inline constexpr std::u16string_view kStandardBar = u"Standard";
inline constexpr int32_t kButtonBefore = 16;
inline constexpr int32_t kButtonFaceId = 2557;
inline constexpr std::u16string_view kButtonOnAction = u"oButton_Click";
inline constexpr std::u16string_view kNoVBInstance = u"no active VB Instance resolved";

class dVisualBasic final : public com::Object,
                           public vbide::IDTExtensibility,
                           public toolwindow::Connection,
                           public std::enable_shared_from_this<dVisualBasic> {
 public:
  explicit dVisualBasic(std::shared_ptr<settings::mSettings> settings) : settings_(std::move(settings)) {}
  ~dVisualBasic() override;
  dVisualBasic(const dVisualBasic&) = delete;
  dVisualBasic& operator=(const dVisualBasic&) = delete;
  std::u16string_view TypeName() const override { return u"dVisualBasic"; }

  // Members, in interface slot order.
  bool FormDisplayed() const { return form_displayed_; }
  void FormDisplayed(bool displayed) { form_displayed_ = displayed; }
  const std::shared_ptr<vbide::VBE>& VBInstance() const { return vb_instance_; }
  void VBInstance(std::shared_ptr<vbide::VBE> vbe) { vb_instance_ = std::move(vbe); }
  std::shared_ptr<com::Object> mdocAddIn() override { return document_; }
  void mdocAddIn(std::shared_ptr<docAddin> document) { document_ = std::move(document); }
  const std::shared_ptr<vbide::CommandBarEvents>& MenuHandler2() const { return menu_handler2_.source; }
  void MenuHandler2(std::shared_ptr<vbide::CommandBarEvents> events);
  const std::shared_ptr<vbide::CommandBarEvents>& MenuHandler() const { return menu_handler_.source; }
  void MenuHandler(std::shared_ptr<vbide::CommandBarEvents> events);
  void Hide() override;
  void Show();
  std::shared_ptr<vbide::CommandBarControl> AddToAddInCommandBar(const std::u16string& sCaption);

  // vbide::IDTExtensibility
  void OnConnection(const std::shared_ptr<vbide::VBE>& Application, vbide::ext_ConnectMode ConnectMode,
                    const std::shared_ptr<vbide::AddIn>& AddInInst, std::vector<com::Variant>& custom) override;
  void OnDisconnection(vbide::ext_DisconnectMode RemoveMode, std::vector<com::Variant>& custom) override;
  void OnAddInsUpdate(std::vector<com::Variant>&) override {}
  void OnStartupComplete(std::vector<com::Variant>& custom) override;

  // The click handlers.
  void MenuHandler_Click(const std::shared_ptr<vbide::CommandBarControl>& CommandBarControl, bool& handled,
                         bool& CancelDefault);
  void MenuHandler2_Click(const std::shared_ptr<vbide::CommandBarControl>& CommandBarControl, bool& handled,
                          bool& CancelDefault);

  // Ours: the private state, for tests.
  const std::shared_ptr<vbide::Window>& tool_window() const { return window_; }
  const std::shared_ptr<vbide::CommandBarControl>& menu_entry() const { return menu_entry_; }
  const std::shared_ptr<vbide::CommandBarControl>& toolbar_button() const { return button_; }

 private:
  // An event source and this object's handler on it.
  struct Handler {
    std::shared_ptr<vbide::CommandBarEvents> source;
    uint32_t id = 0;
  };
  void Attach(Handler& handler, std::shared_ptr<vbide::CommandBarEvents> events, bool toolbar);
  void AddToolbarButton();
  bool ReadDisplayForm();
  void WriteDisplayForm(bool on);

  std::shared_ptr<settings::mSettings> settings_;
  bool form_displayed_ = false;
  std::shared_ptr<vbide::VBE> vb_instance_;
  std::shared_ptr<docAddin> document_;
  Handler menu_handler2_;
  Handler menu_handler_;
  std::shared_ptr<vbide::Window> window_;
  std::shared_ptr<vbide::CommandBarControl> menu_entry_;
  std::shared_ptr<vbide::CommandBarControl> button_;
};

}  // namespace host
