// The display options that decide what a logic-flow tree shows. A snapshot
// is taken at the start of every build, so a change shows at the next one.
#pragma once

namespace engine {

struct DisplayOptions {
  bool ShowConstants = true;
  bool ShowVariables = true;
  bool ShowTypes = true;
  bool ShowEnums = true;
  bool ShowCompiler = true;
  bool ShowSectionEnd = true;
  bool SortByName = true;
};

}  // namespace engine
