// The kinds of error line the block validator makes, each with a stable
// rule id for tools (diagnostics, machine-readable check output).
#pragma once

#include <string_view>

#include "addin/engine/cls_line.h"

namespace engine {

enum class ErrorKind {
  kNone,                 // not an error line
  kElseWithoutIf,        // "NO START IF": Else or ElseIf with no open If
  kCaseWithoutSelect,    // "NO START SELECT"
  kDirectiveWithoutIf,   // "NO START #IF": #Else, #ElseIf or #End If with no open #If
  kLoopWithoutDo,        // "NO START DO"
  kNextWithoutFor,       // "NO START FOR"
  kWendWithoutWhile,     // "NO START WHILE"
  kEndWithoutStart,      // "NO START " + word: an End statement whose block is not open
  kNextNesting,          // "ERROR NEXT STATEMENT NESTING": Next names another loop's variable
  kBlockNotClosed,       // "ERROR - NO " + end marker: a block left open
  kMisplacedDeclaration, // a variable declaration inside an Enum or Type block
};

// The kind of a line of the tree; kNone unless it is coloured as an error.
ErrorKind ErrorKindOf(const clsLine& line);

// The rule id tools report: "unclosed-block" (a block left open),
// "unopened-block" (an end, Next, Loop, Wend or branch with no block to
// close), "next-nesting", "misplaced-declaration"; empty for kNone. Ids
// never change once published.
std::string_view ErrorRuleId(ErrorKind kind);

// For an error line of a block left open: true, since its LineID ends with
// the line that opened the block rather than the line of the error.
inline bool PointsAtBlockStart(ErrorKind kind) { return kind == ErrorKind::kBlockNotClosed; }

}  // namespace engine
