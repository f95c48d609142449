// A component's code: its module and the code window (pane) that shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/object.h"

namespace vbide {

class CodePane;

class CodeModule : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"CodeModule"; }
  // `count` lines from the 1-based `start`, separated by CR LF; a count
  // past the end stops at the last line.
  virtual std::u16string Lines(int32_t start, int32_t count) = 0;
  virtual int32_t CountOfLines() = 0;
  virtual std::u16string Name() = 0;
  virtual std::shared_ptr<vbide::CodePane> CodePane() = 0;
};

class CodePane : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"CodePane"; }
  // Makes this pane the IDE's active code pane.
  virtual void Show() = 0;
  virtual void SetSelection(int32_t StartLine, int32_t StartColumn, int32_t EndLine, int32_t EndColumn) = 0;
  virtual std::shared_ptr<vbide::CodeModule> CodeModule() = 0;
};

}  // namespace vbide
