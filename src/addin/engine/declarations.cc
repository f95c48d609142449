// The declaration rules: options, API declarations, interfaces, events,
// constants, variables, enumerations, user-defined types, and statements
// with a Public, Private or Friend scope.
#include <array>

#include "addin/engine/line_tree.h"
#include "addin/engine/line_tree_builder.h"
#include "platform/com/text.h"

namespace engine {
namespace {

// Scoped statements whose next word is one of these are classified by that
// word once the scope is removed (a Private Sub opens a procedure, and so on).
constexpr std::array<std::u16string_view, 11> kReclassifiedAfterScope = {
    u"enum", u"type", u"sub", u"function", u"property", u"event",
    u"declare", u"const", u"static", u"withevents", u""};

}  // namespace

bool LineTreeBuilder::Declaration(Statement& s) {
  const std::u16string_view w = s.word;
  if (w == u"option" || w == u"declare") {
    Attach(s, defaultColor);
  } else if (w == u"implements") {
    Attach(s, compilerColor);
  } else if (w == u"event") {
    Attach(s, constColor);
  } else if (w == u"const") {
    Attach(s, constColor, options_.ShowConstants);
  } else if (w == u"dim" || w == u"static" || w == u"global") {
    Variable(s);
  } else if (w == u"enum" || w == u"type") {
    CloseOpenBlocks();
    blocks_.Push(u"end " + std::u16string(w));
    Open(s, constColor);
  } else if (w == u"public" || w == u"private" || w == u"friend") {
    Scoped(s);
  } else {
    return false;
  }
  return true;
}

void LineTreeBuilder::Variable(Statement& s) {
  if (blocks_.Contains(u"end enum") || blocks_.Contains(u"end type")) {
    Attach(s, errColor);  // a declaration inside an open Enum or Type block
  } else if (NthWord(s.p, 1) == u"const") {
    Attach(s, constColor, options_.ShowConstants);  // Global Const
  } else {
    Attach(s, dimColor, options_.ShowVariables);
  }
}

void LineTreeBuilder::Scoped(Statement& s) {
  std::u16string_view rest = s.p.substr(s.word.size() + 1);
  std::u16string_view x = NthWord(rest, 0);
  s.line->LCaseContent = texts_.Add({rest, u" "});
  for (std::u16string_view word : kReclassifiedAfterScope) {
    if (x == word) {
      lines_.Push(s.line);
      return;
    }
  }
  // A module-level variable. Inside an open Enum or Type block it takes the
  // block's place as a member-like line; it is not processed again, since
  // it has become the current parent and would be attached under itself.
  if (TopIs(u"end enum")) {
    OpenBeside(s, constColor, options_.ShowEnums);
    return;
  }
  if (TopIs(u"end type")) {
    OpenBeside(s, constColor, options_.ShowTypes);
    return;
  }
  s.line->LCaseContent = texts_.Add({u"dim ", s.line->LCaseContent});
  lines_.Push(s.line);
}

void LineTreeBuilder::FinishEnumOrType(Statement& s, bool shown_by_option) {
  if (!shown_by_option) {
    // The whole block goes: its line is the current parent's last child.
    if (Parent()->ChildCount() > 0) Parent()->ChildCount(Parent()->ChildCount() - 1);
    return;
  }
  if (options_.ShowSectionEnd) Attach(s, endColor);
}

}  // namespace engine
