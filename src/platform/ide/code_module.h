// A component's code module and its code window. The pane keeps the
// selection last set, which the desktop shell shows as the cursor.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vbide/code.h"

namespace ide {

class Component;
class CodePane;

struct Selection {
  int32_t start_line = 1, start_column = 1, end_line = 1, end_column = 1;
  friend bool operator==(const Selection&, const Selection&) = default;
};

class CodeModule final : public vbide::CodeModule, public std::enable_shared_from_this<CodeModule> {
 public:
  explicit CodeModule(std::weak_ptr<Component> component) : component_(std::move(component)) {}
  std::u16string Lines(int32_t start, int32_t count) override;
  int32_t CountOfLines() override;
  std::u16string Name() override;
  std::shared_ptr<vbide::CodePane> CodePane() override;
  std::shared_ptr<ide::CodePane> pane();
  std::shared_ptr<Component> component() const;

 private:
  std::weak_ptr<Component> component_;
  std::shared_ptr<ide::CodePane> pane_;
};

class CodePane final : public vbide::CodePane {
 public:
  explicit CodePane(std::weak_ptr<ide::CodeModule> module) : module_(std::move(module)) {}
  void Show() override;
  void SetSelection(int32_t StartLine, int32_t StartColumn, int32_t EndLine, int32_t EndColumn) override;
  std::shared_ptr<vbide::CodeModule> CodeModule() override;
  const Selection& selection() const { return selection_; }

 private:
  std::weak_ptr<ide::CodeModule> module_;
  Selection selection_;
};

// com::Error 91 for an object whose component or project was removed.
[[noreturn]] void ThrowDetached();

}  // namespace ide
