// One line of text being edited, as an edit control keeps it: the text, the
// selection from the anchor to the caret, and what keys, typed characters
// and the clipboard do to them. The controls that edit a line (a text box,
// a tree's label, an input box) draw it and hand it their input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win32 {

class LineEdit {
 public:
  // What a key or a character did.
  enum class Result {
    kIgnored,  // not an editing key: the control may use it
    kMoved,    // taken; the caret or the selection may have moved
    kChanged,  // the text changed
  };

  const std::u16string& Text() const { return text_; }
  // Replaces the text, the caret at its start and nothing selected.
  void SetText(std::u16string text);

  int32_t Caret() const { return caret_; }
  int32_t SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int32_t SelLength() const { return (caret_ < anchor_ ? anchor_ : caret_) - SelStart(); }
  std::u16string SelText() const;

  // Selects from `anchor` to `caret`, both clamped to the text and moved off
  // the middle of a character outside the BMP.
  void Select(int32_t anchor, int32_t caret);
  void SelectAll() { Select(0, Size()); }
  // The word at `at` (the run of spaces there, between words), as a double
  // click selects it.
  void SelectWordAt(int32_t at);
  // The caret to `to`; the selection grows to it when `extend`, else goes.
  void MoveCaret(int32_t to, bool extend);
  // The selection replaced by `with`, up to its first line break and
  // without control characters (a line holds none); the caret after it.
  // False when neither the text nor the selection was there to change.
  bool Replace(std::u16string_view with);

  // Left, Right, Home, End (Shift extends the selection, Ctrl moves by
  // words), Backspace and Delete, Ctrl+A (all), Ctrl+C or Ctrl+Insert
  // (copy), Ctrl+X or Shift+Delete (cut), Ctrl+V or Shift+Insert (paste),
  // Ctrl+Z (undo).
  Result Key(int32_t vk, bool shift, bool ctrl);
  // A typed character: a printable one replaces the selection.
  Result Char(char16_t c);

  // Whether `at` falls between the halves of a character outside the BMP,
  // which a person sees, steps over and deletes as one.
  static bool InsidePair(std::u16string_view text, int32_t at);

 private:
  int32_t Size() const { return static_cast<int32_t>(text_.size()); }
  int32_t Clamp(int32_t at) const;
  // The character boundary one step before (-1) or after (1) `at`.
  int32_t Step(int32_t at, int32_t by) const;
  // The start of the word before `at`, or the end of the word from `at` on.
  int32_t WordBefore(int32_t at) const;
  int32_t WordAfter(int32_t at) const;

  Result Edit(int32_t vk, bool shift, bool ctrl);

  std::u16string text_;
  int32_t anchor_ = 0;
  int32_t caret_ = 0;
  // One step of undo, as an edit box keeps it: the line before the last
  // change, characters typed one after another counting as one change.
  // Undoing again redoes.
  struct Before {
    std::u16string text;
    int32_t anchor = 0, caret = 0;
  };
  std::optional<Before> undo_;
  bool typing_ = false;  // the last change was typing, and nothing moved since
};

}  // namespace win32
