/*
 * Turns a property value into a one-line VB string expression and back. QuoteValue walks the
 * characters, opening and closing quoted strings around those that need a character code.
 * ParseQuotedValue reads terms joined by "&", and its helpers move the text forward only when they
 * succeed, so one can be tried after the other.
 */
#include "platform/ide/stored_value.h"

#include "platform/com/text.h"

namespace ide {
namespace {

void SkipBlanks(std::u16string_view& text) {
  while (!text.empty() && (text[0] == u' ' || text[0] == u'\t')) text.remove_prefix(1);
}

bool NeedsCode(char16_t c, const CanHold& can_hold) {
  if (c < 0x20 || c == 0x7F) return true;
  // Each UTF-16 unit is asked about alone, so the two halves of a surrogate pair are judged
  // separately.
  char16_t one[1] = {c};
  return !can_hold(std::u16string_view(one, 1));
}

std::optional<std::u16string> ParseString(std::u16string_view& text) {
  if (text.empty() || text[0] != u'"') return std::nullopt;
  std::u16string out;
  size_t i = 1;
  for (;;) {
    if (i >= text.size()) return std::nullopt;
    if (text[i] == u'"') {
      // A doubled quote stands for one quote inside the string; a single one ends it.
      if (i + 1 < text.size() && text[i + 1] == u'"') {
        out += u'"';
        i += 2;
        continue;
      }
      text.remove_prefix(i + 1);
      return out;
    }
    out += text[i++];
  }
}

// Chr(n), Chr$(n), ChrW(n), ChrW$(n)
std::optional<char16_t> ParseChr(std::u16string_view& text) {
  // Works on a copy, so a failed match leaves the caller's text where it was.
  std::u16string_view t = text;
  if (t.size() < 4 || !com::EqualsNoCase(t.substr(0, 3), u"chr")) return std::nullopt;
  t.remove_prefix(3);
  bool wide = !t.empty() && (t[0] == u'W' || t[0] == u'w');
  if (wide) t.remove_prefix(1);
  if (!t.empty() && t[0] == u'$') t.remove_prefix(1);
  if (t.empty() || t[0] != u'(') return std::nullopt;
  t.remove_prefix(1);
  uint32_t value = 0;
  size_t digits = 0;
  // Six digits keep the number far below overflow; a seventh is left in place and fails the test
  // for ")".
  while (!t.empty() && t[0] >= u'0' && t[0] <= u'9' && digits < 6) {
    value = value * 10 + static_cast<uint32_t>(t[0] - u'0');
    t.remove_prefix(1);
    ++digits;
  }
  if (digits == 0 || t.empty() || t[0] != u')' || value > (wide ? 0xFFFFu : 0xFFu)) return std::nullopt;
  t.remove_prefix(1);
  text = t;
  // Chr takes codes from 128 to 255 from the ANSI code page, while ChrW gives the UTF-16 unit
  // itself.
  if (!wide && value >= 0x80) return com::FromAnsi(std::string(1, static_cast<char>(value)))[0];
  return static_cast<char16_t>(value);
}

}  // namespace

std::u16string QuoteValue(std::u16string_view value, const CanHold& can_hold) {
  std::u16string out;
  bool in_string = false;
  auto open = [&] {
    if (in_string) return;
    if (!out.empty()) out += u" & ";
    out += u'"';
    in_string = true;
  };
  // For a, CR, b the result grows from "a" to "a" & Chr(13) and then to "a" & Chr(13) & "b". A
  // value of CR alone gives "" & Chr(13).
  for (char16_t c : value) {
    if (NeedsCode(c, can_hold)) {
      // The expression always starts with a string, so that a reader sees
      // the quote first.
      if (out.empty()) out = u"\"\"";
      if (in_string) out += u'"';
      in_string = false;
      if (!out.empty()) out += u" & ";
      out += (c < 0x80 ? u"Chr(" : u"ChrW(") + com::DecimalText(c) + u")";
      continue;
    }
    open();
    if (c == u'"') out += u'"';
    out += c;
  }
  if (out.empty()) return u"\"\"";
  if (in_string) out += u'"';
  return out;
}

std::optional<std::u16string> ParseQuotedValue(std::u16string_view text, std::u16string_view* rest) {
  std::u16string value;
  SkipBlanks(text);
  for (;;) {
    if (auto s = ParseString(text)) {
      value += *s;
    } else if (auto c = ParseChr(text)) {
      value += *c;
    } else {
      // A term is also required after every "&", so a dangling one rejects the whole value and
      // leaves rest unset.
      return std::nullopt;
    }
    // Looks ahead on a copy, so that blanks after the last term stay in rest when no "&" follows.
    std::u16string_view after = text;
    SkipBlanks(after);
    if (after.empty() || after[0] != u'&') break;
    after.remove_prefix(1);
    SkipBlanks(after);
    text = after;
  }
  if (rest) *rest = text;
  return value;
}

}  // namespace ide
