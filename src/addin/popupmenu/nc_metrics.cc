/*
 * Reads the system's metric records once per GetMetrics call and makes fonts from them on demand,
 * keeping those from FontHandle until ClearUp while BoldenedFontHandle's go to the caller.
 */
#include "addin/popupmenu/nc_metrics.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"

namespace popupmenu {

cNCMetrics::~cNCMetrics() {
  // Once the session has ended, the fonts went with it.
  session_.Run([&] { ClearUp(); });
}

// Cached fonts go first because they were made from the old records. If only the second read
// fails, the result is false but ncm_ is already refreshed.
bool cNCMetrics::GetMetrics() {
  ClearUp();
  ncm_.cbSize = sizeof(gdi::NONCLIENTMETRICSA);
  if (!gdi::SystemParametersInfoA(gdi::SPI_GETNONCLIENTMETRICS, 0, &ncm_, 0)) return false;
  return gdi::SystemParametersInfoA(gdi::SPI_GETICONTITLELOGFONT, 0, &icon_font_, 0) != 0;
}

const gdi::LOGFONTA* cNCMetrics::LogFontOf(int32_t type) const {
  switch (type) {
    case IconFont: return &icon_font_;
    case CaptionFont: return &ncm_.lfCaptionFont;
    case SMCaptionFont: return &ncm_.lfSmCaptionFont;
    case MenuFOnt: return &ncm_.lfMenuFont;
    case StatusFont: return &ncm_.lfStatusFont;
    case MessageFont: return &ncm_.lfMessageFont;
    default: return nullptr;
  }
}

gdi::HFONT cNCMetrics::FontHandle(CNCMetricsFontTypes eFontNum) {
  const gdi::LOGFONTA* lf = LogFontOf(eFontNum);
  if (!lf) throw com::Error(com::kErrSubscriptOutOfRange, u"cNCMetrics", u"Subscript out of range");
  // Types 1 to 6 map to slots 0 to 5; the check above keeps the index in range.
  gdi::HFONT& cached = fonts_[eFontNum - 1];
  if (!cached) cached = gdi::CreateFontIndirectA(lf);
  return cached;
}

gdi::HFONT cNCMetrics::BoldenedFontHandle(CNCMetricsFontTypes eFontNum) {
  const gdi::LOGFONTA* lf = LogFontOf(eFontNum);
  gdi::LOGFONTA bold = lf ? *lf : gdi::LOGFONTA{};
  bold.lfWeight = bold.lfWeight < gdi::FW_BOLD ? gdi::FW_BOLD : gdi::FW_HEAVY;
  return gdi::CreateFontIndirectA(&bold);
}

com::Variant cNCMetrics::ClearUp() {
  for (gdi::HFONT& font : fonts_) {
    if (font) gdi::DeleteObject(font);
    // Emptying the slot makes the next FontHandle create a font anew and a repeated ClearUp
    // harmless.
    font = gdi::HFONT();
  }
  return com::Variant();
}

}  // namespace popupmenu
