#include "app/cli/visible_text.h"

#include "addin/engine/node_dump.h"
#include "platform/com/text.h"

namespace app {

std::string VisibleText(std::u16string_view text) {
  std::u16string shown;
  shown.reserve(text.size());
  for (char16_t c : text) {
    if (!engine::IsUnsafeOutputChar(c)) {
      shown.push_back(c);
    } else if (c < 0x20) {
      // The control pictures follow the order of the control codes, so ESC, 0x1B, becomes U+241B.
      shown.push_back(static_cast<char16_t>(0x2400 + c));
    } else if (c == 0x7F) {
      shown.push_back(u'\u2421');
    } else {
      constexpr char16_t kHex[] = u"0123456789ABCDEF";
      shown += u"<U+";
      // Takes four bits at a time from the top, so 0x202E gives 2, 0, 2, E.
      for (int shift = 12; shift >= 0; shift -= 4) shown.push_back(kHex[(c >> shift) & 0xF]);
      shown.push_back(u'>');
    }
  }
  return com::ToUtf8(shown);
}

std::string VisibleText(std::string_view utf8) {
  bool plain = true;
  // Printable ASCII is returned as it is; one byte outside it sends the whole string through
  // UTF-16.
  for (unsigned char c : utf8) plain = plain && c >= 0x20 && c < 0x7F;
  return plain ? std::string(utf8) : VisibleText(com::FromUtf8(utf8));
}

}  // namespace app
