/*
 * Sorts finished error lines into kinds from what each line carries: its colour, its id and its
 * text. ErrorRuleId folds these kinds into the fewer ids that tools see. The texts matched here
 * are those the validator writes, so a change of wording there must be made here too.
 */
#include "addin/engine/error_kind.h"

#include <string_view>

namespace engine {

ErrorKind ErrorKindOf(const clsLine& line) {
  if (line.LineColour != errColor) return ErrorKind::kNone;
  std::u16string_view text = line.LineContent;
  struct Exact {
    std::u16string_view text;
    ErrorKind kind;
  };
  static constexpr Exact kExact[] = {
      {u"NO START IF", ErrorKind::kElseWithoutIf},        {u"NO START SELECT", ErrorKind::kCaseWithoutSelect},
      {u"NO START #IF", ErrorKind::kDirectiveWithoutIf},  {u"NO START DO", ErrorKind::kLoopWithoutDo},
      {u"NO START FOR", ErrorKind::kNextWithoutFor},      {u"NO START WHILE", ErrorKind::kWendWithoutWhile},
      {u"ERROR NEXT STATEMENT NESTING", ErrorKind::kNextNesting},
  };
  // Error lines made by the validator carry a rule prefix before the
  // statement's index; a misplaced declaration is the statement itself.
  bool made = !line.LineID.empty() && !(line.LineID[0] >= u'0' && line.LineID[0] <= u'9') &&
              !line.LineID.starts_with(u"@~");
  // A red line with id "12" or "@~12" is the user's own statement, so its text is not compared
  // with the messages. Ids such as "N12" or "ERROR~~0" go on.
  if (!made) return ErrorKind::kMisplacedDeclaration;
  // Exact texts go first, since "NO START IF" also fits the prefix below. Case matters: a stray
  // Else reports "NO START IF", a stray End If "NO START if", which becomes kEndWithoutStart.
  for (const Exact& e : kExact) {
    if (text == e.text) return e.kind;
  }
  if (text.starts_with(u"ERROR - NO ")) return ErrorKind::kBlockNotClosed;
  if (text.starts_with(u"NO START ")) return ErrorKind::kEndWithoutStart;
  return ErrorKind::kMisplacedDeclaration;
}

std::string_view ErrorRuleId(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kNone: return {};
    case ErrorKind::kBlockNotClosed: return "unclosed-block";
    case ErrorKind::kNextNesting: return "next-nesting";
    case ErrorKind::kMisplacedDeclaration: return "misplaced-declaration";
    case ErrorKind::kElseWithoutIf:
    case ErrorKind::kCaseWithoutSelect:
    case ErrorKind::kDirectiveWithoutIf:
    case ErrorKind::kLoopWithoutDo:
    case ErrorKind::kNextWithoutFor:
    case ErrorKind::kWendWithoutWhile:
    case ErrorKind::kEndWithoutStart:
      return "unopened-block";
  }
  return {};
}

}  // namespace engine
