// The declaration rules: options, API declarations, interfaces, events,
// constants, variables, enumerations, user-defined types, and statements
// with a Public, Private or Friend scope.
#include <algorithm>
#include <array>

#include "addin/engine/line_tree.h"
#include "addin/engine/line_tree_builder.h"
#include "platform/com/text.h"

namespace engine {

using namespace std::string_view_literals;

namespace {

// Scoped statements whose next word is one of these are classified by that
// word once the scope is removed (a Private Sub opens a procedure, and so on).
constexpr std::array<std::u16string_view, 11> kReclassifiedAfterScope = {
    u"enum", u"type", u"sub", u"function", u"property", u"event",
    u"declare", u"const", u"static", u"withevents", u""};

}  // namespace

void LineTreeBuilder::Declaration(Statement& s, Keyword kind) {
  switch (kind) {
    case Keyword::kOption:
      Attach(s, defaultColor);
      return;
    case Keyword::kImplements:
      Attach(s, compilerColor);
      return;
    case Keyword::kEvent:
      Attach(s, constColor);
      return;
    case Keyword::kConst:
      Attach(s, constColor, options_.ShowConstants);
      return;
    case Keyword::kVariable:
      Variable(s);
      return;
    case Keyword::kEnumOrType:
      CloseOpenBlocks();
      blocks_.Push(u"end " + std::u16string(s.word));
      Open(s, constColor);
      return;
    case Keyword::kScope:
      Scoped(s);
      return;
    default:
      return;
  }
}

void LineTreeBuilder::Variable(Statement& s) {
  if (blocks_.Contains(u"end enum"sv) || blocks_.Contains(u"end type"sv)) {
    Attach(s, errColor);  // a declaration inside an open Enum or Type block
  } else if (s.Second() == u"const"sv) {
    Attach(s, constColor, options_.ShowConstants);  // Global Const
  } else {
    Attach(s, dimColor, options_.ShowVariables);
  }
}

void LineTreeBuilder::Scoped(Statement& s) {
  // Decided before the new processed text replaces the one P may lie in.
  const bool reclassified = std::ranges::find(kReclassifiedAfterScope, s.Second()) != kReclassifiedAfterScope.end();
  s.line->LCaseContent = texts_.Add({s.p.substr(s.word.size() + 1), u" "sv});
  if (reclassified) {
    lines_.Push(s.line);
    return;
  }
  // A module-level variable. Inside an open Enum or Type block it takes the
  // block's place as a member-like line; it is not processed again, since
  // it has become the current parent and would be attached under itself.
  if (TopIs(u"end enum"sv)) {
    OpenBeside(s, constColor, options_.ShowEnums);
    return;
  }
  if (TopIs(u"end type"sv)) {
    OpenBeside(s, constColor, options_.ShowTypes);
    return;
  }
  s.line->LCaseContent = texts_.Add({u"dim "sv, s.line->LCaseContent});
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
