// docAddin: the document the IDE hosts in the add-in's tool window. It owns
// the tool window's state record (toolwindow::DocState: the tree, the view
// buttons, the image list, the popup menu, ...) and the document's own
// events: Initialize, Show, Resize, MouseUp on the background, Terminate,
// and the hook on the tree window's notifications. The routines that work
// on the tree live in their own classes and are wired to its events here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "addin/commands/context_menus.h"
#include "addin/commands/dispatch.h"
#include "addin/explorer/project_tree.h"
#include "addin/explorer/tree_events.h"
#include "addin/settings/m_settings.h"
#include "addin/subclass/isubclass.h"
#include "addin/toolwindow/doc_state.h"
#include "platform/com/object.h"
#include "platform/session/session.h"
#include "platform/vbide/vbe.h"
#include "platform/win32/types.h"

namespace host {

// The background menu's items, in order: caption and key.
struct BackgroundItem {
  std::u16string_view caption;
  std::u16string_view key;
};
inline constexpr BackgroundItem kBackgroundMenu[] = {
    {u"&Properties", u"ShowProperties"}, {u"-", u""}, {u"&About Fernwick", u"ShowAbout"},
    {u"-", u""},                         {u"&Help", u"ShowHelp"},
};

inline constexpr std::u16string_view kHelpFileName = u"Fernwick.chm";

// The tree's top below the two view buttons, in twips.
inline constexpr float kTreeTop = 495;
inline constexpr float kTreeLeft = -15;

class docAddin final : public com::Object,
                       public vbide::ToolWindowDocument,
                       public subclass::ISubclass,
                       public std::enable_shared_from_this<docAddin> {
  struct Token {};

 public:
  // Creates the document and runs its Initialize. `addin_folder` is the
  // folder the add-in's files lie in (the help file among them).
  static std::shared_ptr<docAddin> Create(std::shared_ptr<settings::mSettings> settings,
                                          std::u16string addin_folder);
  docAddin(Token, std::shared_ptr<settings::mSettings> settings, std::u16string addin_folder);
  ~docAddin() override;
  docAddin(const docAddin&) = delete;
  docAddin& operator=(const docAddin&) = delete;
  std::u16string_view TypeName() const override { return u"docAddin"; }

  // Members, in interface slot order.
  const std::shared_ptr<vbide::VBE>& VBInstance() const { return state_.VBInstance; }
  void VBInstance(std::shared_ptr<vbide::VBE> vbe) { state_.VBInstance = std::move(vbe); }
  std::shared_ptr<toolwindow::Connection> Connect() const { return state_.Connect.lock(); }
  void Connect(const std::shared_ptr<toolwindow::Connection>& connect) { state_.Connect = connect; }
  const std::shared_ptr<comctl::Node>& nodeRoot() const { return state_.nodeRoot; }
  void nodeRoot(std::shared_ptr<comctl::Node> node) { state_.nodeRoot = std::move(node); }
  toolwindow::ComponentMap& d_components() { return state_.d_components; }
  void d_components(toolwindow::ComponentMap components) { state_.d_components = std::move(components); }
  const std::shared_ptr<vbide::VBComponentsEvents>& compEvents() const { return state_.compEvents; }
  void compEvents(std::shared_ptr<vbide::VBComponentsEvents> events) { state_.compEvents = std::move(events); }
  const std::shared_ptr<vbide::VBProjectsEvents>& projEvents() const { return state_.projEvents; }
  void projEvents(std::shared_ptr<vbide::VBProjectsEvents> events) { state_.projEvents = std::move(events); }
  // Rebuilds the project tree.
  void Reload();
  // Builds a component's code nodes under nodeRoot.
  void StartLoad(const std::u16string& strComponent, const std::u16string& strData);

  // The document's events.
  void Show();
  void Resize();
  void MouseUp(int16_t Button, int16_t Shift, float x, float y);
  // Releases every node reference, the IDE and the connection, and
  // detaches the hook; runs once, when
  // the connection unloads the document or at the latest when it goes.
  void Terminate();

  // vbide::ToolWindowDocument
  void ContainerShow() override { Show(); }
  void ContainerResize(float width, float height) override;
  std::u16string HelpFile() override { return state_.help_file; }
  int32_t hWnd() override { return win32::HandleValue(state_.hWnd); }

  // subclass::ISubclass: the tree window's WM_NOTIFY.
  subclass::EMsgResponse MsgResponse() override;
  void MsgResponse(subclass::EMsgResponse) override {}
  int32_t WindowProc(win32::HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) override;

  // Ours.
  toolwindow::DocState& state() { return state_; }
  explorer::ProjectTree& project_tree() { return *project_tree_; }
  // The handlers of the tree's and the view buttons' events.
  explorer::TreeEvents& tree_events() { return *tree_events_; }
  commands::CommandDispatch& dispatch() { return *dispatch_; }
  // The document's inner area, in twips (ScaleWidth, ScaleHeight).
  float ScaleWidth() const { return scale_width_; }
  float ScaleHeight() const { return scale_height_; }
  bool terminated() const { return terminated_; }

 private:
  void Initialize();
  win32::LRESULT DocumentProc(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam);

  session::Ref session_;  // the session the document's windows belong to
  toolwindow::DocState state_;
  std::unique_ptr<explorer::ProjectTree> project_tree_;
  std::unique_ptr<explorer::TreeEvents> tree_events_;
  std::unique_ptr<commands::Navigator> navigator_;
  std::unique_ptr<commands::ContextMenus> context_menus_;
  std::unique_ptr<commands::CommandDispatch> dispatch_;
  std::u16string addin_folder_;
  float scale_width_ = 0;
  float scale_height_ = 0;
  bool hooked_ = false;
  bool terminated_ = false;
};

// The help file in the add-in's folder: the folder, a "/" unless it ends
// with a separator, and the file's name.
std::u16string HelpFilePath(std::u16string_view addin_folder);

}  // namespace host
