#include "platform/ide/tool_windows.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"

namespace ide {

std::shared_ptr<vbide::Window> ToolWindows::Item(int32_t index) {
  if (index < 1 || index > Count()) throw com::Error(com::kErrSubscriptOutOfRange, u"VBIDE", u"Subscript out of range");
  return windows_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::Window> ToolWindows::CreateToolWindow(const std::shared_ptr<vbide::AddIn>& /*AddInInst*/,
                                                             const std::u16string& ProgID,
                                                             const std::u16string& Caption,
                                                             const std::u16string& GuidPosition,
                                                             std::shared_ptr<com::Object>& DocObj) {
  if (!com::IsClsid(GuidPosition)) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", u"'" + GuidPosition + u"' is not a window position GUID.");
  }
  std::shared_ptr<com::Object> document = classes_.CreateObject(ProgID);
  auto window = std::make_shared<ToolWindow>(Caption, GuidPosition, document);
  windows_.push_back(window);
  DocObj = document;
  return window;
}

void ToolWindows::Close(const ToolWindow* window) {
  std::erase_if(windows_, [window](const auto& w) { return w.get() == window; });
}

}  // namespace ide
