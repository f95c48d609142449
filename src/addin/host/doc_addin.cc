#include "addin/host/doc_addin.h"

#include <algorithm>
#include <cmath>

#include "addin/explorer/navigation.h"
#include "addin/popupmenu/popup_menu.h"
#include "addin/subclass/msubclass.h"
#include "addin/toolwindow/code_tree_loader.h"
#include "addin/toolwindow/node_images.h"
#include "platform/com/error.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/custom_draw.h"
#include "platform/win32/constants.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/packing.h"
#include "platform/win32/screen.h"
#include "platform/win32/window_api.h"

namespace host {
namespace {

// The document's window before its container sizes it, in pixels.
constexpr int32_t kInitialWidth = 240;
constexpr int32_t kInitialHeight = 400;

int32_t Pixels(float twips, bool horizontal) {
  auto t = static_cast<int32_t>(std::lround(twips));
  return horizontal ? win32::TwipsToPixelsX(t, win32::TwipsRounding::kNearest)
                    : win32::TwipsToPixelsY(t, win32::TwipsRounding::kNearest);
}

int16_t ShiftState(win32::WPARAM keys) {
  int16_t shift = 0;
  if (keys & comctl::MK_SHIFT) shift |= comctl::vbShiftMask;
  if (keys & comctl::MK_CONTROL) shift |= comctl::vbCtrlMask;
  if (win32::GetKeyState(win32::VK_MENU) < 0) shift |= comctl::vbAltMask;
  return shift;
}

// The commands' way into the tree's navigation.
class TreeNavigator final : public commands::Navigator {
 public:
  explicit TreeNavigator(toolwindow::DocState& doc) : doc_(doc) {}
  void ActivateNode(const std::shared_ptr<comctl::Node>& node, bool showCode) override {
    explorer::ActivateNode(doc_, node, showCode);
  }
  void ViewObject(const std::shared_ptr<comctl::Node>& node) override { explorer::ViewObject(doc_, node); }

 private:
  toolwindow::DocState& doc_;
};

}  // namespace

std::u16string HelpFilePath(std::u16string_view addin_folder) {
  std::u16string path(addin_folder);
  if (!path.empty() && path.back() != u'/' && path.back() != u'\\') path += u'/';
  return path + std::u16string(kHelpFileName);
}

std::shared_ptr<docAddin> docAddin::Create(std::shared_ptr<settings::mSettings> settings,
                                           std::u16string addin_folder) {
  auto doc = std::make_shared<docAddin>(Token{}, std::move(settings), std::move(addin_folder));
  doc->Initialize();
  return doc;
}

docAddin::docAddin(Token, std::shared_ptr<settings::mSettings> settings, std::u16string addin_folder)
    : addin_folder_(std::move(addin_folder)) {
  state_.settings = std::move(settings);
  project_tree_ = std::make_unique<explorer::ProjectTree>(state_);
  navigator_ = std::make_unique<TreeNavigator>(state_);
  context_menus_ = std::make_unique<commands::ContextMenus>(state_);
  dispatch_ = std::make_unique<commands::CommandDispatch>(*project_tree_, *navigator_);
}

// Once the session has ended, its windows and hooks went with it and there
// is nothing left to undo.
docAddin::~docAddin() {
  session_.Run([&] {
    Terminate();
    state_.c_menu.reset();
    tree_events_.reset();  // its handlers are on the tree and the buttons
    project_tree_.reset();
    state_.treMain.reset();
    if (state_.hWnd != win32::HWND{}) win32::DestroyWindow(state_.hWnd);
  });
}

void docAddin::Initialize() {
  // The document's own window, which the tool window hosts.
  win32::WindowSpec spec;
  spec.width = kInitialWidth;
  spec.height = kInitialHeight;
  std::weak_ptr<docAddin> weak = weak_from_this();
  spec.proc = [weak](win32::HWND hWnd, win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
    if (auto self = weak.lock()) return self->DocumentProc(msg, wParam, lParam);
    return win32::DefWindowProcA(hWnd, msg, wParam, lParam);
  };
  state_.hWnd = win32::NewWindow(spec);
  scale_width_ = static_cast<float>(win32::PixelsToTwipsX(kInitialWidth));
  scale_height_ = static_cast<float>(win32::PixelsToTwipsY(kInitialHeight));

  state_.treMain = std::make_unique<comctl::TreeView>(state_.hWnd, Pixels(kTreeLeft, true), Pixels(kTreeTop, false),
                                                      kInitialWidth, kInitialHeight);
  state_.treMain->Left(kTreeLeft);
  state_.treMain->Top(kTreeTop);
  // Navigation, renaming and drag and drop handle the tree's events and the buttons'.
  tree_events_ = std::make_unique<explorer::TreeEvents>(*project_tree_);

  // Nothing here may keep the document from starting: each step that can
  // fail is tried on its own.
  com::IgnoreErrors([&] { state_.ImageList1 = toolwindow::MakeNodeImages(); });

  // 1. The popup menu, owned by the document's window.
  state_.c_menu = popupmenu::cPopupMenu::Create();
  state_.c_menu->hWndOwner(state_.hWnd);
  // Every menu's choice, the tree's and the background's, is a command.
  // After the tree's own MouseUp (which records the position), the
  // right button's context menu.
  state_.c_menu->Click.Connect([this](int32_t item) { dispatch_->c_menu_Click(item); });
  state_.treMain->MouseUp.Connect([this](int16_t button, int16_t shift, float x, float y) {
    context_menus_->treMain_MouseUp(button, shift, x, y);
  });
  // 2. The node pictures.
  if (state_.ImageList1) state_.treMain->ImageList(state_.ImageList1);
  // 3. The tree window's notifications.
  hooked_ = com::IgnoreErrors(
      [&] { subclass::MSubclass::AddMessageClient(shared_from_this(), state_.treMain->hWnd(), win32::WM_NOTIFY); });
  // 4. The layout.
  Resize();
  // 5. The application's help file.
  state_.help_file = HelpFilePath(addin_folder_);
}

void docAddin::Reload() { project_tree_->Reload(); }

void docAddin::StartLoad(const std::u16string& strComponent, const std::u16string& strData) {
  toolwindow::CodeTreeLoader(state_).StartLoad(strComponent, strData);
}

void docAddin::Show() {
  if (terminated_ || !state_.VBInstance) return;
  Reload();
}

void docAddin::ContainerResize(float width, float height) {
  scale_width_ = std::max(0.0f, width);
  scale_height_ = std::max(0.0f, height);
  win32::MoveWindow(state_.hWnd, 0, 0, Pixels(scale_width_, true), Pixels(scale_height_, false), 1);
  Resize();
}

// The tree keeps its top below the buttons and fills the rest; a window
// shorter than that top leaves the tree with no height rather than a
// negative one.
void docAddin::Resize() {
  if (!state_.treMain) return;
  com::IgnoreErrors([&] {
    comctl::TreeView& tree = *state_.treMain;
    tree.Left(0);
    tree.Width(std::max(0.0f, scale_width_ - tree.Left()));
    tree.Height(std::max(0.0f, scale_height_ - tree.Top()));
  });
}

void docAddin::MouseUp(int16_t Button, int16_t /*Shift*/, float x, float y) {
  if (Button != comctl::vbRightButton || !state_.c_menu) return;
  com::IgnoreErrors([&] {
    popupmenu::cPopupMenu& menu = *state_.c_menu;
    menu.Clear();
    for (const BackgroundItem& item : kBackgroundMenu) menu.AddItem(item.caption, u"", 0, 0, -1, false, true, item.key);
    win32::POINT point{Pixels(x, true), Pixels(y, false)};
    win32::ClientToScreen(state_.hWnd, &point);
    // The chosen item reaches the command dispatcher through the menu's Click.
    menu.ShowPopupAbsolute(point.x, point.y, 0, true);
  });
}

void docAddin::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  com::IgnoreErrors([&] { project_tree_->sinks().Disconnect(); });
  state_.nodeRoot.reset();
  state_.nodes.reset();
  state_.d_components.clear();
  state_.compEvents.reset();
  state_.projEvents.reset();
  // The IDE holds the document through its window: holding the IDE on
  // after the end would keep both alive.
  state_.VBInstance.reset();
  state_.Connect.reset();
  if (hooked_ && state_.treMain) {
    subclass::MSubclass::RemoveMessageClient(this, state_.treMain->hWnd(), win32::WM_NOTIFY);
    hooked_ = false;
  }
}

// The previous procedure runs first, inside WindowProc, so that its answer
// to every notification but custom draw is the one the control gets.
subclass::EMsgResponse docAddin::MsgResponse() { return subclass::emrConsume; }

int32_t docAddin::WindowProc(win32::HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) {
  int32_t previous = subclass::MSubclass::CallPreviousProc(hWnd, iMsg, wParam, lParam);
  if (iMsg != win32::WM_NOTIFY) return previous;
  const comctl::NMHDR* header = comctl::NotifyHeaderFromLParam(lParam);
  if (!header || header->code != comctl::NM_CUSTOMDRAW) return previous;
  const comctl::NMTVCUSTOMDRAW* draw = comctl::CustomDrawFromLParam(lParam);
  if (draw && draw->nmcd.dwDrawStage == comctl::CDDS_PREPAINT) return comctl::CDRF_NOTIFYITEMDRAW;
  return comctl::CDRF_DODEFAULT;
}

win32::LRESULT docAddin::DocumentProc(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  auto button_of = [](win32::LONG m) -> int16_t {
    switch (m) {
      case win32::WM_LBUTTONUP: return comctl::vbLeftButton;
      case win32::WM_RBUTTONUP: return comctl::vbRightButton;
      default: return 0;
    }
  };
  if (int16_t button = button_of(msg)) {
    float x = static_cast<float>(win32::PixelsToTwipsX(win32::SignedLoWord(lParam)));
    float y = static_cast<float>(win32::PixelsToTwipsY(win32::SignedHiWord(lParam)));
    MouseUp(button, ShiftState(wParam), x, y);
    return 0;
  }
  return win32::DefWindowProcA(state_.hWnd, msg, wParam, lParam);
}

}  // namespace host
