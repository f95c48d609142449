// The state of one BuildLineTree run, shared by the block rules
// (line_tree.cc) and the declaration rules (declarations.cc).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "addin/engine/cls_line.h"
#include "addin/engine/cls_stack.h"
#include "addin/engine/display_options.h"

namespace engine {

// The word that classifies a statement: a block keyword or a declaration
// word, or none of them.
enum class Keyword : uint8_t {
  kOther, kFor, kDo, kWhile, kIf, kHashIf, kWith, kSelect, kCase, kElse, kHashElse,
  kProcedure, kEnd, kLoop, kNext, kWend, kHashEnd,
  // Declarations.
  kOption,      // Option, Declare
  kImplements, kEvent, kConst,
  kVariable,    // Dim, Static, Global
  kEnumOrType,
  kScope,       // Public, Private, Friend
};

class LineTreeBuilder {
 public:
  LineTreeBuilder(clsStack& lines, const std::shared_ptr<clsLine>& root, clsStack& blocks,
                  const DisplayOptions& options);

  void Run();

 private:
  // The statement being processed.
  struct Statement {
    std::shared_ptr<clsLine> line;
    std::u16string_view p;      // processed text, trimmed, plus one space
    std::u16string_view word;   // FirstWord of p
    Keyword kind = Keyword::kOther;  // what the word makes of it
    size_t colon = std::u16string::npos;  // the separator colon in the line's texts
    // The line's processed text; made here when the line came without
    // one (in room of the build's, with space for one character more), and
    // kept only where it is read later.
    std::u16string_view lcase;
    char16_t* lcase_room = nullptr;  // where it was made, if it was

    // The word after `word` in P, as NthWord(p, 1); requires a word.
    std::u16string_view Second() const;
  };

  // Processes the statement whose line is set.
  void Process(Statement& s);
  struct RecentText;
  // Makes the processed text of a line that came without one, and finds
  // its separator colon; for a short text, gives where it is kept.
  RecentText* MakeProcessedText(Statement& s);
  // Gives the line the processed text made for it, when it has none.
  void KeepProcessedText(Statement& s);
  // Sets the statement's word from its P.
  void SplitWords(Statement& s);
  void Dispatch(Statement& s);
  void Other(Statement& s);
  void End(Statement& s);
  void Next(Statement& s);

  // Declaration rules.
  void Declaration(Statement& s, Keyword kind);
  void Variable(Statement& s);
  void Scoped(Statement& s);
  void FinishEnumOrType(Statement& s, bool shown_by_option);

  // The current parent is the innermost level; the root never leaves.
  clsLine* Parent() const { return levels_.back(); }
  void MoveUp();

  void Attach(Statement& s, int32_t colour, bool show = true);
  void Open(Statement& s, int32_t colour, bool show = true);
  void OpenBeside(Statement& s, int32_t colour, bool show = true);
  // Makes the statement's line the level at `level`, the last; `attached`
  // tells whether a parent holds it.
  void StandAtLevel(const Statement& s, bool attached, size_t level);
  void Close();
  void CloseWithSortKey(Statement& s);
  // An error line of the text's parts, with the prefix before the
  // statement's id.
  void Report(const Statement& s, std::initializer_list<std::u16string_view> text, std::u16string_view prefix);
  void CloseOpenBlocks();
  // A line of the build's own (an error, a directive) in the arena of the
  // statement it comes from, with its texts in the build's arena: the
  // text and the id, each of their parts.
  std::shared_ptr<clsLine> NewLine(const clsLine& beside, std::initializer_list<std::u16string_view> parts,
                                   std::initializer_list<std::u16string_view> id);

  bool TopIs(std::u16string_view marker) const { return blocks_.TopText() == marker; }

  clsStack& lines_;
  clsStack& blocks_;
  const DisplayOptions& options_;
  // The chain of open levels from the root to the current parent. Kept
  // here rather than read back through Parent(), because a block start
  // that is not shown has no parent but still stands at a level. The root
  // lives as long as the build, a level attached to its parent as long as
  // the root (the only line the build detaches is a closed Enum or Type),
  // and one not attached is held by unattached_.
  std::vector<clsLine*> levels_;
  std::vector<std::shared_ptr<clsLine>> unattached_;
  std::u16string lcase_;     // the current statement's processed text, when made here and long
  // The processed texts of the short statements met last, by their
  // content: code repeats its short lines (End If, Else, Next i, Loop),
  // and one met again costs a comparison instead of processing. Without a
  // separator colon, its P and word are kept too, once read.
  struct RecentText {
    SharedText content;
    std::u16string lcase;  // the processed text, and room for one character more
    size_t length = 0;     // of the processed text
    size_t colon = std::u16string::npos;
    bool read = false;  // p, word and kind are set, as views into lcase
    std::u16string_view p, word;
    Keyword kind = Keyword::kOther;
  };
  static constexpr size_t kMostRecentLength = 48;
  std::array<RecentText, 64> recent_;
  std::u16string p_buffer_;  // holds the current statement's P, reused
  // The texts of the last error lines made, a slot for each length and
  // last character: most repeat ("NO START IF"), and lines with the same
  // text share it.
  struct MadeText {
    SharedText content, lcase;
  };
  std::array<MadeText, 16> made_texts_;
  TextArena texts_;
};

// The n-th word (0-based) of a text split at single spaces, as VB's Split
// gives it; empty past the last word.
std::u16string_view NthWord(std::u16string_view text, size_t n);

}  // namespace engine
