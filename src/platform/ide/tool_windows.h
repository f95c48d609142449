// Dockable tool windows whose documents add-ins provide by ProgID.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/vbide/vbe.h"

namespace ide {

class ToolWindow final : public vbide::Window {
 public:
  ToolWindow(std::u16string caption, std::u16string guid, std::shared_ptr<com::Object> document)
      : caption_(std::move(caption)), guid_(std::move(guid)), document_(std::move(document)) {}
  std::u16string Caption() override { return caption_; }
  void Caption(const std::u16string& caption) override { caption_ = caption; }
  bool Visible() override { return visible_; }
  void Visible(bool visible) override { visible_ = visible; }
  const std::u16string& guid() const { return guid_; }
  const std::shared_ptr<com::Object>& document() const { return document_; }

 private:
  std::u16string caption_;
  std::u16string guid_;
  std::shared_ptr<com::Object> document_;
  bool visible_ = false;
};

class ToolWindows final : public vbide::Windows {
 public:
  explicit ToolWindows(com::ClassRegistry& classes) : classes_(classes) {}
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

 private:
  com::ClassRegistry& classes_;
  std::vector<std::shared_ptr<ToolWindow>> windows_;
};

}  // namespace ide
