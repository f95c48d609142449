/*
 * Gives out a component's code by line and keeps the selection of its code pane. The module owns
 * its pane, while the links back, from pane to module and from module to component, are weak.
 * Calls that need the component therefore lock these links first and end in ThrowDetached when one
 * is gone.
 */
#include "platform/ide/code_module.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/ide/component.h"
#include "platform/ide/ide.h"

namespace ide {

void ThrowDetached() {
  throw com::Error(com::kErrObjectNotSet, u"VBIDE", u"The component or project is no longer part of the IDE.");
}

// A component someone still holds is refused too once it has no project.
std::shared_ptr<Component> CodeModule::component() const {
  auto c = component_.lock();
  if (!c || !c->project()) ThrowDetached();
  return c;
}

std::u16string CodeModule::Lines(int32_t start, int32_t count) {
  if (start < 1 || count < 0) throw com::Error(com::kErrInvalidCall, u"VBIDE", u"Invalid procedure call or argument");
  const ComponentSource& source = component()->Source();
  std::u16string_view text = source.code_text;
  const int32_t total = static_cast<int32_t>(source.file_lines.size());
  if (count == 0 || start > total) return {};
  // Find the start of line `start` and the end of line start + count - 1.
  size_t begin = 0;
  for (int32_t line = 1; line < start; ++line) begin = text.find(u"\r\n", begin) + 2;
  size_t end = begin;
  // Clips count before adding, so a huge count cannot overflow the sum.
  int32_t last = start + std::min(count, total - start + 1) - 1;
  for (int32_t line = start; line <= last; ++line) {
    size_t next = text.find(u"\r\n", end);
    if (next == std::u16string_view::npos) {
      end = text.size();
      break;
    }
    // Breaks between lines are kept, the one after the last line is left out.
    end = line == last ? next : next + 2;
  }
  return std::u16string(text.substr(begin, end - begin));
}

int32_t CodeModule::CountOfLines() { return static_cast<int32_t>(component()->Source().file_lines.size()); }

std::u16string CodeModule::Name() { return component()->Name(); }

std::shared_ptr<ide::CodePane> CodeModule::pane() {
  // Made once and then reused, so the selection lasts between calls. weak_from_this needs the
  // module to be owned by a shared_ptr.
  if (!pane_) pane_ = std::make_shared<ide::CodePane>(weak_from_this());
  return pane_;
}

std::shared_ptr<vbide::CodePane> CodeModule::CodePane() { return pane(); }

void CodePane::Show() {
  auto module = module_.lock();
  if (!module) ThrowDetached();
  module->component()->project()->ide()->ShowCode(module->component());
}

void CodePane::SetSelection(int32_t StartLine, int32_t StartColumn, int32_t EndLine, int32_t EndColumn) {
  auto module = module_.lock();
  if (!module) ThrowDetached();
  // An empty module counts as one line, so 1, 1, 1, 1 is accepted there.
  int32_t lines = std::max(module->CountOfLines(), 1);
  // Everything is checked before the assignment, so a refused call keeps the old selection.
  // Columns are not compared with the length of the line.
  if (StartLine < 1 || StartColumn < 1 || EndLine < StartLine || EndColumn < 1 || EndLine > lines ||
      (EndLine == StartLine && EndColumn < StartColumn)) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", u"Invalid procedure call or argument");
  }
  selection_ = {StartLine, StartColumn, EndLine, EndColumn};
}

std::shared_ptr<vbide::CodeModule> CodePane::CodeModule() {
  auto module = module_.lock();
  if (!module) ThrowDetached();
  return module;
}

}  // namespace ide
