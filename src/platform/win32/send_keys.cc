/*
 * Turns a string in SendKeys notation into a flat list of key strokes, each carrying its own
 * shift, ctrl and alt flags. A Reader walks the text once with a single position, recursing for
 * modifiers and groups. Modifiers are passed down by value, so they end with the item they stand
 * before. Characters are looked up by StrokeForChar and names in braces by KeyForName. The first
 * item that cannot be read ends the parse, and the strokes gathered so far are dropped.
 */
#include "platform/win32/send_keys.h"

#include <string>

#include "platform/win32/constants.h"

namespace win32 {

namespace {

struct Named {
  std::u16string_view name;
  int32_t vk;
};

// Names must be in upper case here, because KeyForName compares them with the upper-cased input.
// Several names may give one key.
constexpr Named kNames[] = {
    {u"BACKSPACE", VK_BACK}, {u"BS", VK_BACK},        {u"BKSP", VK_BACK},      {u"BREAK", 0x03},
    {u"CAPSLOCK", VK_CAPITAL}, {u"DELETE", VK_DELETE}, {u"DEL", VK_DELETE},    {u"DOWN", VK_DOWN},
    {u"END", VK_END},        {u"ENTER", VK_RETURN},   {u"ESC", VK_ESCAPE},     {u"HELP", 0x2F},
    {u"HOME", VK_HOME},      {u"INSERT", VK_INSERT},  {u"INS", VK_INSERT},     {u"LEFT", VK_LEFT},
    {u"NUMLOCK", VK_NUMLOCK}, {u"PGDN", VK_NEXT},     {u"PGUP", VK_PRIOR},     {u"RIGHT", VK_RIGHT},
    {u"SCROLLLOCK", VK_SCROLL}, {u"TAB", VK_TAB},     {u"UP", VK_UP},
};

// Only a to z change; other characters pass through, whatever the locale.
std::u16string Upper(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

// The key of a named key ("ENTER", "F5"), 0 for none.
int32_t KeyForName(std::u16string_view name) {
  std::u16string upper = Upper(name);
  for (const Named& n : kNames)
    if (n.name == upper) return n.vk;
  // At most two digits follow the F, so n cannot overflow. "F12" gives n = 1, then 12, and so
  // VK_F1 + 11; "F0" and "F17" fall through to 0.
  if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == u'F') {
    int32_t n = 0;
    for (size_t i = 1; i < upper.size(); ++i) {
      if (upper[i] < u'0' || upper[i] > u'9') return 0;
      n = n * 10 + (upper[i] - u'0');
    }
    if (n >= 1 && n <= 16) return VK_F1 + n - 1;
  }
  return 0;
}

// The stroke that types a character on a US keyboard.
std::optional<KeyStroke> StrokeForChar(char16_t c) {
  // The key code of a letter or digit is its upper-case ASCII code, so 'a' and 'A' give the same
  // vk and differ only in shift.
  if (c >= u'a' && c <= u'z') return KeyStroke{c - u'a' + 'A'};
  if (c >= u'A' && c <= u'Z') return KeyStroke{c, true};
  if (c >= u'0' && c <= u'9') return KeyStroke{c};
  if (c == u' ') return KeyStroke{VK_SPACE};
  // The index in this string is the digit on the same key: '%' is at 5, so it becomes shift plus
  // '5'.
  static constexpr std::u16string_view kShiftedDigits = u")!@#$%^&*(";
  size_t pos = kShiftedDigits.find(c);
  if (pos != std::u16string_view::npos) return KeyStroke{static_cast<int32_t>('0' + pos), true};
  struct Punct {
    char16_t plain, shifted;
    int32_t vk;
  };
  // Signs that ReadItem takes as notation, such as '+', '~' and '{', reach this table only when
  // written in braces.
  static constexpr Punct kPunct[] = {{u';', u':', 0xBA}, {u'=', u'+', 0xBB}, {u',', u'<', 0xBC},
                                     {u'-', u'_', 0xBD}, {u'.', u'>', 0xBE}, {u'/', u'?', 0xBF},
                                     {u'`', u'~', 0xC0}, {u'[', u'{', 0xDB}, {u'\\', u'|', 0xDC},
                                     {u']', u'}', 0xDD}, {u'\'', u'"', 0xDE}};
  for (const Punct& p : kPunct) {
    if (c == p.plain) return KeyStroke{p.vk};
    if (c == p.shifted) return KeyStroke{p.vk, true};
  }
  return std::nullopt;
}

// Holds a view, so the text must outlive the reader. The position only moves forward, so one
// reader serves one pass.
class Reader {
 public:
  explicit Reader(std::u16string_view text) : text_(text) {}

  // Empty text succeeds with no strokes. On failure `out` may already hold the items read before
  // the bad one.
  bool ReadAll(std::vector<KeyStroke>& out) {
    while (pos_ < text_.size())
      if (!ReadItem(out, {})) return false;
    return true;
  }

 private:
  // One key, {named key}, modifier + item, or (group), with the modifiers
  // that apply to it.
  bool ReadItem(std::vector<KeyStroke>& out, KeyStroke mods) {
    // Both loops check for the end before calling, so this catches a modifier with nothing after
    // it, such as a lone "+".
    if (pos_ >= text_.size()) return false;
    char16_t c = text_[pos_++];
    switch (c) {
      // `mods` is a copy, so "+ab" shifts only the a, while "+(ab)" shifts both. Modifiers add up:
      // "^+a" has ctrl and shift.
      case u'+': mods.shift = true; return ReadItem(out, mods);
      case u'^': mods.ctrl = true; return ReadItem(out, mods);
      case u'%': mods.alt = true; return ReadItem(out, mods);
      case u'~': return Add(out, {VK_RETURN}, mods, 1);
      case u'(': {
        while (pos_ < text_.size() && text_[pos_] != u')')
          if (!ReadItem(out, mods)) return false;
        // The loop stops either at the closing parenthesis or at the end of the text; the latter
        // is an unclosed group. "()" is valid and adds nothing.
        if (pos_ >= text_.size()) return false;
        ++pos_;
        return true;
      }
      case u')': case u'}': return false;
      case u'{': return ReadBraces(out, mods);
      default: {
        std::optional<KeyStroke> stroke = StrokeForChar(c);
        return stroke && Add(out, *stroke, mods, 1);
      }
    }
  }

  // {NAME}, {NAME n}, or a brace around one literal character ("{+}", "{}}").
  bool ReadBraces(std::vector<KeyStroke>& out, KeyStroke mods) {
    size_t close = text_.find(u'}', pos_ + 1);  // "{}}" holds a literal "}"
    if (close == std::u16string_view::npos) return false;
    std::u16string_view inside = text_.substr(pos_, close - pos_);
    pos_ = close + 1;
    int32_t count = 1;
    size_t space = inside.find(u' ');
    // A space in first place is the key itself, so "{ }" types a space. Otherwise a count follows:
    // "{LEFT 12}" gives 1, then 12.
    if (space != std::u16string_view::npos && space > 0) {
      std::u16string_view digits = inside.substr(space + 1);
      // Four digits keep one item to at most 9999 strokes. A count of 0 is accepted and adds none.
      if (digits.empty() || digits.size() > 4) return false;
      count = 0;
      for (char16_t d : digits) {
        if (d < u'0' || d > u'9') return false;
        count = count * 10 + (d - u'0');
      }
      inside = inside.substr(0, space);
    }
    if (inside.size() == 1) {
      std::optional<KeyStroke> stroke = StrokeForChar(inside[0]);
      return stroke && Add(out, *stroke, mods, count);
    }
    int32_t vk = KeyForName(inside);
    return vk != 0 && Add(out, {vk}, mods, count);
  }

  // Shift is merged, because a character such as 'A' brings its own; ctrl and alt come only from
  // the modifiers. The result is always true, so callers can chain it after a lookup that may
  // fail.
  static bool Add(std::vector<KeyStroke>& out, KeyStroke stroke, const KeyStroke& mods, int32_t count) {
    stroke.shift = stroke.shift || mods.shift;
    stroke.ctrl = mods.ctrl;
    stroke.alt = mods.alt;
    for (int32_t i = 0; i < count; ++i) out.push_back(stroke);
    return true;
  }

  std::u16string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<KeyStroke>> ParseSendKeys(std::u16string_view keys) {
  std::vector<KeyStroke> strokes;
  if (!Reader(keys).ReadAll(strokes)) return std::nullopt;
  return strokes;
}

}  // namespace win32
