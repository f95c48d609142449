// The block validator. One pass over the statements with a stack of end
// markers, one per open block; the current parent is the line of the
// innermost open block. For example
//
//   0  Sub A()            push "end sub",  open     (A under the root)
//   1    If x Then        push "end if",   open     (If under A)
//   2    Next             top is not "next ...": report "NO START FOR" (N2)
//   3  End Sub            top is "end if", not "end sub": report
//                         "NO START sub" (I3) under the If
//   (end)                 "ERROR - NO end if" under A, "ERROR - NO end sub"
//                         under the root
//
// Unpaired starts and ends stay in the result as error lines; analysis goes
// on with the stack and parent as each rule leaves them.
//
// Identifiers. Every line is keyed by its LineID, so they must be unique in
// a component. Statements carry their physical line index (a split-off
// remainder "@~" before it); an error line carries a letter prefix naming
// its rule before the statement's id. Two rules would repeat an id, and
// are made distinct here:
//   - the Next nesting error of the k-th variable (from 0) gets k + 1
//     underscores, so even the first differs from the Next line itself;
//   - an error line for a block left open is "ERROR~" + the id of the line
//     it is placed under + "~" + the id of the block start left open, since
//     several procedures may leave blocks open under the same line (the
//     root, or an #If spanning them).
// Every id therefore ends with the index of a physical line: for a block
// left open, the line that opened it.
#include "addin/engine/line_tree.h"

#include <typeinfo>
#include <utility>

#include "addin/engine/line_tree_builder.h"
#include "addin/engine/reader.h"
#include "platform/com/text.h"

namespace engine {
namespace {

enum class Keyword {
  kOther, kFor, kDo, kWhile, kIf, kHashIf, kWith, kSelect, kCase, kElse, kHashElse,
  kProcedure, kEnd, kLoop, kNext, kWend, kHashEnd,
};

// A short table searched in order: most words differ in length from every
// keyword, so nearly every comparison ends at the length.
Keyword Classify(std::u16string_view word) {
  static constexpr std::pair<std::u16string_view, Keyword> kKeywords[] = {
      {u"for", Keyword::kFor},         {u"do", Keyword::kDo},
      {u"while", Keyword::kWhile},     {u"if", Keyword::kIf},
      {u"#if", Keyword::kHashIf},      {u"with", Keyword::kWith},
      {u"select", Keyword::kSelect},   {u"case", Keyword::kCase},
      {u"else", Keyword::kElse},       {u"elseif", Keyword::kElse},
      {u"#else", Keyword::kHashElse},  {u"#elseif", Keyword::kHashElse},
      {u"sub", Keyword::kProcedure},   {u"function", Keyword::kProcedure},
      {u"property", Keyword::kProcedure}, {u"end", Keyword::kEnd},
      {u"loop", Keyword::kLoop},       {u"next", Keyword::kNext},
      {u"wend", Keyword::kWend},       {u"#end", Keyword::kHashEnd},
  };
  for (const auto& [keyword, kind] : kKeywords) {
    if (keyword == word) return kind;
  }
  return Keyword::kOther;
}

// An If (or #If) is a block If when nothing follows its last "then"; with
// no "then" at all, what follows the keyword counts.
bool IsBlockIf(std::u16string_view p) {
  size_t then = p.rfind(u"then");
  std::u16string_view rest = then == std::u16string_view::npos ? p.substr(std::min<size_t>(3, p.size()))
                                                               : p.substr(then + 4);
  return com::Trim(rest).empty();
}

// Each statement split off a line carries one more "@~" before the line's
// index, so the ids of n statements on one line take n * n characters. VB's
// editor holds no more than 1023 characters on a line, so real code never
// comes near this cap; past it, the rest of the line stays one statement.
constexpr size_t kMaxStatementsPerLine = 100;

size_t SplitDepth(std::u16string_view id) {
  size_t depth = 0;
  while (id.substr(2 * depth, 2) == u"@~") ++depth;
  return depth;
}

std::u16string Concat(std::u16string_view a, std::u16string_view b) {
  std::u16string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return s;
}

}  // namespace

std::u16string_view NthWord(std::u16string_view text, size_t n) {
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t space = text.find(u' ', start);
    if (space == std::u16string_view::npos) return {};
    start = space + 1;
  }
  size_t end = text.find(u' ', start);
  return text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
}

std::u16string_view FirstWord(std::u16string_view processed) {
  std::u16string_view text = com::Trim(processed);
  if (text.empty()) return {};
  std::u16string_view second = NthWord(text, 1);
  if (second.size() == 2 && com::LowerChar(second[0]) == u'a' && com::LowerChar(second[1]) == u's' &&
      text.find(u' ') != std::u16string_view::npos) {
    return {};
  }
  return NthWord(text, 0);
}

void AddLine(clsLine* parent, const std::shared_ptr<clsLine>& line, int32_t colour, bool show) {
  line->LineColour = colour;
  if (show && parent) parent->Add(line);
}

void AddBlockStart(const std::shared_ptr<clsLine>& line, clsLine* parent, int32_t colour, bool show) {
  line->LineColour = colour;
  if (line->SortBy.empty()) line->SortBy = line->LCaseContent;
  if (show && parent) parent->Add(line);
}

void BuildLineTree(clsStack& line_stack, const std::shared_ptr<clsLine>& root, clsStack& block_stack,
                   const DisplayOptions& options) {
  LineTreeBuilder(line_stack, root, block_stack, options).Run();
}

LineTreeBuilder::LineTreeBuilder(clsStack& lines, const std::shared_ptr<clsLine>& root, clsStack& blocks,
                                 const DisplayOptions& options)
    : lines_(lines), blocks_(blocks), options_(options), levels_{root} {}

void LineTreeBuilder::Run() {
  while (lines_.Count() > 0) {
    com::Variant item = lines_.Pop();
    if (!item.IsObject() || !item.ObjectRef()) continue;
    // clsLine is final: comparing the type is enough, and cheaper than a cast that searches.
    const com::Object& object = *item.ObjectRef();
    if (typeid(object) == typeid(clsLine)) Process(std::static_pointer_cast<clsLine>(item.TakeObject()));
  }
  CloseOpenBlocks();
}

void LineTreeBuilder::Process(std::shared_ptr<clsLine> statement) {
  Statement s;
  s.line = std::move(statement);
  const clsLine* line = s.line.get();
  // P is the processed text trimmed, plus a space. Several statements on
  // one line: the rest after the first colon goes back on the line stack,
  // P ends before that colon, and this line keeps its whole text for
  // display. Only the text up to the colon is looked at, so a line of many
  // statements costs its length, not its length times their number.
  s.lcase = line->LCaseContent;
  if (s.lcase.empty() && !line->LineContent.empty()) {
    if (lcase_.size() < line->LineContent.size()) lcase_.resize(line->LineContent.size());  // it only grows
    s.lcase = {lcase_.data(), ProcessText(line->LineContent, lcase_.data())};
    s.lcase_made = true;
  }
  const std::u16string_view lcase = s.lcase;
  std::u16string_view p;
  s.colon = lcase.find(u':');
  if (s.colon == std::u16string_view::npos || SplitDepth(line->LineID) >= kMaxStatementsPerLine - 1) {
    s.colon = std::u16string_view::npos;
    p = com::Trim(lcase);
  } else {
    SharedText rest_content = line->LineContent.Suffix(s.colon + 1);
    if (rest_content.size() > 1) {  // a bare label's colon leaves nothing to process
      KeepProcessedText(s);  // the rest's processed text is a part of it
      auto rest = LineArena::NewLineBeside(*line);
      rest->LineID = Concat(u"@~", line->LineID);
      rest->LCaseContent = line->LCaseContent.Suffix(s.colon + 1);
      rest->LineContent = std::move(rest_content);
      rest->LineColour = line->LineColour;
      rest->SortBy = line->SortBy;
      lines_.Push(std::move(rest));
    }
    p = com::LTrim(lcase.substr(0, s.colon));
  }
  p_buffer_.reserve(p.size() + 1);  // the space must not make a long text grow twice
  p_buffer_.assign(p);
  p_buffer_.push_back(u' ');
  s.p = p_buffer_;
  s.word = FirstWord(s.p);
  Dispatch(s);
}

// Sort keys and processed texts are read after the build only by the sort
// of the top level: the keys of the lines there, which an end line takes
// from its block start. So a processed text made here is kept for a block
// start at the first level below the root and for a line at the top level
// without a key, and an end line gets its key only at the top level.
// Error lines have processed texts of their own.
void LineTreeBuilder::KeepProcessedText(Statement& s) {
  if (!s.lcase_made || !s.line->LCaseContent.empty()) return;
  s.line->LCaseContent = texts_.Add({s.lcase});
}

void LineTreeBuilder::Dispatch(Statement& s) {
  switch (Classify(s.word)) {
    case Keyword::kFor: {
      std::u16string_view variable = NthWord(s.p, 1) == u"each" ? NthWord(s.p, 2) : NthWord(s.p, 1);
      blocks_.Push(Concat(u"next ", variable));
      Open(s, startColor);
      return;
    }
    case Keyword::kDo:
      if (TopIs(u"do")) {  // ends a block opened by an unmatched Loop
        CloseWithSortKey(s);
        if (options_.ShowSectionEnd) Attach(s, endColor);
      } else {
        blocks_.Push(u"loop");
        Open(s, startColor);
      }
      return;
    case Keyword::kWhile:
      blocks_.Push(u"wend");
      Open(s, startColor);
      return;
    case Keyword::kIf:
      if (IsBlockIf(s.p)) {
        blocks_.Push(u"end if");
        Open(s, startColor);
      } else {
        Attach(s, startColor);
      }
      return;
    case Keyword::kHashIf:
      if (IsBlockIf(s.p)) {
        blocks_.Push(u"#end if");
        if (options_.ShowCompiler) Open(s, compilerColor);
      } else if (options_.ShowCompiler) {
        Attach(s, compilerColor);
      }
      return;
    case Keyword::kWith:
      blocks_.Push(u"end with");
      Open(s, startColor);
      return;
    case Keyword::kSelect:
      blocks_.Push(u"end select");
      Open(s, defaultColor);
      return;
    case Keyword::kCase:
      if (TopIs(u"end select")) {
        OpenBeside(s, startColor);
      } else {
        Report(s, u"NO START SELECT", u"S");
      }
      return;
    case Keyword::kElse:
      if (TopIs(u"end if")) {
        OpenBeside(s, startColor);
      } else {
        Report(s, u"NO START IF", u"I");
      }
      return;
    case Keyword::kHashElse:
      if (!TopIs(u"#end if")) {
        Report(s, u"NO START #IF", u"#I");
      } else if (options_.ShowCompiler) {
        SharedText former_key = Parent()->SortBy;
        OpenBeside(s, compilerColor);
        if (levels_.size() == 2) s.line->SortBy = texts_.Add({former_key, u"YZZZ"});
      }
      return;
    case Keyword::kProcedure:
      CloseOpenBlocks();
      blocks_.Push(Concat(u"end ", s.word));
      Open(s, startColor);
      return;
    case Keyword::kEnd:
      End(s);
      return;
    case Keyword::kLoop:
      if (TopIs(u"loop")) {
        CloseWithSortKey(s);
        if (options_.ShowSectionEnd) Attach(s, endColor);
      } else {
        blocks_.Push(u"do");
        Open(s, startColor);
        Report(s, u"NO START DO", u"L");
      }
      return;
    case Keyword::kNext:
      if (blocks_.TopText().starts_with(u"next ")) {
        Next(s);
      } else {
        Report(s, u"NO START FOR", u"N");
      }
      return;
    case Keyword::kWend:
      if (TopIs(u"wend")) {
        Close();
        if (options_.ShowSectionEnd) Attach(s, endColor);
      } else {
        Report(s, u"NO START WHILE", u"WE");
      }
      return;
    case Keyword::kHashEnd:
      if (!TopIs(u"#end if")) {
        Report(s, u"NO START #IF", u"#I");
        return;
      }
      blocks_.Pop();
      if (options_.ShowCompiler) {  // without it the #If never became a level
        const SharedText start_key = Parent()->SortBy;
        MoveUp();
        if (levels_.size() == 1) s.line->SortBy = texts_.Add({start_key, u"ZZZ"});
        if (options_.ShowSectionEnd) Attach(s, compilerColor);
      }
      return;
    case Keyword::kOther:
      if (!Declaration(s)) Other(s);
      return;
  }
}

void LineTreeBuilder::Other(Statement& s) {
  if (!s.line->LineContent.view().starts_with(u'#')) {
    Attach(s, defaultColor);
    return;
  }
  // A directive such as #Const, shown up to its separator colon.
  if (!options_.ShowCompiler) return;
  std::u16string_view content = s.line->LineContent;
  auto directive = NewLine(*s.line, {content.substr(0, s.colon), u" "}, s.line->LineID);
  AddLine(Parent(), directive, compilerColor, true);
}

void LineTreeBuilder::End(Statement& s) {
  std::u16string_view x = NthWord(s.p, 1);
  for (auto [marker, block, option] : {std::tuple{u"end enum", u"enum", options_.ShowEnums},
                                       std::tuple{u"end type", u"type", options_.ShowTypes}}) {
    if (!TopIs(marker)) continue;
    CloseWithSortKey(s);
    if (x == block) {
      FinishEnumOrType(s, option);
    } else {
      Report(s, Concat(u"NO START ", x), u"I");
    }
    return;
  }
  if (std::u16string_view top = blocks_.TopText(); top.starts_with(u"end ") && top.substr(4) == x) {
    CloseWithSortKey(s);
    if (options_.ShowSectionEnd) Attach(s, endColor);
  } else if (x.empty()) {
    Attach(s, defaultColor);  // a bare End statement
  } else {
    Report(s, Concat(u"NO START ", x), u"I");
  }
}

void LineTreeBuilder::Next(Statement& s) {
  std::u16string_view list = com::Trim(s.p.substr(s.p.find(u' ') + 1));
  std::u16string top_variable;
  if (list.empty()) {
    std::u16string_view top = blocks_.TopText();
    top_variable = top.substr(top.find(u' ') + 1);
    list = top_variable;
  }
  std::u16string underscores;
  for (size_t start = 0; start <= list.size();) {
    size_t comma = list.find(u',', start);
    std::u16string_view variable =
        com::Trim(list.substr(start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start));
    underscores.push_back(u'_');
    if (blocks_.TopText().starts_with(u"next ") && blocks_.TopText().substr(5) == variable) {
      blocks_.Pop();
      MoveUp();
    } else {
      Report(s, u"ERROR NEXT STATEMENT NESTING", underscores);
    }
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
  if (options_.ShowSectionEnd) Attach(s, endColor);
}

void LineTreeBuilder::MoveUp() {
  if (levels_.size() > 1) levels_.pop_back();
}

void LineTreeBuilder::Attach(Statement& s, int32_t colour, bool show) {
  if (levels_.size() == 1 && com::Trim(s.line->SortBy).empty()) KeepProcessedText(s);
  AddLine(Parent(), s.line, colour, show);
}

void LineTreeBuilder::Open(Statement& s, int32_t colour, bool show) {
  if (levels_.size() == 1) KeepProcessedText(s);
  AddBlockStart(s.line, Parent(), colour, show);
  levels_.push_back(s.line);
}

void LineTreeBuilder::OpenBeside(Statement& s, int32_t colour, bool show) {
  if (levels_.size() <= 2) KeepProcessedText(s);  // it stands at the first level
  if (levels_.size() < 2) {  // nothing to stand beside: a level of its own, not shown
    AddBlockStart(s.line, nullptr, colour, show);
    levels_.push_back(s.line);
    return;
  }
  AddBlockStart(s.line, levels_[levels_.size() - 2].get(), colour, show);
  levels_.back() = s.line;
}

void LineTreeBuilder::Close() {
  blocks_.Pop();
  MoveUp();
}

void LineTreeBuilder::CloseWithSortKey(Statement& s) {
  const SharedText start_key = Parent()->SortBy;
  Close();
  if (levels_.size() == 1) s.line->SortBy = texts_.Add({start_key, u"ZZZ"});
}

void LineTreeBuilder::Report(const Statement& s, std::u16string_view text, std::u16string_view prefix) {
  AddLine(Parent(), ErrorLine(*s.line, text, Concat(prefix, s.line->LineID)), errColor, true);
}

std::shared_ptr<clsLine> LineTreeBuilder::NewLine(const clsLine& beside,
                                                  std::initializer_list<std::u16string_view> parts, std::u16string_view id) {
  auto line = LineArena::NewLineBeside(beside);
  line->LineID = id;
  joined_.clear();
  for (std::u16string_view part : parts) joined_.append(part);
  for (const MadeText& made : made_texts_) {
    if (!made.content.empty() && made.content == joined_) {
      line->LineContent = made.content;
      line->LCaseContent = made.lcase;
      return line;
    }
  }
  line->LineContent = texts_.Add({joined_});
  lower_.assign(joined_);
  for (char16_t& c : lower_) c = com::LowerChar(c);
  line->LCaseContent = texts_.Add({lower_});
  made_texts_[next_made_text_++ % made_texts_.size()] = {line->LineContent, line->LCaseContent};
  return line;
}

std::shared_ptr<clsLine> LineTreeBuilder::ErrorLine(const clsLine& beside, std::u16string_view message,
                                                    std::u16string_view id) {
  auto [texts, made] = messages_.try_emplace(std::u16string(message));
  if (made) {
    texts->second.first = texts_.Add({message});
    lower_.assign(message);
    for (char16_t& c : lower_) c = com::LowerChar(c);
    texts->second.second = texts_.Add({lower_});
  }
  auto line = LineArena::NewLineBeside(beside);
  line->LineContent = texts->second.first;
  line->LCaseContent = texts->second.second;
  line->LineID = id;
  return line;
}

void LineTreeBuilder::CloseOpenBlocks() {
  while (blocks_.Count() > 0) {
    if (blocks_.TopText().starts_with(u'#')) return;  // #If blocks may span procedures
    std::shared_ptr<clsLine> left_open = levels_.back();
    MoveUp();
    std::u16string marker = blocks_.Pop().ToText();
    std::u16string id = u"ERROR~";
    id.append(Parent()->LineID).append(u"~").append(left_open->LineID);
    AddLine(Parent(), ErrorLine(*left_open, Concat(u"ERROR - NO ", marker), id), errColor, true);
  }
}

}  // namespace engine
