// The source line reader: turns a component's code text into statement
// records on a line stack, so that popping yields them in source order.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "addin/engine/cls_stack.h"

namespace engine {

// Which statement records carry their processed text (LCaseContent).
enum class ProcessedTexts {
  kEveryLine,
  // None: the block validator makes each one when it reads the statement
  // and keeps only those read after it (see BuildLineTree).
  kWhereRead,
};

// `code_text` is the code as the IDE's code module returns it: physical
// lines separated by CR LF. Comments are removed, continued lines joined,
// and each statement gets a processed lower-case text (ProcessedText).
// With `show_constants` off, constant declarations are dropped here.
std::shared_ptr<clsStack> BuildLineStack(std::u16string_view code_text, bool show_constants,
                                         ProcessedTexts processed = ProcessedTexts::kEveryLine);
// The same over a text the records take over: it is cleaned where it lies
// instead of being copied.
std::shared_ptr<clsStack> BuildLineStack(std::u16string&& code_text, bool show_constants,
                                         ProcessedTexts processed = ProcessedTexts::kEveryLine);

// The text the keyword analysis works on: lower case, with string literals,
// a trailing comment, a leading line number and named-argument marks
// blanked or cut, so that none of them can pass for a keyword or a
// statement separator. Same character positions as `statement` up to the
// comment.
std::u16string ProcessedText(std::u16string_view statement);
void ProcessText(std::u16string_view statement, std::u16string& processed);  // into a reused buffer
// Into `processed`, which has room for statement.size() characters;
// returns the length of the processed text.
size_t ProcessText(std::u16string_view statement, char16_t* processed);

// Step one of reading: tabs become spaces, every run of spaces becomes one,
// and no line ends with a space.
std::u16string CleanUpWhitespace(std::u16string_view code_text);
// The same into `out`, which has room for code_text.size() characters and
// may be code_text itself; returns the length of the cleaned text.
size_t CleanUpWhitespace(std::u16string_view code_text, char16_t* out);

}  // namespace engine
