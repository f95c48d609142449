// Everything the system would report about itself: colours, metrics, the
// non-client metrics record and the icon-title font (the screen's size and
// depth are the session's). One object per session; tests fix it so
// drawings do not drift.
#pragma once

#include <array>
#include <map>

#include "platform/gdi/wintypes.h"

namespace gdi {

struct SystemSettings {
  std::array<COLORREF, kSysColorCount> colors{};
  std::map<int, int> metrics;  // GetSystemMetrics; absent indexes give 0
  NONCLIENTMETRICSA nonclient;  // cbSize is ignored; the caller's is checked
  LOGFONTA icon_title_font;
  // Let a test make SystemParametersInfoA fail for one of the two records.
  bool nonclient_available = true;
  bool icon_title_font_available = true;

  // The classic Windows scheme with Tahoma fonts (drawn with DejaVu Sans).
  static SystemSettings Classic();
  // The classic scheme with every font the built-in bitmap font, 13 pixels
  // high, so measurements and pixels never depend on the machine.
  static SystemSettings ForTests();
};

LOGFONTA MakeLogFont(const char* face, int32_t height, int32_t weight = FW_NORMAL);

}  // namespace gdi
