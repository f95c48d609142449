// Dockable tool windows whose documents add-ins provide by ProgID.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/session/session.h"
#include "platform/vbide/vbe.h"
#include "platform/win32/types.h"

namespace ide {

class ToolWindows;

// A dockable window holding an add-in's document. A document that is a
// vbide::ToolWindowDocument hears when the window is shown and resized.
class ToolWindow final : public vbide::Window {
 public:
  // The inner area a new window has, in twips.
  static constexpr float kDefaultWidth = 3600;
  static constexpr float kDefaultHeight = 6000;

  ToolWindow(ToolWindows* owner, std::u16string caption, std::u16string guid, std::shared_ptr<com::Object> document)
      : owner_(owner), caption_(std::move(caption)), guid_(std::move(guid)), document_(std::move(document)) {}
  std::u16string Caption() override { return caption_; }
  void Caption(const std::u16string& caption) override { caption_ = caption; }
  bool Visible() override { return visible_; }
  // Becoming visible raises the document's Show.
  void Visible(bool visible) override;
  const std::u16string& guid() const { return guid_; }
  const std::shared_ptr<com::Object>& document() const { return document_; }

  // A person's actions on the window.
  // Docking or dragging the edge: a new inner size, in twips.
  void Resize(float width, float height);
  float width() const { return width_; }
  float height() const { return height_; }
  // The close box hides the window; the add-in is not asked.
  void CloseBox() { visible_ = false; }
  // F1 in the window opens the document's help file.
  void Help();

 private:
  vbide::ToolWindowDocument* Document() const;

  ToolWindows* owner_;
  std::u16string caption_;
  std::u16string guid_;
  std::shared_ptr<com::Object> document_;
  bool visible_ = false;
  float width_ = kDefaultWidth;
  float height_ = kDefaultHeight;
};

class ToolWindows final : public vbide::Windows {
 public:
  explicit ToolWindows(com::ClassRegistry& classes) : classes_(classes) {}
  ~ToolWindows() override;
  ToolWindows(const ToolWindows&) = delete;
  ToolWindows& operator=(const ToolWindows&) = delete;
  int32_t Count() override { return static_cast<int32_t>(windows_.size()); }
  std::shared_ptr<vbide::Window> Item(int32_t index) override;
  // Error 429 when no class is registered under ProgID; error 5 for a
  // position that is not a GUID in braces.
  std::shared_ptr<vbide::Window> CreateToolWindow(const std::shared_ptr<vbide::AddIn>& AddInInst,
                                                  const std::u16string& ProgID, const std::u16string& Caption,
                                                  const std::u16string& GuidPosition,
                                                  std::shared_ptr<com::Object>& DocObj) override;
  const std::vector<std::shared_ptr<ToolWindow>>& windows() const { return windows_; }
  void Close(const ToolWindow* window);
  // The window whose document is `document`, or null.
  std::shared_ptr<ToolWindow> Find(const com::Object* document) const;

  // Opens a help file for F1 (the IDE sets it).
  std::function<void(const std::u16string& help_file)> open_help;

 private:
  // F1 reaches the window whose document holds the focus, through a
  // keyboard hook set with the first window in the session current then.
  void WatchHelpKey();
  bool HelpKey(int32_t vk, int32_t flags);

  com::ClassRegistry& classes_;
  std::optional<session::Ref> hook_session_;
  win32::HHOOK hook_{};
  std::vector<std::shared_ptr<ToolWindow>> windows_;
};

}  // namespace ide
