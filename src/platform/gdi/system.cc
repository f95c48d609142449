// System colours, metrics, parameters and OLE colour translation.
#include <cstring>

#include "platform/gdi/gdi.h"

namespace gdi {

// The top byte decides how the other three are read. A refused colour leaves *result unwritten,
// and a null result still gets the verdict in the return value.
HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE, COLORREF* result) {
  GraphicsState& ctx = Graphics();
  COLORREF out;
  switch (color >> 24) {
    case 0x00:  // plain RGB
    case 0x02:  // palette-relative RGB: without a palette, the RGB itself
      out = color & 0x00FFFFFFu;
      break;
    case 0x80: {
      // All 24 low bits form the index, so 0x80000100 is index 256 and is refused, not wrapped to
      // 0.
      uint32_t index = color & 0x00FFFFFFu;
      if (index >= static_cast<uint32_t>(kSysColorCount)) return E_INVALIDARG;
      out = ctx.settings().colors[index];
      break;
    }
    default:  // palette indexes need a palette; anything else is not a colour
      return E_INVALIDARG;
  }
  if (result) *result = out;
  return S_OK;
}

COLORREF GetSysColor(int index) {
  GraphicsState& ctx = Graphics();
  // 0 is also black, so the caller cannot tell a bad index from a black entry.
  if (index < 0 || index >= kSysColorCount) return 0;
  return ctx.settings().colors[index];
}

HBRUSH GetSysColorBrush(int index) { return Graphics().SysColorBrush(index); }

int GetSystemMetrics(int index) {
  GraphicsState& ctx = Graphics();
  // The screen's size comes from the session, ahead of the map, so entries for these two indexes
  // in metrics would have no effect.
  if (index == SM_CXSCREEN) return ctx.screen().width;
  if (index == SM_CYSCREEN) return ctx.screen().height;
  const auto& metrics = ctx.settings().metrics;
  auto it = metrics.find(index);
  return it == metrics.end() ? 0 : it->second;
}

BOOL SystemParametersInfoA(UINT action, UINT, void* data, UINT) {
  GraphicsState& ctx = Graphics();
  const SystemSettings& s = ctx.settings();
  if (!data) return FALSE;
  switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
      auto* record = static_cast<NONCLIENTMETRICSA*>(data);
      // The caller states its record size in cbSize, which must match before the whole record is
      // copied over it.
      if (record->cbSize != sizeof(NONCLIENTMETRICSA) || !s.nonclient_available) return FALSE;
      NONCLIENTMETRICSA copy = s.nonclient;
      copy.cbSize = record->cbSize;
      std::memcpy(record, &copy, sizeof copy);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      if (!s.icon_title_font_available) return FALSE;
      // LOGFONTA has no size field to check, so data must point to room for a whole record.
      std::memcpy(data, &s.icon_title_font, sizeof(LOGFONTA));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace gdi
