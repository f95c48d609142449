// The block validator: consumes the line stack and builds the logic-flow
// tree under a root line, checking that every block end matches the
// innermost open block. Mismatches become red error lines, never errors.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "addin/engine/cls_line.h"
#include "addin/engine/cls_stack.h"
#include "addin/engine/display_options.h"

namespace engine {

// On return the root holds the top-level lines, and `block_stack` is empty
// or has an #If marker on top (#If blocks may span procedures and are left
// open at the end). A statement that comes without its processed text
// (ProcessedTexts::kWhereRead) gets one for the build, and keeps it only
// where the sort reads it: in block starts and at the top level.
void BuildLineTree(clsStack& line_stack, const std::shared_ptr<clsLine>& root,
                   clsStack& block_stack, const DisplayOptions& options);

// The word that classifies a processed text: its first word, or empty when
// it has none or its second word is "as" (a Type member such as
// "name as string", which must not pass for a keyword).
std::u16string_view FirstWord(std::u16string_view processed);

// Sets the line's colour; appends it to `parent` when `show` and the
// parent exists.
void AddLine(clsLine* parent, const std::shared_ptr<clsLine>& line, int32_t colour, bool show);
// The same for a line that opens a block; it also gets its processed text
// as sort key when it has none yet.
void AddBlockStart(const std::shared_ptr<clsLine>& line, clsLine* parent, int32_t colour, bool show);

}  // namespace engine
