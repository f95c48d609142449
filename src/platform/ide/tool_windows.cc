/*
 * Keeps the list of tool windows, creates each with a document made from its ProgID, and passes
 * showing, resizing and F1 on to that document. The first window created while a session is
 * current also sets a keyboard hook, whose callback asks HelpKey which window the focus is in;
 * ToolWindow::Help then hands the document's help file to open_help. Calls into a document may
 * change the windows, so these methods hold their own references while one runs.
 */
#include "platform/ide/tool_windows.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"
#include "platform/win32/constants.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/window_api.h"

namespace ide {

std::shared_ptr<vbide::Window> ToolWindows::Item(int32_t index) {
  // Indexes count from 1, so with two windows 0 and 3 both raise the error.
  if (index < 1 || index > Count()) throw com::Error(com::kErrSubscriptOutOfRange, u"VBIDE", u"Subscript out of range");
  return windows_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::Window> ToolWindows::CreateToolWindow(const std::shared_ptr<vbide::AddIn>& /*AddInInst*/,
                                                             const std::u16string& ProgID,
                                                             const std::u16string& Caption,
                                                             const std::u16string& GuidPosition,
                                                             std::shared_ptr<com::Object>& DocObj) {
  // The position is checked before the object is made, so a bad one creates no document.
  if (!com::IsClsid(GuidPosition)) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", u"'" + GuidPosition + u"' is not a window position GUID.");
  }
  std::shared_ptr<com::Object> document = classes_.CreateObject(ProgID);
  // The window keeps `this` as a plain pointer, which Help follows, so Help must not be called
  // once this collection is gone. The new window is hidden until Visible(true).
  auto window = std::make_shared<ToolWindow>(this, Caption, GuidPosition, document);
  windows_.push_back(window);
  DocObj = document;
  WatchHelpKey();
  return window;
}

ToolWindows::~ToolWindows() {
  // The hook's callback captures `this`, so it must be removed before the object goes, and in the
  // session it was set in, which need not be the current one now.
  if (hook_ != win32::HHOOK{} && hook_session_) hook_session_->Run([&] { win32::UnhookWindowsHookEx(hook_); });
}

void ToolWindows::WatchHelpKey() {
  // One hook serves all windows. Without a current session nothing is set, and the next
  // CreateToolWindow tries again.
  if (hook_ != win32::HHOOK{} || !session::Session::Current()) return;
  hook_session_.emplace();
  hook_ = win32::SetWindowsHookExA(
      win32::WH_KEYBOARD,
      [this](int32_t code, win32::WPARAM wParam, win32::LPARAM lParam) -> win32::LRESULT {
        // Returning 1 swallows the key, so the focused control does not see this F1 as well.
        // Windows requires a negative code to be passed on unhandled.
        if (code >= 0 && HelpKey(wParam, lParam)) return 1;
        return win32::CallNextHookEx(hook_, code, wParam, lParam);
      },
      0, win32::GetCurrentThreadId());
}

bool ToolWindows::HelpKey(int32_t vk, int32_t flags) {
  // Bit 31 of a keyboard hook's lParam is set on release, so F1 acts on the press and not a second
  // time when the key comes up.
  constexpr uint32_t kKeyUp = 0x80000000u;
  if (vk != win32::VK_F1 || (static_cast<uint32_t>(flags) & kKeyUp) != 0) return false;
  win32::HWND focus = win32::GetFocus();
  // The loop runs over a copy that shares ownership, so a window closed during a call into its
  // document stays alive and the iteration stays valid.
  for (const auto& window : std::vector(windows_)) {
    auto* document = dynamic_cast<vbide::ToolWindowDocument*>(window->document().get());
    if (!document || !window->Visible()) continue;
    auto own = static_cast<win32::HWND>(document->hWnd());
    // The focus is often on a control inside the document, so the walk goes up the parents until
    // it meets the document's own window. With no focus it ends at once.
    for (win32::HWND w = focus; w != win32::HWND{}; w = win32::GetParent(w)) {
      if (w == own) {
        window->Help();
        return true;
      }
    }
  }
  return false;
}

std::shared_ptr<ToolWindow> ToolWindows::Find(const com::Object* document) const {
  for (const auto& w : windows_) {
    if (w->document().get() == document) return w;
  }
  return nullptr;
}

vbide::ToolWindowDocument* ToolWindow::Document() const {
  return dynamic_cast<vbide::ToolWindowDocument*>(document_.get());
}

void ToolWindow::Visible(bool visible) {
  if (visible == visible_) return;
  // Set before the document is called, so that a document hiding the window from ContainerShow has
  // the last word. Setting the same value again returns above and raises no second show.
  visible_ = visible;
  if (visible) {
    // The document may hide the window again or go away while it runs.
    std::shared_ptr<com::Object> keep = document_;
    if (auto* document = Document()) document->ContainerShow();
  }
}

void ToolWindow::Resize(float width, float height) {
  width_ = width;
  height_ = height;
  std::shared_ptr<com::Object> keep = document_;
  if (auto* document = Document()) document->ContainerResize(width, height);
}

void ToolWindow::Help() {
  auto* document = Document();
  if (!document || !owner_->open_help) return;
  owner_->open_help(document->HelpFile());
}

void ToolWindows::Close(const ToolWindow* window) {
  // Drops this list's reference only; whoever else holds the window keeps it. A window not in the
  // list changes nothing.
  std::erase_if(windows_, [window](const auto& w) { return w.get() == window; });
}

}  // namespace ide
