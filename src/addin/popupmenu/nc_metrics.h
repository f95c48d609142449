// cNCMetrics: the system's non-client metrics and the fonts made from
// them. The menu object keeps one, created when first needed, for its menu
// font, the bold font of default items and the small caption font.
#pragma once

#include <array>
#include <cstdint>

#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/gdi/gdi.h"
#include "platform/session/session.h"

namespace popupmenu {

enum CNCMetricsFontTypes : int32_t {
  IconFont = 1,
  CaptionFont = 2,
  SMCaptionFont = 3,
  MenuFOnt = 4,
  StatusFont = 5,
  MessageFont = 6,
};

class cNCMetrics : public com::Object {
 public:
  cNCMetrics() = default;
  ~cNCMetrics() override;
  cNCMetrics(const cNCMetrics&) = delete;
  cNCMetrics& operator=(const cNCMetrics&) = delete;
  std::u16string_view TypeName() const override { return u"cNCMetrics"; }

  // Members in their interface order.
  bool GetMetrics();
  // Cached, owned by this object. A type outside 1 to 6 raises error 9.
  gdi::HFONT FontHandle(CNCMetricsFontTypes eFontNum);
  // A new font the caller deletes: 400 → 700, 700 and above → 900.
  gdi::HFONT BoldenedFontHandle(CNCMetricsFontTypes eFontNum);
  int32_t CaptionHeight() const { return ncm_.iCaptionHeight; }
  int32_t CaptionWIdth() const { return ncm_.iCaptionWidth; }
  int32_t MenuHeight() const { return ncm_.iMenuHeight; }
  int32_t MenuWidth() const { return ncm_.iMenuWidth; }
  int32_t ScrollHeight() const { return ncm_.iScrollHeight; }
  int32_t ScrollWidth() const { return ncm_.iScrollWidth; }
  int32_t SMCaptionHeight() const { return ncm_.iSmCaptionHeight; }
  int32_t SMCaptionWIdth() const { return ncm_.iSmCaptionWidth; }
  int32_t BorderWidth() const { return ncm_.iBorderWidth; }
  com::Variant ClearUp();

 private:
  // The LOGFONT of a type, or null outside 1 to 6.
  const gdi::LOGFONTA* LogFontOf(int32_t type) const;

  session::Ref session_;  // the session the fonts belong to
  gdi::NONCLIENTMETRICSA ncm_;
  gdi::LOGFONTA icon_font_;
  std::array<gdi::HFONT, 6> fonts_{};
};

}  // namespace popupmenu
