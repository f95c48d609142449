// The text of one open document, in UTF-16 code units as the protocol
// counts positions, with the offsets of its lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

struct Position {
  int64_t line = 0;
  int64_t character = 0;
};

struct Range {
  Position start;
  Position end;
};

class Document {
 public:
  explicit Document(std::u16string text = {});

  const std::u16string& Text() const { return text_; }
  // Lines end at LF, CR LF or a lone CR, as the protocol has it.
  size_t LineCount() const { return line_starts_.size(); }
  // Whether a CR that no LF follows ends a line somewhere: component files
  // count their lines by LF alone, so their line numbers differ then.
  bool HasLoneCr() const { return lone_cr_; }
  // The line without its line end.
  std::u16string_view Line(size_t line) const;

  // The offset of a position. A character past the end of its line means
  // the line's end (the protocol's rule); a line past the last line means
  // the end of the text, and `clamped` is set.
  size_t Offset(Position position, bool* clamped = nullptr) const;

  // Replaces the range by `text`.
  // Returns false, changing nothing, when the range's start lies after its
  // end. `clamped` as for Offset.
  bool Replace(const Range& range, std::u16string_view text, bool* clamped = nullptr);
  void SetText(std::u16string text);

 private:
  void IndexLines();

  std::u16string text_;
  std::vector<size_t> line_starts_;
  bool lone_cr_ = false;
};

}  // namespace lsp
