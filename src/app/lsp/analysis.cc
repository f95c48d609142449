/*
 * Turns a component's text into a flat array of tree lines and answers the editor's questions from
 * that array. Analyze reads the source, has the engine build its tree and runs Builder, whose
 * Collect pass lists and classifies lines with parents before children, and whose Measure pass
 * then walks backwards to find where blocks end. The listing functions only read the finished
 * Analysis. TopLevel, SymbolWriter and AddinTree apply ShowSectionEnd and SortByName as they read,
 * so changing those needs no new analysis, while ShowConstants goes into building the tree and
 * does. Lines count from 0 and characters in UTF-16 units.
 */
#include "app/lsp/analysis.h"

#include <algorithm>
#include <unordered_map>

#include "addin/engine/line_tree.h"
#include "addin/keys/node_key.h"
#include "addin/engine/reader.h"
#include "addin/engine/sort_lines.h"
#include "platform/com/text.h"
#include "platform/ide/component_file.h"

namespace lsp {
namespace {

using engine::clsLine;
using json = nlohmann::json;

// Symbols nest no deeper than this; deeper lines are listed flat under
// their ancestor at this depth, so no editor has to take a tree 100,000
// levels deep.
constexpr int kMaxSymbolDepth = 64;

// What a statement's first word says about it. It is coarser than SymbolKind because Measure also
// uses it to decide which lines open a block and which sibling closes one.
enum class Word {
  kOther, kProcedure, kProperty, kDeclare, kEvent, kImplements, kOption, kConst, kVariable, kEnum,
  kType, kConditional, kLoop, kBranch, kDirective, kHashEnd,
};

// Both arguments must already be in lower case, since the table is matched exactly. Words that
// start with "#" but are not in the table, such as "#const", count as directives.
Word Classify(std::u16string_view first_word, std::u16string_view processed) {
  static const std::unordered_map<std::u16string_view, Word> kWords = {
      {u"sub", Word::kProcedure},      {u"function", Word::kProcedure}, {u"property", Word::kProperty},
      {u"declare", Word::kDeclare},    {u"event", Word::kEvent},        {u"implements", Word::kImplements},
      {u"option", Word::kOption},      {u"const", Word::kConst},        {u"dim", Word::kVariable},
      {u"global", Word::kVariable},    {u"withevents", Word::kVariable}, {u"enum", Word::kEnum},
      {u"type", Word::kType},          {u"if", Word::kConditional},     {u"select", Word::kConditional},
      {u"with", Word::kConditional},   {u"for", Word::kLoop},           {u"do", Word::kLoop},
      {u"loop", Word::kLoop},          {u"while", Word::kLoop},         {u"else", Word::kBranch},
      {u"elseif", Word::kBranch},      {u"case", Word::kBranch},        {u"#else", Word::kBranch},
      {u"#elseif", Word::kBranch},     {u"#if", Word::kDirective},      {u"#end", Word::kHashEnd},
  };
  // "static" alone decides nothing, so the word after it is read: "static sub tick" is a
  // procedure, "static count as long" a variable. The 6 is the length of "static".
  if (first_word == u"static") {  // Static Sub, Static Function, or a variable
    std::u16string_view second = engine::FirstWord(processed.substr(processed.find(u"static") + 6));
    if (second == u"sub" || second == u"function") return Word::kProcedure;
    if (second == u"property") return Word::kProperty;
    return Word::kVariable;
  }
  auto it = kWords.find(first_word);
  if (it != kWords.end()) return it->second;
  if (!first_word.empty() && first_word[0] == u'#') return Word::kDirective;
  return Word::kOther;
}

// Blanks after the underscore are dropped first, so a line that ends in "_" and two spaces still
// continues.
bool EndsWithContinuation(std::u16string_view line) {
  while (!line.empty() && (line.back() == u' ' || line.back() == u'\t')) line.remove_suffix(1);
  return !line.empty() && line.back() == u'_';
}

// Fills `analysis` while Run is active. It keeps references to the document and the source, so
// both must outlive it; the analysis keeps no reference to either.
class Builder {
 public:
  // Here -1 in continued_to_ marks a document line whose statement end has not been looked up yet.
  Builder(const Document& document, const ide::ComponentSource& source, Analysis& analysis)
      : document_(document), source_(source), a_(analysis), continued_to_(document.LineCount(), -1) {
    // Without a lone CR the two line counts agree, the map stays empty and DocumentLine uses file
    // lines unchanged.
    if (!document.HasLoneCr()) return;
    // File lines end at LF only; the document's also at a lone CR.
    const std::u16string& text = document.Text();
    int32_t line = 0;
    doc_line_of_file_line_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'\n') {
        doc_line_of_file_line_.push_back(++line);
      } else if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) {
        ++line;
      }
    }
  }

  void Run() {
    // Measure needs the child ranges, words and end-line flags of the whole array, so it can only
    // run once Collect is done.
    Collect();
    Measure();
  }

 private:
  int32_t DocumentLine(const clsLine& line) const {
    std::optional<int32_t> index = keys::TrailingLineIndex(line.LineID);
    int32_t last = static_cast<int32_t>(document_.LineCount()) - 1;
    if (!index || *index >= static_cast<int32_t>(source_.file_lines.size())) return 0;
    int32_t file_line = source_.file_lines[*index] - 1;
    if (!doc_line_of_file_line_.empty()) {
      int32_t known = static_cast<int32_t>(doc_line_of_file_line_.size()) - 1;
      file_line = doc_line_of_file_line_[std::clamp(file_line, 0, known)];
    }
    return std::clamp(file_line, 0, last);
  }

  // The last line of a statement continued with " _".
  int32_t LastLine(int32_t first) {
    int32_t& memo = continued_to_[first];
    if (memo >= 0) return memo;
    int32_t line = first;
    int32_t count = static_cast<int32_t>(document_.LineCount());
    while (line + 1 < count && EndsWithContinuation(document_.Line(line))) ++line;
    for (int32_t l = first; l <= line; ++l) continued_to_[l] = line;
    return line;
  }

  // Sets the line's own place, kind and flags; the child indexes, range_end and fold_end come
  // later from Collect and Measure. `parent` must already be described, because its kind decides
  // whether this line is an enum member or a field.
  void Describe(TreeLine& t, const TreeLine* parent) {
    const clsLine& line = *t.line;
    t.first = DocumentLine(line);
    t.last = LastLine(t.first);
    if (engine::ErrorKindOf(line) != engine::ErrorKind::kNone) {
      a_.diagnostics.push_back({t.first, engine::ErrorKindOf(line), line.LineContent.str(),
                                keys::CodeLineKey(a_.component_key, line.LineID)});
      // An error line becomes a diagnostic only. Its kind stays kNone, which keeps it out of the
      // symbols, and no word is pushed for it, so Collect has to add one.
      return;
    }
    std::u16string_view processed = line.LCaseContent;
    // Only the first statement of a line joined with ":" is classified; without a colon, find
    // gives npos and substr keeps the whole text.
    processed = processed.substr(0, processed.find(u':'));
    std::u16string_view first_word = engine::FirstWord(processed);
    Word word = Classify(first_word, processed);
    t.end_line = line.LineColour == engine::endColor ||
                 (line.LineColour == engine::compilerColor && word == Word::kHashEnd);
    word_.push_back(word);
    if (t.end_line) {
      t.kind = SymbolKind::kNull;
      return;
    }
    // Only consulted below for words that are not keywords. Testing for kEnumMember and kField as
    // well as the block itself carries the membership down to lines nested under a member.
    SymbolKind member = SymbolKind::kNone;
    if (parent && (parent->kind == SymbolKind::kEnum || parent->kind == SymbolKind::kEnumMember)) {
      member = SymbolKind::kEnumMember;
    } else if (parent && (parent->kind == SymbolKind::kStruct || parent->kind == SymbolKind::kField)) {
      member = SymbolKind::kField;
    }
    switch (word) {
      case Word::kProcedure: t.kind = SymbolKind::kFunction; t.procedure = true; break;
      case Word::kProperty: t.kind = SymbolKind::kProperty; t.procedure = true; break;
      case Word::kDeclare: t.kind = SymbolKind::kFunction; break;
      case Word::kEvent: t.kind = SymbolKind::kEvent; break;
      case Word::kImplements: t.kind = SymbolKind::kInterface; break;
      case Word::kOption: t.kind = SymbolKind::kKey; break;
      case Word::kConst: t.kind = SymbolKind::kConstant; break;
      case Word::kVariable: t.kind = SymbolKind::kVariable; break;
      case Word::kEnum: t.kind = SymbolKind::kEnum; break;
      case Word::kType: t.kind = SymbolKind::kStruct; break;
      case Word::kConditional: case Word::kBranch: t.kind = SymbolKind::kObject; break;
      case Word::kLoop: t.kind = SymbolKind::kArray; break;
      case Word::kDirective: case Word::kHashEnd: t.kind = SymbolKind::kNamespace; break;
      // A plain statement without children matches none of these cases and keeps kNone, so it is
      // in the tree but not among the symbols.
      case Word::kOther:
        if (member != SymbolKind::kNone) {
          t.kind = member;
        } else if (line.LineContent.view().starts_with(u'#')) {
          t.kind = SymbolKind::kNamespace;  // #Const and other directives
        } else if (line.ChildCount() > 0) {
          t.kind = SymbolKind::kObject;
        }
        break;
    }
  }

  // Every line of the tree, level by level, so that siblings lie together
  // and children always come after their parent.
  void Collect() {
    auto add_children = [&](std::span<clsLine* const> children, int32_t parent) {
      for (const auto& child : children) {
        if (!child) continue;
        TreeLine t;
        t.line = child;
        t.parent = parent;
        a_.lines.push_back(t);
      }
    };
    add_children(a_.tree.root->ChildList(), -1);
    a_.top_end = static_cast<int32_t>(a_.lines.size());
    // The array grows while it is walked, so its size is read again on each pass; the loop ends
    // when the last level adds no children.
    for (size_t k = 0; k < a_.lines.size(); ++k) {
      int32_t parent = a_.lines[k].parent;
      // Worked on as a copy and stored back before the children are added, because add_children
      // can reallocate the array and would leave a reference dangling. For the same reason
      // child_end is set through the index. The parent pointer given to Describe is fine, as
      // Describe adds nothing to a_.lines.
      TreeLine t = a_.lines[k];
      Describe(t, parent >= 0 ? &a_.lines[parent] : nullptr);
      // Keeps word_ the same length as the lines described so far, so that word_[i] belongs to
      // a_.lines[i].
      if (word_.size() < k + 1) word_.push_back(Word::kOther);  // error lines
      t.child_begin = static_cast<int32_t>(a_.lines.size());
      a_.lines[k] = t;
      add_children(t.line->ChildList(), static_cast<int32_t>(k));
      a_.lines[k].child_end = static_cast<int32_t>(a_.lines.size());
    }
  }

  bool IsError(size_t i) const { return engine::ErrorKindOf(*a_.lines[i].line) != engine::ErrorKind::kNone; }
  // Block keywords count even without children, so an empty Sub still looks for its end statement.
  bool Opens(size_t i) const {
    Word w = word_[i];
    return !IsError(i) && (a_.lines[i].child_end > a_.lines[i].child_begin || w == Word::kProcedure ||
                           w == Word::kProperty || w == Word::kEnum || w == Word::kType ||
                           w == Word::kConditional || w == Word::kLoop || w == Word::kBranch ||
                           w == Word::kDirective);
  }

  // Ranges from the bottom up: a block runs to its end statement (a branch
  // of If or Select to the line before the next branch), and never ends
  // before its last descendant.
  void Measure() {
    // Children and later siblings have higher indexes, so going backwards their range_end is final
    // by the time a line reads it.
    for (size_t i = a_.lines.size(); i-- > 0;) {
      TreeLine& t = a_.lines[i];
      int32_t end = t.last;
      for (int32_t c = t.child_begin; c < t.child_end; ++c) end = std::max(end, a_.lines[c].range_end);
      // The end of this line's sibling group; the search for a closing statement must not run into
      // the children of another parent.
      int32_t group_end = t.parent < 0 ? a_.top_end : a_.lines[t.parent].child_end;
      int32_t fold_end = end;
      if (Opens(i)) {
        size_t j = i + 1;
        // For a conditional in the default colour, branches that follow as siblings belong to its
        // block and are passed over to reach the end statement. Any other opener stops at the
        // first branch.
        bool select = t.line->LineColour == engine::defaultColor && word_[i] == Word::kConditional;
        while (select && j < static_cast<size_t>(group_end) && word_[j] == Word::kBranch && !IsError(j)) ++j;
        if (j < static_cast<size_t>(group_end) && !IsError(j)) {
          const TreeLine& closer = a_.lines[j];
          if (closer.end_line) {
            end = std::max(end, select ? closer.range_end : closer.last);
            fold_end = closer.first - 1;
          } else if (word_[j] == Word::kBranch && !select) {
            end = std::max(end, closer.first - 1);
            fold_end = closer.first - 1;
          }
        }
        // A fold must hide at least one line below the first, so a block closed on its own line or
        // the next gets none.
        if (fold_end > t.first) t.fold_end = fold_end;
      }
      t.range_end = std::max(end, t.last);
    }
  }

  const Document& document_;
  const ide::ComponentSource& source_;
  Analysis& a_;
  std::vector<int32_t> continued_to_;
  std::vector<int32_t> doc_line_of_file_line_;  // only when the two counts differ
  std::vector<Word> word_;  // by line index
};

json PositionJson(int64_t line, int64_t character) { return {{"line", line}, {"character", character}}; }

std::string Utf8(std::u16string_view text) { return com::ToUtf8(text); }

}  // namespace

std::unique_ptr<Analysis> Analyze(const Document& document, const app::CollectedFile& origin,
                                  const engine::DisplayOptions& options) {
  auto analysis = std::make_unique<Analysis>();
  ide::ComponentSourceResult read = ide::ReadComponentSource(com::ToUtf8(document.Text()));
  // Callers recognise this outcome by a non-empty source_error; the line array and the diagnostics
  // stay empty.
  if (!read.ok) {
    analysis->source_error = read.error;
    return analysis;
  }
  app::InputFile file;
  file.path = origin.path;
  file.ok = true;
  file.source = std::move(read.source);
  analysis->component_key = app::ComponentKey(origin, file);
  // Built with the end lines and unsorted; see the header.
  engine::DisplayOptions full = options;
  // Measure finds a block's end in the sibling right after it, or after its branches, so end lines
  // must be present and siblings in source order whatever the user's options say.
  full.ShowSectionEnd = true;
  full.SortByName = false;
  auto line_stack = engine::BuildLineStack(file.source.code_text, options.ShowConstants);
  analysis->tree = engine::BuildCodeTree(*line_stack, full);
  Builder(document, file.source, *analysis).Run();
  // Collect found the errors level by level, not from top to bottom. The stable sort keeps errors
  // on the same line in the order they were found.
  std::stable_sort(analysis->diagnostics.begin(), analysis->diagnostics.end(),
                   [](const DiagnosticLine& a, const DiagnosticLine& b) { return a.line < b.line; });
  return analysis;
}

json LinesRange(const Document& document, int32_t first, int32_t last) {
  return {{"start", PositionJson(first, 0)},
          {"end", PositionJson(last, static_cast<int64_t>(document.Line(last).size()))}};
}

json DiagnosticsJson(const Analysis& analysis, const Document& document) {
  json list = json::array();
  // A component that cannot be read has no lines to point at, so the reason is reported as a
  // single error on the document's first line.
  if (!analysis.source_error.empty()) {
    list.push_back({{"range", LinesRange(document, 0, 0)},
                    {"severity", 1},
                    {"source", "fernwick"},
                    {"code", "unreadable-source"},
                    {"message", "cannot read the component: " + analysis.source_error}});
    return list;
  }
  for (const DiagnosticLine& d : analysis.diagnostics) {
    std::u16string_view text = document.Line(d.line);
    // The mark starts at the first non-blank character: for "    foo(" it spans 4 to 8. A line of
    // blanks only is marked from 0.
    size_t indent = text.find_first_not_of(u" \t");
    if (indent == std::u16string_view::npos) indent = 0;
    list.push_back({{"range", {{"start", PositionJson(d.line, static_cast<int64_t>(indent))},
                               {"end", PositionJson(d.line, static_cast<int64_t>(text.size()))}}},
                    {"severity", 1},
                    {"source", "fernwick"},
                    {"code", std::string(engine::ErrorRuleId(d.kind))},
                    {"message", Utf8(d.message)},
                    {"data", {{"key", Utf8(d.key)}}}});
  }
  return list;
}

namespace {

class SymbolWriter {
 public:
  SymbolWriter(const Analysis& a, const Document& d, const engine::DisplayOptions& o) : a_(a), d_(d), o_(o) {}

  // The analysis always holds end lines, so they are filtered out here when the user does not want
  // them.
  bool Shown(int32_t i) const {
    const TreeLine& t = a_.lines[i];
    return t.kind != SymbolKind::kNone && (!t.end_line || o_.ShowSectionEnd);
  }

  json Symbol(int32_t i) const {
    const TreeLine& t = a_.lines[i];
    std::u16string_view first_line = d_.Line(t.first);
    size_t indent = first_line.find_first_not_of(u" \t");
    if (indent == std::u16string_view::npos) indent = 0;
    std::u16string_view content = t.line->LineContent;
    // The protocol does not allow an empty symbol name, so a line without content gets a
    // placeholder.
    std::string name = com::ToUtf8(content.empty() ? std::u16string_view(u"(empty)") : content);
    return {{"name", std::move(name)},
            {"kind", static_cast<int>(t.kind)},
            {"range", LinesRange(d_, t.first, t.range_end)},
            {"selectionRange", {{"start", PositionJson(t.first, static_cast<int64_t>(indent))},
                                {"end", PositionJson(t.first, static_cast<int64_t>(first_line.size()))}}}};
  }

  // The symbol of line i with its children, nested up to the depth limit.
  json Nested(int32_t i, int depth) const {
    json symbol = Symbol(i);
    json children = json::array();
    const TreeLine& t = a_.lines[i];
    for (int32_t c = t.child_begin; c < t.child_end; ++c) {
      // Skipping a child skips everything below it too, as its descendants are reached only
      // through it.
      if (!Shown(c)) continue;
      // The top level has depth 0, so symbols nest at depths 0 to 63 and the recursion goes no
      // deeper. Children of a depth 63 line go through Flat into that line's own list.
      if (depth + 1 < kMaxSymbolDepth) {
        children.push_back(Nested(c, depth + 1));
      } else {
        Flat(c, children);
      }
    }
    if (!children.empty()) symbol["children"] = std::move(children);
    return symbol;
  }

  // Line i and all its shown descendants, each without children.
  void Flat(int32_t i, json& out) const {
    // An explicit stack replaces recursion, since what lies below the depth limit may be very
    // deep. Children are pushed last to first, so they come off in source order, each followed by
    // its own descendants. Line i itself is not tested with Shown; the caller has done that.
    std::vector<int32_t> pending{i};
    while (!pending.empty()) {
      int32_t k = pending.back();
      pending.pop_back();
      out.push_back(Symbol(k));
      const TreeLine& t = a_.lines[k];
      for (int32_t c = t.child_end; c-- > t.child_begin;) {
        if (Shown(c)) pending.push_back(c);
      }
    }
  }

 private:
  const Analysis& a_;
  const Document& d_;
  const engine::DisplayOptions& o_;
};

}  // namespace

namespace {

// The add-in's top level: end lines only with ShowSectionEnd, sorted when
// SortByName is on.
std::vector<int32_t> TopLevel(const Analysis& analysis, const engine::DisplayOptions& options) {
  std::vector<int32_t> top;
  for (int32_t i = 0; i < analysis.top_end; ++i) {
    if (options.ShowSectionEnd || !analysis.lines[i].end_line) top.push_back(i);
  }
  if (!options.SortByName || top.empty()) return top;
  std::vector<std::u16string> keys;
  keys.reserve(top.size());
  for (int32_t i : top) keys.push_back(engine::SortKey(*analysis.lines[i].line));
  std::vector<int32_t> sorted;
  sorted.reserve(top.size());
  // The sort returns positions in `keys`, which match positions in `top`, so each is mapped back
  // to a line index. Deeper levels keep source order.
  for (int32_t k : engine::ExchangeSortOrder(keys)) sorted.push_back(top[k]);
  return sorted;
}

}  // namespace

std::vector<ShownLine> AddinTree(const Analysis& analysis, const engine::DisplayOptions& options) {
  std::vector<ShownLine> shown;
  std::vector<int32_t> top = TopLevel(analysis, options);
  std::vector<ShownLine> pending;
  // Pushed in reverse so that the first top-level line is popped first; the children below follow
  // the same pattern. Unlike the symbols, lines of kind kNone are kept.
  for (size_t k = top.size(); k-- > 0;) pending.push_back({top[k], 1});
  while (!pending.empty()) {
    ShownLine line = pending.back();
    pending.pop_back();
    shown.push_back(line);
    const TreeLine& t = analysis.lines[line.index];
    for (int32_t c = t.child_end; c-- > t.child_begin;) {
      if (options.ShowSectionEnd || !analysis.lines[c].end_line) pending.push_back({c, line.depth + 1});
    }
  }
  return shown;
}

json DocumentSymbolsJson(const Analysis& analysis, const Document& document, const engine::DisplayOptions& options) {
  json list = json::array();
  if (!analysis.source_error.empty()) return list;
  SymbolWriter writer(analysis, document, options);
  for (int32_t i : TopLevel(analysis, options)) {
    if (writer.Shown(i)) list.push_back(writer.Nested(i, 0));
  }
  return list;
}

json FoldingRangesJson(const Analysis& analysis) {
  json list = json::array();
  for (const TreeLine& t : analysis.lines) {
    // Lines without a fold hold -1 and fail this test. The display options play no part, and the
    // ranges come out level by level rather than by position.
    if (t.fold_end > t.first) list.push_back({{"startLine", t.first}, {"endLine", t.fold_end}});
  }
  return list;
}

// Skips modifiers, then takes the first other word as the keyword and returns the word after it in
// its original case. "Private Sub Form_Load()" skips "Private", reads "Sub" and gives "Form_Load".
// Text that runs out early gives an empty string.
std::u16string ProcedureName(std::u16string_view statement) {
  std::u16string_view rest = com::Trim(statement);
  auto next_word = [&]() {
    size_t end = rest.find_first_of(u" (");
    std::u16string_view word = rest.substr(0, end);
    rest = end == std::u16string_view::npos ? std::u16string_view() : com::LTrim(rest.substr(end));
    return word;
  };
  for (;;) {
    std::u16string_view word = next_word();
    if (word.empty()) return {};
    std::u16string lower = com::LCase(word);
    if (lower == u"public" || lower == u"private" || lower == u"friend" || lower == u"static") continue;
    if (lower == u"property") {
      std::u16string_view accessor = next_word();
      std::u16string lower_accessor = com::LCase(accessor);
      // After Property, "Get", "Let" or "Set" is stepped over, so "Property Get Total()" gives
      // "Total"; any other word there is itself taken as the name.
      if (lower_accessor != u"get" && lower_accessor != u"let" && lower_accessor != u"set") return std::u16string(accessor);
    }
    return std::u16string(next_word());
  }
}

}  // namespace lsp
