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

#include <cstring>
#include <typeinfo>
#include <utility>

#include "addin/engine/line_tree_builder.h"
#include "addin/engine/reader.h"
#include "platform/com/text.h"

namespace engine {

using namespace std::string_view_literals;

namespace {

// Whether `word` is `keyword`, compared as a few machine words.
template <size_t N>
bool Is(std::u16string_view word, const char16_t (&keyword)[N]) {
  return word.size() == N - 1 && std::memcmp(word.data(), keyword, (N - 1) * sizeof(char16_t)) == 0;
}

// Whether two texts of `size` characters are the same, compared four
// characters at a time: the texts compared are short, where a call costs
// more than the comparison.
bool SameChars(const char16_t* a, const char16_t* b, size_t size) {
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    uint64_t x, y;
    std::memcpy(&x, a + i, sizeof(x));
    std::memcpy(&y, b + i, sizeof(y));
    if (x != y) return false;
  }
  for (; i < size; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Whether `text` is the parts one after the other; it is as long as they are.
bool IsJoined(std::u16string_view text, std::initializer_list<std::u16string_view> parts) {
  size_t at = 0;
  for (std::u16string_view part : parts) {
    if (!SameChars(text.data() + at, part.data(), part.size())) return false;
    at += part.size();
  }
  return true;
}

// Most words differ in length from every keyword: the length picks the few
// to compare.
Keyword Classify(std::u16string_view w) {
  switch (w.size()) {
    case 2:
      if (Is(w, u"do")) return Keyword::kDo;
      if (Is(w, u"if")) return Keyword::kIf;
      break;
    case 3:
      if (Is(w, u"end")) return Keyword::kEnd;
      if (Is(w, u"dim")) return Keyword::kVariable;
      if (Is(w, u"for")) return Keyword::kFor;
      if (Is(w, u"sub")) return Keyword::kProcedure;
      if (Is(w, u"#if")) return Keyword::kHashIf;
      break;
    case 4:
      if (Is(w, u"next")) return Keyword::kNext;
      if (Is(w, u"else")) return Keyword::kElse;
      if (Is(w, u"case")) return Keyword::kCase;
      if (Is(w, u"with")) return Keyword::kWith;
      if (Is(w, u"loop")) return Keyword::kLoop;
      if (Is(w, u"wend")) return Keyword::kWend;
      if (Is(w, u"#end")) return Keyword::kHashEnd;
      if (Is(w, u"enum") || Is(w, u"type")) return Keyword::kEnumOrType;
      break;
    case 5:
      if (Is(w, u"while")) return Keyword::kWhile;
      if (Is(w, u"const")) return Keyword::kConst;
      if (Is(w, u"event")) return Keyword::kEvent;
      if (Is(w, u"#else")) return Keyword::kHashElse;
      break;
    case 6:
      if (Is(w, u"elseif")) return Keyword::kElse;
      if (Is(w, u"select")) return Keyword::kSelect;
      if (Is(w, u"public") || Is(w, u"friend")) return Keyword::kScope;
      if (Is(w, u"static") || Is(w, u"global")) return Keyword::kVariable;
      if (Is(w, u"option")) return Keyword::kOption;
      break;
    case 7:
      if (Is(w, u"private")) return Keyword::kScope;
      if (Is(w, u"declare")) return Keyword::kOption;
      if (Is(w, u"#elseif")) return Keyword::kHashElse;
      break;
    case 8:
      if (Is(w, u"function") || Is(w, u"property")) return Keyword::kProcedure;
      break;
    case 10:
      if (Is(w, u"implements")) return Keyword::kImplements;
      break;
  }
  return Keyword::kOther;
}

// An If (or #If) is a block If when nothing follows its last "then"; with
// no "then" at all, what follows the keyword counts. Either way it is one
// when the text ends with "then", and otherwise only when nothing follows
// the keyword (which leaves no room for a "then").
bool IsBlockIf(std::u16string_view p) {
  return com::RTrim(p).ends_with(u"then"sv) || com::Trim(p.substr(std::min<size_t>(3, p.size()))).empty();
}

// Each statement split off a line carries one more "@~" before the line's
// index, so the ids of n statements on one line take n * n characters. VB's
// editor holds no more than 1023 characters on a line, so real code never
// comes near this cap; past it, the rest of the line stays one statement.
constexpr size_t kMaxStatementsPerLine = 100;

// How far ahead of the level it closes CloseOpenBlocks asks for a line.
constexpr size_t kLevelsAhead = 8;

size_t SplitDepth(std::u16string_view id) {
  size_t depth = 0;
  while (id.substr(2 * depth, 2) == u"@~"sv) ++depth;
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
    : lines_(lines), blocks_(blocks), options_(options), levels_{root.get()} {}

void LineTreeBuilder::Run() {
  while (lines_.Count() > 0) {
    std::shared_ptr<com::Object> object = lines_.PopObject();
    // clsLine is final: comparing the type is enough, and cheaper than a cast that searches.
    if (!object || typeid(*object) != typeid(clsLine)) continue;
    Statement s;
    s.line = std::static_pointer_cast<clsLine>(std::move(object));
    Process(s);
  }
  CloseOpenBlocks();
}

void LineTreeBuilder::Process(Statement& s) {
  const clsLine* line = s.line.get();
  // P is the processed text trimmed, plus a space. Several statements on
  // one line: the rest after the first colon goes back on the line stack,
  // P ends before that colon, and this line keeps its whole text for
  // display. Only the text up to the colon is looked at, so a line of many
  // statements costs its length, not its length times their number.
  s.lcase = line->LCaseContent;
  RecentText* recent = nullptr;
  if (s.lcase.empty() && !line->LineContent.empty()) {
    recent = MakeProcessedText(s);
    if (recent && recent->read) {
      s.p = recent->p;
      s.word = recent->word;
      s.kind = recent->kind;
      Dispatch(s);
      return;
    }
  } else {
    s.colon = com::FindChar(s.lcase, u':');
  }
  const std::u16string_view lcase = s.lcase;
  std::u16string_view p;
  if (s.colon == std::u16string_view::npos || SplitDepth(line->LineID) >= kMaxStatementsPerLine - 1) {
    s.colon = std::u16string_view::npos;
    // Most processed texts have no spaces to trim.
    p = !lcase.empty() && lcase.front() != u' ' && lcase.back() != u' ' ? lcase : com::Trim(lcase);
  } else {
    SharedText rest_content = line->LineContent.Suffix(s.colon + 1);
    if (rest_content.size() > 1) {  // a bare label's colon leaves nothing to process
      KeepProcessedText(s);  // the rest's processed text is a part of it
      auto rest = LineArena::NewLineBeside(*line);
      rest->LineID.Join({u"@~"sv, line->LineID}, texts_);
      rest->LCaseContent = line->LCaseContent.Suffix(s.colon + 1);
      rest->LineContent = std::move(rest_content);
      rest->LineColour = line->LineColour;
      rest->SortBy = line->SortBy;
      lines_.Push(std::move(rest));
    }
    p = com::LTrim(lcase.substr(0, s.colon));
  }
  // P is a view where a space follows the text already, or can be written
  // after it in the room past the processed text made here.
  const char16_t* const p_end = p.data() + p.size();
  const char16_t* const lcase_end = lcase.data() + lcase.size();
  if (p_end < lcase_end && *p_end == u' ') {
    s.p = {p.data(), p.size() + 1};
  } else if (s.lcase_room && p_end == lcase_end) {
    s.lcase_room[lcase.size()] = u' ';
    s.p = {p.data(), p.size() + 1};
  } else {
    p_buffer_.reserve(p.size() + 1);  // the space must not make a long text grow twice
    p_buffer_.assign(p);
    p_buffer_.push_back(u' ');
    s.p = p_buffer_;
  }
  SplitWords(s);
  s.kind = Classify(s.word);
  // Without a separator colon, P and its word follow from the text alone,
  // and lie in the room the recent text keeps.
  if (recent && recent->colon == std::u16string_view::npos) {
    recent->p = s.p;
    recent->word = s.word;
    recent->kind = s.kind;
    recent->read = true;
  }
  Dispatch(s);
}

LineTreeBuilder::RecentText* LineTreeBuilder::MakeProcessedText(Statement& s) {
  const std::u16string_view content = s.line->LineContent;
  if (content.size() > kMostRecentLength) {
    // It only grows, and keeps room for the space that ends P.
    if (lcase_.size() <= content.size()) lcase_.resize(content.size() + 1);
    s.lcase_room = lcase_.data();
    s.lcase = {lcase_.data(), ProcessText(content, lcase_.data())};
    s.colon = com::FindChar(s.lcase, u':');
    return nullptr;
  }
  // The slot follows from the length and the first and last characters.
  RecentText& recent = recent_[(content.size() * 7 + content.front() * 3 + content.back()) % recent_.size()];
  if (recent.content.size() != content.size() ||
      !SameChars(recent.content.view().data(), content.data(), content.size())) {
    recent.content = s.line->LineContent;
    if (recent.lcase.size() <= content.size()) recent.lcase.resize(content.size() + 1);
    recent.length = ProcessText(content, recent.lcase.data());
    recent.colon = com::FindChar({recent.lcase.data(), recent.length}, u':');
    recent.read = false;
  }
  s.lcase_room = recent.lcase.data();
  s.lcase = {recent.lcase.data(), recent.length};
  s.colon = recent.colon;
  return &recent;
}

// P starts with its first word, unless it is only the space that ends it.
void LineTreeBuilder::SplitWords(Statement& s) {
  const std::u16string_view p = s.p;
  if (p.size() == 1) return;
  size_t first_end = 0;
  while (p[first_end] != u' ') ++first_end;
  // As FirstWord: a Type member such as "name as string" has no keyword.
  // P ends with a space, so a second word of two letters has one after it.
  const size_t second = first_end + 1;
  if (second + 2 < p.size() && p[second + 2] == u' ' && com::LowerChar(p[second]) == u'a' &&
      com::LowerChar(p[second + 1]) == u's') {
    return;
  }
  s.word = p.substr(0, first_end);
}

std::u16string_view LineTreeBuilder::Statement::Second() const {
  const size_t start = word.size() + 1;
  size_t end = start;
  while (end < p.size() && p[end] != u' ') ++end;
  return p.substr(start, end - start);
}

// Sort keys and processed texts are read after the build only by the sort
// of the top level: the keys of the lines there, which an end line takes
// from its block start. So a processed text made here is kept for a block
// start at the first level below the root and for a line at the top level
// without a key, and an end line gets its key only at the top level.
// Error lines have processed texts of their own.
void LineTreeBuilder::KeepProcessedText(Statement& s) {
  if (!s.lcase_room || !s.line->LCaseContent.empty()) return;
  s.line->LCaseContent = texts_.Add({s.lcase});
}

void LineTreeBuilder::Dispatch(Statement& s) {
  const Keyword kind = s.kind;
  switch (kind) {
    case Keyword::kFor: {
      const std::u16string_view second = s.Second();
      std::u16string_view variable = second == u"each"sv ? NthWord(s.p, 2) : second;
      blocks_.Push(Concat(u"next "sv, variable));
      Open(s, startColor);
      return;
    }
    case Keyword::kDo:
      if (TopIs(u"do"sv)) {  // ends a block opened by an unmatched Loop
        CloseWithSortKey(s);
        if (options_.ShowSectionEnd) Attach(s, endColor);
      } else {
        blocks_.Push(std::u16string(u"loop"sv));
        Open(s, startColor);
      }
      return;
    case Keyword::kWhile:
      blocks_.Push(std::u16string(u"wend"sv));
      Open(s, startColor);
      return;
    case Keyword::kIf:
      if (IsBlockIf(s.p)) {
        blocks_.Push(std::u16string(u"end if"sv));
        Open(s, startColor);
      } else {
        Attach(s, startColor);
      }
      return;
    case Keyword::kHashIf:
      if (IsBlockIf(s.p)) {
        blocks_.Push(std::u16string(u"#end if"sv));
        if (options_.ShowCompiler) Open(s, compilerColor);
      } else if (options_.ShowCompiler) {
        Attach(s, compilerColor);
      }
      return;
    case Keyword::kWith:
      blocks_.Push(std::u16string(u"end with"sv));
      Open(s, startColor);
      return;
    case Keyword::kSelect:
      blocks_.Push(std::u16string(u"end select"sv));
      Open(s, defaultColor);
      return;
    case Keyword::kCase:
      if (TopIs(u"end select"sv)) {
        OpenBeside(s, startColor);
      } else {
        Report(s, {u"NO START SELECT"sv}, u"S"sv);
      }
      return;
    case Keyword::kElse:
      if (TopIs(u"end if"sv)) {
        OpenBeside(s, startColor);
      } else {
        Report(s, {u"NO START IF"sv}, u"I"sv);
      }
      return;
    case Keyword::kHashElse:
      if (!TopIs(u"#end if"sv)) {
        Report(s, {u"NO START #IF"sv}, u"#I"sv);
      } else if (options_.ShowCompiler) {
        SharedText former_key = Parent()->SortBy;
        OpenBeside(s, compilerColor);
        if (levels_.size() == 2) s.line->SortBy = texts_.Add({former_key, u"YZZZ"sv});
      }
      return;
    case Keyword::kProcedure:
      CloseOpenBlocks();
      blocks_.Push(Concat(u"end "sv, s.word));
      Open(s, startColor);
      return;
    case Keyword::kEnd:
      End(s);
      return;
    case Keyword::kLoop:
      if (TopIs(u"loop"sv)) {
        CloseWithSortKey(s);
        if (options_.ShowSectionEnd) Attach(s, endColor);
      } else {
        blocks_.Push(std::u16string(u"do"sv));
        Open(s, startColor);
        Report(s, {u"NO START DO"sv}, u"L"sv);
      }
      return;
    case Keyword::kNext:
      if (blocks_.TopText().starts_with(u"next "sv)) {
        Next(s);
      } else {
        Report(s, {u"NO START FOR"sv}, u"N"sv);
      }
      return;
    case Keyword::kWend:
      if (TopIs(u"wend"sv)) {
        Close();
        if (options_.ShowSectionEnd) Attach(s, endColor);
      } else {
        Report(s, {u"NO START WHILE"sv}, u"WE"sv);
      }
      return;
    case Keyword::kHashEnd:
      if (!TopIs(u"#end if"sv)) {
        Report(s, {u"NO START #IF"sv}, u"#I"sv);
        return;
      }
      blocks_.Drop();
      if (options_.ShowCompiler) {  // without it the #If never became a level
        const SharedText start_key = Parent()->SortBy;
        MoveUp();
        if (levels_.size() == 1) s.line->SortBy = texts_.Add({start_key, u"ZZZ"sv});
        if (options_.ShowSectionEnd) Attach(s, compilerColor);
      }
      return;
    case Keyword::kOption:
    case Keyword::kImplements:
    case Keyword::kEvent:
    case Keyword::kConst:
    case Keyword::kVariable:
    case Keyword::kEnumOrType:
    case Keyword::kScope:
      Declaration(s, kind);
      return;
    case Keyword::kOther:
      Other(s);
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
  auto directive = NewLine(*s.line, {content.substr(0, s.colon), u" "sv}, {s.line->LineID});
  AddLine(Parent(), directive, compilerColor, true);
}

void LineTreeBuilder::End(Statement& s) {
  const std::u16string_view x = s.Second();
  // The top is read before a close drops it.
  const std::u16string_view top = blocks_.TopText();
  const bool ends_top = top.starts_with(u"end "sv) && top.substr(4) == x;
  if (top == u"end enum"sv || top == u"end type"sv) {
    const bool shown_by_option = top == u"end enum"sv ? options_.ShowEnums : options_.ShowTypes;
    CloseWithSortKey(s);
    if (ends_top) {
      FinishEnumOrType(s, shown_by_option);
    } else {
      Report(s, {u"NO START "sv, x}, u"I"sv);
    }
  } else if (ends_top) {
    CloseWithSortKey(s);
    if (options_.ShowSectionEnd) Attach(s, endColor);
  } else if (x.empty()) {
    Attach(s, defaultColor);  // a bare End statement
  } else {
    Report(s, {u"NO START "sv, x}, u"I"sv);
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
    if (blocks_.TopText().starts_with(u"next "sv) && blocks_.TopText().substr(5) == variable) {
      blocks_.Drop();
      MoveUp();
    } else {
      Report(s, {u"ERROR NEXT STATEMENT NESTING"sv}, underscores);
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
  StandAtLevel(s, show && Parent(), levels_.size());
}

void LineTreeBuilder::OpenBeside(Statement& s, int32_t colour, bool show) {
  if (levels_.size() <= 2) KeepProcessedText(s);  // it stands at the first level
  if (levels_.size() < 2) {  // nothing to stand beside: a level of its own, not shown
    AddBlockStart(s.line, nullptr, colour, show);
    StandAtLevel(s, false, levels_.size());
    return;
  }
  clsLine* beside = levels_[levels_.size() - 2];
  AddBlockStart(s.line, beside, colour, show);
  StandAtLevel(s, show && beside, levels_.size() - 1);
}

void LineTreeBuilder::StandAtLevel(const Statement& s, bool attached, size_t level) {
  if (!attached) unattached_.push_back(s.line);
  levels_.resize(level);
  levels_.push_back(s.line.get());
}

void LineTreeBuilder::Close() {
  blocks_.Drop();
  MoveUp();
}

void LineTreeBuilder::CloseWithSortKey(Statement& s) {
  if (levels_.size() > 2) {  // the end line stays below the top level, where no key is read
    Close();
    return;
  }
  const clsLine* start = Parent();
  Close();
  if (levels_.size() == 1) s.line->SortBy = texts_.Add({start->SortBy, u"ZZZ"sv});
}

void LineTreeBuilder::Report(const Statement& s, std::initializer_list<std::u16string_view> text,
                             std::u16string_view prefix) {
  AddLine(Parent(), NewLine(*s.line, text, {prefix, s.line->LineID}), errColor, true);
}

std::shared_ptr<clsLine> LineTreeBuilder::NewLine(const clsLine& beside,
                                                  std::initializer_list<std::u16string_view> parts,
                                                  std::initializer_list<std::u16string_view> id) {
  auto line = LineArena::NewLineBeside(beside);
  line->LineID.Join(id, texts_);
  size_t length = 0;
  char16_t last = 0;
  for (std::u16string_view part : parts) {
    length += part.size();
    if (!part.empty()) last = part.back();
  }
  // The slot follows from the length and the last character.
  MadeText& made = made_texts_[(length * 7 + last) % made_texts_.size()];
  if (made.content.size() == length && length > 0 && IsJoined(made.content, parts)) {
    line->LineContent = made.content;
    line->LCaseContent = made.lcase;
    return line;
  }
  line->LineContent = texts_.Add(parts);
  const std::u16string_view content = line->LineContent;
  char16_t* lower = texts_.Reserve(length);  // the content stays where it is, in its chunk
  for (size_t i = 0; i < length; ++i) lower[i] = com::LowerChar(content[i]);
  line->LCaseContent = texts_.Commit(length);
  made = {line->LineContent, line->LCaseContent};
  return line;
}

void LineTreeBuilder::CloseOpenBlocks() {
  while (blocks_.Count() > 0) {
    if (blocks_.TopText().starts_with(u'#')) return;  // #If blocks may span procedures
    const clsLine* left_open = levels_.back();
    // Each level's line is read here for the first time in a while, and
    // lines opened one in another lie apart: ask for a few ahead.
    if (levels_.size() > kLevelsAhead) {
      const auto* ahead = reinterpret_cast<const char*>(levels_[levels_.size() - kLevelsAhead]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + sizeof(clsLine) - 1);
    }
    MoveUp();
    std::u16string_view marker = blocks_.TopText();
    std::u16string other;  // an item that is not a string, as text
    if (marker.empty()) marker = other = blocks_.Top().ToText();
    AddLine(Parent(),
            NewLine(*left_open, {u"ERROR - NO "sv, marker}, {u"ERROR~"sv, Parent()->LineID, u"~"sv, left_open->LineID}),
            errColor, true);
    blocks_.Drop();
  }
}

}  // namespace engine
