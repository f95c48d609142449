/*
 * Edits one line of UTF-16 text through an anchor and a caret, both counted in code units. Key
 * takes a snapshot and passes the key to Edit, which moves the caret or sets up a selection for
 * Replace; Char calls Replace directly. Deleting is replacing a selection with nothing. Key and
 * Char share undo_ and typing_, so a key has to come in through Key, not Edit, to be undoable.
 */
#include "platform/win32/line_edit.h"

#include <algorithm>
#include <optional>

#include "platform/win32/constants.h"
#include "platform/win32/context.h"

namespace win32 {
namespace {

constexpr int32_t kKeyA = 'A', kKeyC = 'C', kKeyV = 'V', kKeyX = 'X';

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

// Neither end of the text can split a pair, so both return false and the two reads below stay in
// range. With the units a, D83D, DE00, b only offset 2 is inside.
bool LineEdit::InsidePair(std::u16string_view text, int32_t at) {
  if (at <= 0 || at >= static_cast<int32_t>(text.size())) return false;
  const char16_t before = text[static_cast<size_t>(at - 1)], after = text[static_cast<size_t>(at)];
  return before >= 0xD800 && before <= 0xDBFF && after >= 0xDC00 && after <= 0xDFFF;
}

void LineEdit::SetText(std::u16string text) {
  text_ = std::move(text);
  anchor_ = caret_ = 0;
  undo_.reset();
  typing_ = false;
}

std::u16string LineEdit::SelText() const {
  return text_.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

int32_t LineEdit::Clamp(int32_t at) const {
  at = std::clamp(at, 0, Size());
  return InsidePair(text_, at) ? at - 1 : at;
}

// Goes on in the same direction when the first step lands inside a pair: with the units a, D83D,
// DE00, b a step right from 1 gives 2, then 3. At either end of the line the clamp gives `at`
// back.
int32_t LineEdit::Step(int32_t at, int32_t by) const {
  at = std::clamp(at + by, 0, Size());
  return InsidePair(text_, at) ? at + by : at;
}

// Skips spaces first, then the word: in "dim x = 1" offset 9 gives 8, the next call 6, the next 4.
int32_t LineEdit::WordBefore(int32_t at) const {
  while (at > 0 && IsSpace(text_[static_cast<size_t>(at - 1)])) --at;
  while (at > 0 && !IsSpace(text_[static_cast<size_t>(at - 1)])) --at;
  return at;
}

int32_t LineEdit::WordAfter(int32_t at) const {
  while (at < Size() && !IsSpace(text_[static_cast<size_t>(at)])) ++at;
  while (at < Size() && IsSpace(text_[static_cast<size_t>(at)])) ++at;
  return at;
}

void LineEdit::Select(int32_t anchor, int32_t caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
}

void LineEdit::SelectWordAt(int32_t at) {
  at = Clamp(at);
  // The run the character at `at` belongs to, or the one before it at the end.
  const int32_t probe = at < Size() || at == 0 ? at : at - 1;
  // Reached only for an empty line, which has no character to test.
  if (probe >= Size()) return Select(at, at);
  const bool space = IsSpace(text_[static_cast<size_t>(probe)]);
  int32_t start = probe, end = probe;
  while (start > 0 && IsSpace(text_[static_cast<size_t>(start - 1)]) == space) --start;
  while (end < Size() && IsSpace(text_[static_cast<size_t>(end)]) == space) ++end;
  Select(start, end);
  typing_ = false;
}

void LineEdit::MoveCaret(int32_t to, bool extend) {
  caret_ = Clamp(to);
  if (!extend) anchor_ = caret_;
}

bool LineEdit::Replace(std::u16string_view with) {
  std::u16string line;
  for (char16_t c : with) {
    if (c == u'\r' || c == u'\n') break;
    if (c >= 0x20 && c != 0x7F) line.push_back(c);
  }
  // Tested on the filtered line, so pasting only control characters with nothing selected counts
  // as no change and leaves the undo step alone.
  if (line.empty() && SelLength() == 0) return false;
  const int32_t start = SelStart();
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), line);
  anchor_ = caret_ = start + static_cast<int32_t>(line.size());
  return true;
}

LineEdit::Result LineEdit::Key(int32_t vk, bool shift, bool ctrl) {
  constexpr int32_t kKeyZ = 'Z';
  if (vk == kKeyZ && ctrl && !shift) {
    if (!undo_) return Result::kMoved;
    std::swap(undo_->text, text_);
    std::swap(undo_->anchor, anchor_);
    std::swap(undo_->caret, caret_);
    typing_ = false;
    return Result::kChanged;
  }
  // Edit changes the line in place, so the snapshot must come first. It is kept only after a
  // change; a caret move leaves the older undo step.
  Before before{text_, anchor_, caret_};
  const Result result = Edit(vk, shift, ctrl);
  if (result == Result::kChanged) undo_ = std::move(before);
  // An ignored key must not end a typing run, since Win32 sends a letter's key press before its
  // character.
  if (result != Result::kIgnored) typing_ = false;
  return result;
}

LineEdit::Result LineEdit::Edit(int32_t vk, bool shift, bool ctrl) {
  const bool selected = SelLength() > 0;
  auto changed = [](bool did) { return did ? Result::kChanged : Result::kMoved; };
  switch (vk) {
    case VK_LEFT:
      if (ctrl) {
        MoveCaret(WordBefore(caret_), shift);
      } else {
        MoveCaret(selected && !shift ? SelStart() : Step(caret_, -1), shift);
      }
      return Result::kMoved;
    case VK_RIGHT:
      if (ctrl) {
        MoveCaret(WordAfter(caret_), shift);
      } else {
        MoveCaret(selected && !shift ? SelStart() + SelLength() : Step(caret_, 1), shift);
      }
      return Result::kMoved;
    case VK_HOME: MoveCaret(0, shift); return Result::kMoved;
    case VK_END: MoveCaret(Size(), shift); return Result::kMoved;
    case VK_BACK:
      // Moves the anchor to make a selection for Replace to delete. At offset 0 the selection
      // stays empty, Replace returns false and the result is kMoved.
      if (!selected) anchor_ = ctrl ? WordBefore(caret_) : Step(caret_, -1);
      return changed(Replace(u""));
    case VK_DELETE:
      if (shift && !ctrl) return Edit(kKeyX, false, true);
      if (!selected) anchor_ = ctrl ? WordAfter(caret_) : Step(caret_, 1);
      return changed(Replace(u""));
    case VK_INSERT:
      if (ctrl && !shift) return Edit(kKeyC, false, true);
      if (shift && !ctrl) return Edit(kKeyV, false, true);
      return Result::kIgnored;
    default:
      break;
  }
  if (!ctrl || shift) return Result::kIgnored;
  switch (vk) {
    case kKeyA:
      SelectAll();
      return Result::kMoved;
    case kKeyC:
    case kKeyX:
      if (!selected) return Result::kMoved;
      Current().driver().SetClipboardText(SelText());
      return vk == kKeyX ? changed(Replace(u"")) : Result::kMoved;
    case kKeyV: {
      std::optional<std::u16string> pasted = Current().driver().ClipboardText();
      return changed(pasted && Replace(*pasted));
    }
    default:
      return Result::kIgnored;
  }
}

LineEdit::Result LineEdit::Char(char16_t c) {
  if (c < 0x20 || c == 0x7F) return Result::kIgnored;
  // Only the first character of a run takes a snapshot, so undo goes back to before the whole run.
  if (!typing_) undo_ = Before{text_, anchor_, caret_};
  typing_ = true;
  // The result can be dropped: a character that passed the test above is kept by Replace's filter
  // too, so the text changes.
  Replace(std::u16string_view(&c, 1));
  return Result::kChanged;
}

}  // namespace win32
