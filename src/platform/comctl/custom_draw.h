// The WM_NOTIFY records the control sends its window while it paints.
#pragma once

#include <cstdint>

#include "platform/gdi/wintypes.h"
#include "platform/win32/context.h"
#include "platform/win32/types.h"

namespace comctl {

struct NMHDR {
  win32::HWND hwndFrom{};
  uint32_t idFrom = 0;
  int32_t code = 0;
};

struct NMCUSTOMDRAW {
  NMHDR hdr;
  uint32_t dwDrawStage = 0;
  gdi::HDC hdc;
  gdi::RECT rc;
  uint32_t dwItemSpec = 0;  // the node's Index at the time of drawing
  uint32_t uItemState = 0;
  int32_t lItemlParam = 0;
};

struct NMTVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  gdi::COLORREF clrText = 0;
  gdi::COLORREF clrTextBk = 0;
  int32_t iLevel = 0;
};

// The header of a notification whose record is pinned at lParam, or null.
// A receiver reads the header first and the whole record once it knows the
// code, as it would cast the pointer on the real platform.
inline NMHDR* NotifyHeaderFromLParam(win32::LPARAM lParam) {
  if (auto* cd = win32::StructFromLParam<NMTVCUSTOMDRAW>(lParam)) return &cd->nmcd.hdr;
  return win32::StructFromLParam<NMHDR>(lParam);
}

inline NMTVCUSTOMDRAW* CustomDrawFromLParam(win32::LPARAM lParam) {
  return win32::StructFromLParam<NMTVCUSTOMDRAW>(lParam);
}

}  // namespace comctl
