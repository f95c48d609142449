/*
 * Keeps a text together with the offset at which each of its lines starts, and turns line and
 * character positions into offsets through that index. Every change of the text rebuilds the whole
 * index, so offsets obtained before an edit no longer hold after it.
 */
#include "app/lsp/document.h"

namespace lsp {

Document::Document(std::u16string text) : text_(std::move(text)) { IndexLines(); }

void Document::SetText(std::u16string text) {
  text_ = std::move(text);
  IndexLines();
}

void Document::IndexLines() {
  line_starts_.assign(1, 0);
  lone_cr_ = false;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == u'\n') {
      line_starts_.push_back(i + 1);
    } else if (text_[i] == u'\r' && (i + 1 == text_.size() || text_[i + 1] != u'\n')) {
      line_starts_.push_back(i + 1);
      lone_cr_ = true;
    }
  }
}

std::u16string_view Document::Line(size_t line) const {
  if (line >= line_starts_.size()) return {};
  size_t start = line_starts_[line];
  size_t end = line + 1 < line_starts_.size() ? line_starts_[line + 1] : text_.size();
  std::u16string_view text = std::u16string_view(text_).substr(start, end - start);
  // LF goes first, since in CR LF the CR is last only once the LF is gone.
  if (!text.empty() && text.back() == u'\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == u'\r') text.remove_suffix(1);
  return text;
}

size_t Document::Offset(Position position, bool* clamped) const {
  if (position.line < 0 || position.character < 0) {
    if (clamped) *clamped = true;
    if (position.line < 0) return 0;
    // A negative character continues as 0 on its own line; only a negative line returns early.
    position.character = 0;
  }
  if (static_cast<uint64_t>(position.line) >= line_starts_.size()) {
    if (clamped) *clamped = true;
    return text_.size();
  }
  size_t line = static_cast<size_t>(position.line);
  size_t length = Line(line).size();
  size_t character = static_cast<uint64_t>(position.character) > length ? length : static_cast<size_t>(position.character);
  return line_starts_[line] + character;
}

bool Document::Replace(const Range& range, std::u16string_view text, bool* clamped) {
  // Offset sets the flag but never clears it, so one flag serves both ends.
  size_t start = Offset(range.start, clamped);
  size_t end = Offset(range.end, clamped);
  if (start > end) return false;
  text_.replace(start, end - start, text);
  IndexLines();
  return true;
}

}  // namespace lsp
