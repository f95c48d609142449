/*
 * Splits a caption into display text, flags and shortcut text, and finds its mnemonic.
 * ParseCaption settles a leading dash first, runs TakeMarker once for each column marker, then
 * cuts at the first tab. The ampersand is left in the displayed text; AcceleratorOf reads it
 * separately.
 */
#include "addin/popupmenu/captions.h"

#include "platform/com/text.h"

namespace popupmenu {

namespace {

// Removes the first lone marker (reporting it) and turns doubled markers
// into single characters.
std::u16string TakeMarker(std::u16string_view text, char16_t marker, bool* found) {
  std::u16string out;
  out.reserve(text.size());
  // Pairs are taken from the left: "A|||B" gives one literal bar, then a lone marker, so the
  // result is "A|B" with found set.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != marker) {
      out.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == marker) {
      out.push_back(marker);
      ++i;
    } else if (!*found) {
      *found = true;
    } else {
      out.push_back(marker);
    }
  }
  return out;
}

}  // namespace

ParsedCaption ParseCaption(std::u16string_view caption) {
  ParsedCaption parsed;
  // Tested before the header prefix, or a lone dash would become a header with no text.
  if (caption == u"-") {
    parsed.separator = true;
    parsed.displayed.assign(1, u'-');
    return parsed;
  }
  if (!caption.empty() && caption.front() == u'-') {
    parsed.header = true;
    caption.remove_prefix(1);
  }
  // Markers go before the tab split, so one in the shortcut part counts too.
  std::u16string text = TakeMarker(caption, u'|', &parsed.menu_bar_break);
  text = TakeMarker(text, u'^', &parsed.menu_break);
  if (size_t tab = text.find(u'\t'); tab != std::u16string::npos) {
    parsed.has_shortcut = true;
    parsed.shortcut_text = text.substr(tab + 1);
    text.resize(tab);
  }
  parsed.displayed = std::move(text);
  return parsed;
}

std::u16string AcceleratorOf(std::u16string_view text) {
  size_t amp = text.find(u'&');
  if (amp == std::u16string_view::npos || amp + 1 >= text.size()) return {};
  return std::u16string(1, com::UpperChar(text[amp + 1]));
}

}  // namespace popupmenu
