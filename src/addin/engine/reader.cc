#include "addin/engine/reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "addin/engine/cls_line.h"
#include "platform/com/text.h"

namespace engine {
namespace {

// The id of a line: the decimal digits of its index, as CStr gives them,
// counted up as the reader goes.
class IndexText {
 public:
  explicit IndexText(size_t index) {
    do {
      *--first_ = static_cast<char16_t>(u'0' + index % 10);
      index /= 10;
    } while (index > 0);
  }
  void Next() {
    char16_t* digit = std::end(digits_) - 1;
    while (*digit == u'9') {
      *digit = u'0';
      if (digit == first_) *--first_ = u'0';
      --digit;
    }
    ++*digit;
  }
  std::u16string_view view() const { return {first_, static_cast<size_t>(std::end(digits_) - first_)}; }

 private:
  char16_t digits_[21];
  char16_t* first_ = std::end(digits_);
};

bool StartsWithRemWord(std::u16string_view text) {
  return text.size() >= 4 && com::LowerChar(text[0]) == u'r' && com::LowerChar(text[1]) == u'e' &&
         com::LowerChar(text[2]) == u'm' && text[3] == u' ';
}

// A statement whose text declares a constant, judged on its processed text.
bool DeclaresConstant(std::u16string_view processed) {
  return processed.starts_with(u"const ") || processed.find(u" const ") != std::u16string_view::npos;
}

// A line continues on the next one when it ends with an underscore standing
// alone: the whole line, or after a space (tabs are spaces by now). An
// identifier that ends with "_" (`x = total_`) continues nothing.
bool ContinuesOnNextLine(std::u16string_view line) {
  return line.ends_with(u'_') && (line.size() == 1 || line[line.size() - 2] == u' ');
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
typedef uint16_t Block __attribute__((vector_size(16)));

// Copies the characters from text[i] on that cleaning leaves as they are,
// eight at a time, and stops where one may change or end a line: a tab, a
// space before a blank or a CR, an LF. The copy moves each block towards
// the front, after it was read, and only whole blocks are written, so
// nothing still to be read is overwritten. Inlined: it runs once for each
// stop.
__attribute__((always_inline)) inline void CopyPlainBlocks(const char16_t* text, size_t size, size_t& i, char16_t* out,
                                                           size_t& n) {
  const Block tab = {u'\t', u'\t', u'\t', u'\t', u'\t', u'\t', u'\t', u'\t'};
  const Block space = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' '};
  const Block cr = {u'\r', u'\r', u'\r', u'\r', u'\r', u'\r', u'\r', u'\r'};
  const Block lf = {u'\n', u'\n', u'\n', u'\n', u'\n', u'\n', u'\n', u'\n'};
  for (; i + 9 <= size; i += 8, n += 8) {
    Block block, after;  // each character, and the one after it
    std::memcpy(&block, text + i, sizeof block);
    std::memcpy(&after, text + i + 1, sizeof after);
    const auto stop = (block == tab) | (block == lf) | ((block == space) & ((after == space) | (after == tab) | (after == cr)));
    static_assert(sizeof stop == 16);
    uint64_t halves[2];
    std::memcpy(halves, &stop, sizeof halves);
    if ((halves[0] | halves[1]) != 0) {
      const size_t plain = halves[0] != 0 ? static_cast<size_t>(__builtin_ctzll(halves[0])) / 16
                                          : 4 + static_cast<size_t>(__builtin_ctzll(halves[1])) / 16;
      for (size_t k = 0; k < plain; ++k) out[n + k] = text[i + k];
      i += plain;
      n += plain;
      return;
    }
    std::memcpy(out + n, &block, sizeof block);
  }
}
#endif

// CleanUpWhitespace, calling `line_done(start, end)` with each line of the
// cleaned text (CR LF between lines, the last one included) once it is
// written.
template <class LineDone>
size_t CleanLines(std::u16string_view code_text, char16_t* out, LineDone&& line_done) {
  const char16_t* const text = code_text.data();
  const size_t size = code_text.size();
  size_t n = 0, line_start = 0;
  for (size_t i = 0; i < size;) {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    CopyPlainBlocks(text, size, i, out, n);
#endif
    const char16_t c = text[i];
    if (!IsBlank(c)) {
      out[n++] = c;
      ++i;
      if (c == u'\n' && n >= 2 && out[n - 2] == u'\r') {  // a lone LF is no line end
        line_done(line_start, n - 2);
        line_start = n;
      }
      continue;
    }
    size_t end = i + 1;
    while (end < size && IsBlank(text[end])) ++end;
    // A run of blanks becomes one space, or nothing before a line break.
    if (!(end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n')) out[n++] = u' ';
    i = end;
  }
  line_done(line_start, n);
  return n;
}

}  // namespace

size_t CleanUpWhitespace(std::u16string_view text, char16_t* out) {
  return CleanLines(text, out, [](size_t, size_t) {});
}

std::u16string CleanUpWhitespace(std::u16string_view text) {
  std::u16string out(text.size(), u'\0');
  out.resize(CleanUpWhitespace(text, out.data()));
  return out;
}

std::u16string ProcessedText(std::u16string_view statement) {
  std::u16string p;
  ProcessText(statement, p);
  return p;
}

void ProcessText(std::u16string_view statement, std::u16string& p) {
  p.resize(statement.size());
  p.resize(ProcessText(statement, p.data()));
}

size_t ProcessText(std::u16string_view statement, char16_t* p) {
  size_t size = statement.size();
  // One pass lower-cases the ASCII letters and notes which of the later
  // steps have work; written without branches, so that the compiler does
  // many characters at once (the notes are numbers: it does not vectorise
  // an "or" into a bool). Other letters are rare and done after.
  uint16_t quote = 0, apostrophe = 0, colon = 0, other = 0;
  for (size_t i = 0; i < size; ++i) {
    const char16_t c = statement[i];
    p[i] = static_cast<char16_t>(c + (static_cast<char16_t>(c - u'A') < 26u ? 32 : 0));
    quote |= c == u'"';
    apostrophe |= c == u'\'';
    colon |= c == u':';
    other |= c >= 0x80;
  }
  if (other) {
    for (size_t i = 0; i < size; ++i) {
      if (statement[i] >= 0x80) p[i] = com::LowerNonAscii(statement[i]);
    }
  }
  const std::u16string_view text(p, size);  // sees the changes made through p
  if (quote) {
    // Each literal from its opening to its closing quote, and doubled
    // quotes wherever they are: escaped quotes and empty literals alike.
    // An opening quote without a closing one, and its tail, stay as they
    // are but for the doubled quotes in it.
    size_t open = std::u16string_view::npos;
    for (size_t i = com::FindChar(text, u'"'); i != std::u16string_view::npos; i = com::FindChar(text, u'"', i + 1)) {
      if (i + 1 < size && p[i + 1] == u'"') {
        p[i] = p[i + 1] = u' ';
        ++i;
      } else if (open == std::u16string_view::npos) {
        open = i;
      } else {
        std::fill(p + open, p + i + 1, u' ');
        open = std::u16string_view::npos;
      }
    }
  }
  if (apostrophe) size = std::min(size, com::FindChar(text, u'\''));
  const std::u16string_view kept = text.substr(0, size);
  if (size > 0 && p[0] >= u'0' && p[0] <= u'9') {
    if (size_t space = kept.find(u' '); space != std::u16string_view::npos) std::fill(p, p + space, u' ');
  }
  if (colon) {
    for (size_t i = com::FindChar(kept, u':'); i != std::u16string_view::npos; i = com::FindChar(kept, u':', i + 1)) {
      if (i + 1 < size && p[i + 1] == u'=') {
        p[i] = p[i + 1] = u' ';
        ++i;
      }
    }
  }
  return size;
}

namespace {

// The first characters of a statement's text, enough to tell a comment.
struct TextStart {
  char16_t chars[4];
  size_t size = 0;
  void Append(std::u16string_view text) {
    for (size_t k = 0; size < 4 && k < text.size(); ++k) chars[size++] = text[k];
  }
  std::u16string_view view() const { return {chars, size}; }
};

bool IsComment(std::u16string_view opening) { return opening.starts_with(u'\'') || StartsWithRemWord(opening); }

// A cleaned line trimmed: cleaning leaves at most one space at either end.
std::u16string_view TrimCleaned(std::u16string_view line) {
  if (!line.empty() && line.front() == u' ') line.remove_prefix(1);
  if (!line.empty() && line.back() == u' ') line.remove_suffix(1);
  return line;
}

// The statements of one read, made into records and pushed in source
// order: the stack is turned over once all are there.
class StatementSink {
 public:
  StatementSink(TextChunk* chunk, size_t size, bool show_constants, ProcessedTexts processed_texts)
      : text_(chunk, 0, size),
        show_constants_(show_constants),
        keep_processed_(processed_texts == ProcessedTexts::kEveryLine),
        stack_(std::make_shared<clsStack>()) {
    // Room for as many statements as a text of lines of one character
    // can hold, within a chunk's worth.
    stack_->SetStackSize(static_cast<int32_t>(std::min<size_t>(size / 3 + 1, INT32_MAX)));
  }

  // The statement whose text lies at `content` in the cleaned text.
  void Add(std::u16string_view content, std::u16string_view id) {
    Add(text_.Substr(static_cast<size_t>(content.data() - text_.view().data()), content.size()), id);
  }
  void Add(SharedText content, std::u16string_view id) {
    // The processed text is made where it is kept, or where it is looked
    // at and forgotten.
    size_t processed_length = 0;
    if (keep_processed_) {
      char16_t* processed = texts_.Reserve(content.size());
      processed_length = ProcessText(content, processed);
      if (!show_constants_ && DeclaresConstant({processed, processed_length})) return;
    } else if (!show_constants_) {
      ProcessText(content, scratch_);
      if (DeclaresConstant(scratch_)) return;
    }
    auto record = arena_.NewLine();
    record->LineID = id;
    record->LineContent = std::move(content);
    if (keep_processed_) record->LCaseContent = texts_.Commit(processed_length);
    stack_->Push(std::move(record));
  }

  std::shared_ptr<clsStack> Finish() {
    stack_->Reverse();
    return std::move(stack_);
  }

 private:
  const SharedText text_;  // the cleaned text
  const bool show_constants_;
  const bool keep_processed_;
  std::shared_ptr<clsStack> stack_;
  LineArena arena_;
  TextArena texts_;
  std::u16string scratch_;  // a processed text looked at and forgotten
};

// The statements of a chain of lines, each but the last continued on the
// next (see ContinuesOnNextLine); `lines` are their places in the cleaned
// text, `first_index` the index of the first. Its lines are visited from
// the last one back, so that a comment cuts the chain where it starts: a
// line joined to a comment goes with it, and the line before, no longer
// continued, keeps its underscore. Appending text backwards would copy a
// long chain once per line, so a line only learns whether its successor
// was joined to it and where the chain it heads ends; the text of a chain
// is put together once, forwards, when its first line yields the
// statement, written over the chain's own lines, which nothing reads
// again. The joined text is the trimmed concatenation of each line, the
// underscore replaced by a space, without its leading spaces.
void ReadChain(char16_t* cleaned, std::span<const std::pair<size_t, size_t>> lines, size_t first_index,
               std::vector<std::pair<std::u16string_view, size_t>>& found, StatementSink& sink) {
  auto line_at = [&](size_t j) { return std::u16string_view(cleaned + lines[j].first, lines[j].second - lines[j].first); };
  found.clear();
  bool next_joined = false;  // line j + 1 was joined to line j
  TextStart next_start;      // then the start of its text
  bool next_empty = true;
  size_t chain_last = 0;     // the last line joined to line j
  for (size_t j = lines.size(); j-- > 0;) {
    const std::u16string_view line = line_at(j);
    const bool joined = next_joined;
    next_joined = false;

    // The line's own text, and for a chain the first characters of the
    // joined text, enough to tell a comment.
    std::u16string_view own;
    TextStart begins;
    bool empty;
    if (joined) {
      own = com::LTrim(line.substr(0, line.size() - 1));
      if (own.empty()) {
        begins = next_start;  // the line was only "_": the text is its successor's
        empty = next_empty;
      } else {
        begins.Append(own);
        begins.Append(u" ");  // the underscore, now a space
        begins.Append(next_start.view());
        empty = false;
      }
    } else {
      own = com::Trim(line);
      empty = own.empty();
      chain_last = j;
    }
    const std::u16string_view opening = joined ? begins.view() : own;
    if (IsComment(opening)) continue;  // nothing of it reaches line j - 1
    if (j > 0) {  // the line before continues on this one
      next_joined = true;
      next_start = {};
      next_start.Append(opening);
      next_empty = empty;
      continue;
    }
    if (empty) continue;
    if (!joined) {
      found.push_back({own, first_index + j});
      continue;
    }
    // Each part moves towards the front, never past what is still to be
    // read: the joined text is never longer than the lines it is made of.
    char16_t* const first = cleaned + lines[j].first;
    char16_t* out = first;
    auto move_to_out = [&out](std::u16string_view part) {  // the two may overlap
      std::memmove(out, part.data(), part.size() * sizeof(char16_t));
      out += part.size();
    };
    for (size_t k = j;; ++k) {
      std::u16string_view part = com::LTrim(line_at(k));
      if (k == chain_last) {
        move_to_out(part);
        break;
      }
      if (part.size() > 1) {  // a line of only "_" leaves nothing once trimmed
        move_to_out(part.substr(0, part.size() - 1));
        *out++ = u' ';
      }
    }
    found.push_back({com::RTrim({first, static_cast<size_t>(out - first)}), first_index + j});
  }
  for (size_t k = found.size(); k-- > 0;) sink.Add(found[k].first, IndexText(found[k].second).view());
}

// Cleans the code text into `chunk` and reads its statements as it goes: a
// line that neither continues on the next nor is continued from the one
// before is a statement on its own, unless it is empty or a comment; the
// lines of a chain are read together once its last line is cleaned.
std::shared_ptr<clsStack> ReadCode(std::u16string_view code_text, TextChunk* chunk, bool show_constants,
                                   ProcessedTexts processed_texts) {
  StatementSink sink(chunk, code_text.size(), show_constants, processed_texts);
  chunk->Unref();  // the sink holds it now
  char16_t* const cleaned = chunk->chars();
  std::vector<std::pair<size_t, size_t>> chain;  // the lines of an unfinished chain
  std::vector<std::pair<std::u16string_view, size_t>> found;
  IndexText id(0);
  size_t index = 0, chain_first = 0;
  CleanLines(code_text, cleaned, [&](size_t start, size_t end) {
    const std::u16string_view line(cleaned + start, end - start);
    const bool continues = ContinuesOnNextLine(line);
    if (chain.empty() && !continues) {
      const std::u16string_view own = TrimCleaned(line);
      if (!own.empty() && !IsComment(own)) sink.Add(own, id.view());
    } else {
      if (chain.empty()) chain_first = index;
      chain.push_back({start, end});
      if (!continues) {
        ReadChain(cleaned, chain, chain_first, found, sink);
        chain.clear();
      }
    }
    ++index;
    id.Next();
  });
  if (!chain.empty()) ReadChain(cleaned, chain, chain_first, found, sink);  // the last line continued
  return sink.Finish();
}

}  // namespace

std::shared_ptr<clsStack> BuildLineStack(std::u16string_view code_text, bool show_constants,
                                         ProcessedTexts processed) {
  return ReadCode(code_text, TextChunk::New(code_text.size()), show_constants, processed);
}

std::shared_ptr<clsStack> BuildLineStack(std::u16string&& code_text, bool show_constants, ProcessedTexts processed) {
  const size_t size = code_text.size();
  TextChunk* chunk = TextChunk::Adopt(std::move(code_text));
  return ReadCode({chunk->chars(), size}, chunk, show_constants, processed);
}

}  // namespace engine
