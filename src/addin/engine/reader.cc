#include "addin/engine/reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "addin/engine/cls_line.h"
#include "platform/com/text.h"

namespace engine {
namespace {


std::vector<std::u16string_view> SplitPhysicalLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
  size_t start = 0;
  for (size_t lf = com::FindChar(text, u'\n'); lf != std::u16string_view::npos; lf = com::FindChar(text, u'\n', lf + 1)) {
    if (lf > start && text[lf - 1] == u'\r') {  // a lone LF is no line end
      lines.push_back(text.substr(start, lf - 1 - start));
      start = lf + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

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

}  // namespace

size_t CleanUpWhitespace(std::u16string_view text, char16_t* out) {
  size_t n = 0;
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    char16_t c = text[i];
    if (c != u' ' && c != u'\t') {
      out[n++] = c;
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < size && (text[end] == u' ' || text[end] == u'\t')) ++end;
    // A run of blanks becomes one space, or nothing before a line break.
    if (!(end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n')) out[n++] = u' ';
    i = end;
  }
  return n;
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
    // Doubled quotes first: escaped quotes and empty literals alike. A
    // replacement never creates a new pair, so one pass is enough.
    for (size_t i = 0; i + 1 < size; ++i) {
      if (p[i] == u'"' && p[i + 1] == u'"') p[i] = p[i + 1] = u' ';
    }
    // Then each literal from its opening to its closing quote. An opening
    // quote without a closing one, and its tail, stay as they are.
    size_t open = text.find(u'"');
    while (open != std::u16string_view::npos) {
      size_t close = text.find(u'"', open + 1);
      if (close == std::u16string_view::npos) break;
      std::fill(p + open, p + close + 1, u' ');
      open = text.find(u'"', close + 1);
    }
  }
  if (apostrophe) size = std::min(size, text.find(u'\''));
  const std::u16string_view kept = text.substr(0, size);
  if (size > 0 && p[0] >= u'0' && p[0] <= u'9') {
    if (size_t space = kept.find(u' '); space != std::u16string_view::npos) std::fill(p, p + space, u' ');
  }
  if (colon) {
    for (size_t i = kept.find(u":="); i != std::u16string_view::npos; i = kept.find(u":=", i + 2)) {
      p[i] = p[i + 1] = u' ';
    }
  }
  return size;
}

namespace {

// Lines are visited from the last one back, and a line that continues its
// predecessor (see above) is appended to it, so a statement
// continued over several lines ends up whole in its first line. Appending
// text backwards would copy a long chain once per line, so each line only
// records whether its successor was joined to it; the text of a chain is
// put together once, forwards, when its first line yields the statement.
// The joined text is the trimmed concatenation of each line, the
// underscore replaced by a space, without its leading spaces.
// `chunk` holds the cleaned text, `length` characters; the records share it.
std::shared_ptr<clsStack> ReadCleanedText(TextChunk* chunk, size_t length, bool show_constants,
                                          ProcessedTexts processed_texts) {
  // The statements' texts are views into the cleaned text; only the
  // processed texts need room of their own, side by side in the arena's
  // chunks.
  char16_t* const cleaned = chunk->chars();
  const SharedText text(chunk, 0, length);
  chunk->Unref();  // `text` holds it now
  const bool keep_processed = processed_texts == ProcessedTexts::kEveryLine;
  const std::vector<std::u16string_view> lines = SplitPhysicalLines(text);
  const size_t n = lines.size();

  // Room for every statement there can be: one for each line that starts
  // a statement (its predecessor does not continue on it) and is neither
  // empty nor a comment.
  size_t statements = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && ContinuesOnNextLine(lines[i - 1])) continue;
    std::u16string_view own = com::Trim(lines[i]);
    statements += !own.empty() && own[0] != u'\'';
  }
  auto stack = std::make_shared<clsStack>();
  stack->SetStackSize(static_cast<int32_t>(std::min<size_t>(statements, INT32_MAX)));

  LineArena arena;
  TextArena texts;
  std::u16string scratch;  // a processed text looked at and forgotten

  std::vector<bool> joins_next(n, false);
  std::u16string next_prefix;  // the first characters of the current text of line i + 1
  bool next_empty = true;
  for (size_t i = n; i-- > 0;) {
    std::u16string_view line = lines[i];
    std::u16string prefix;
    bool empty;
    if (joins_next[i]) {
      std::u16string_view own = com::LTrim(line.substr(0, line.size() - 1));
      if (own.empty()) {
        prefix = next_prefix;  // the line was only "_": the text is its successor's
        empty = next_empty;
      } else {
        prefix.assign(own.substr(0, 4));
        if (prefix.size() < 4) prefix.push_back(u' ');  // the underscore, now a space
        prefix += next_prefix;
        prefix.resize(std::min<size_t>(prefix.size(), 4));
        empty = false;
      }
    } else {
      std::u16string_view own = com::Trim(line);
      prefix.assign(own.substr(0, 4));
      empty = own.empty();
    }
    next_prefix = prefix;
    next_empty = empty;

    if (prefix.starts_with(u'\'') || StartsWithRemWord(prefix)) {
      next_empty = true;  // dropped, so nothing of it reaches line i - 1
      next_prefix.clear();
      continue;
    }
    if (i > 0 && ContinuesOnNextLine(lines[i - 1])) {
      joins_next[i - 1] = true;
      continue;
    }
    if (empty) continue;

    SharedText content;
    if (!joins_next[i]) {
      std::u16string_view own = com::Trim(line);
      content = text.Substr(static_cast<size_t>(own.data() - text.view().data()), own.size());
    } else {
      // Written over the chain's own lines, which nothing reads again: the
      // joined text is never longer than they are, and each part moves
      // towards the front, never past what is still to be read.
      char16_t* const first = cleaned + (line.data() - text.view().data());
      char16_t* out = first;
      auto move_to_out = [&out](std::u16string_view part) {  // the two may overlap
        std::memmove(out, part.data(), part.size() * sizeof(char16_t));
        out += part.size();
      };
      for (size_t j = i;; ++j) {
        std::u16string_view part = com::LTrim(lines[j]);
        if (!joins_next[j]) {
          move_to_out(part);
          break;
        }
        if (part.size() > 1) {  // a line of only "_" leaves nothing once trimmed
          move_to_out(part.substr(0, part.size() - 1));
          *out++ = u' ';
        }
      }
      content = text.Substr(static_cast<size_t>(first - cleaned),
                            com::RTrim({first, static_cast<size_t>(out - first)}).size());
    }

    // The processed text is made where it is kept, or where it is looked
    // at and forgotten.
    size_t processed_length = 0;
    if (keep_processed) {
      char16_t* processed = texts.Reserve(content.size());
      processed_length = ProcessText(content, processed);
      if (!show_constants && DeclaresConstant({processed, processed_length})) continue;
    } else if (!show_constants) {
      ProcessText(content, scratch);
      if (DeclaresConstant(scratch)) continue;
    }
    auto record = arena.NewLine();
    record->LineID = com::DecimalText(static_cast<int64_t>(i));
    record->LineContent = std::move(content);
    if (keep_processed) record->LCaseContent = texts.Commit(processed_length);
    stack->Push(std::move(record));
  }
  return stack;
}

}  // namespace

std::shared_ptr<clsStack> BuildLineStack(std::u16string_view code_text, bool show_constants,
                                         ProcessedTexts processed) {
  TextChunk* chunk = TextChunk::New(code_text.size());
  return ReadCleanedText(chunk, CleanUpWhitespace(code_text, chunk->chars()), show_constants, processed);
}

std::shared_ptr<clsStack> BuildLineStack(std::u16string&& code_text, bool show_constants, ProcessedTexts processed) {
  const size_t size = code_text.size();
  TextChunk* chunk = TextChunk::Adopt(std::move(code_text));
  return ReadCleanedText(chunk, CleanUpWhitespace({chunk->chars(), size}, chunk->chars()), show_constants, processed);
}

}  // namespace engine
