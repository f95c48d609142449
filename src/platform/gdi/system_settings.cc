/*
 * Builds the colours, metrics and fonts that the system queries answer from. Classic fills in the
 * whole scheme; ForTests starts from it and replaces only the fonts, so a changed colour or metric
 * in Classic reaches the tests too. Each call returns a separate object, and changing one leaves
 * the others alone.
 */
#include "platform/gdi/system_settings.h"

#include <cstring>

#include "platform/gdi/font.h"

namespace gdi {

LOGFONTA MakeLogFont(const char* face, int32_t height, int32_t weight) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  // A face name that does not fit is cut one character short of the array; strncpy fills the space
  // after a shorter one with zeros.
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  return lf;
}

SystemSettings SystemSettings::Classic() {
  SystemSettings s;
  auto& c = s.colors;
  c[COLOR_SCROLLBAR] = RGB(212, 208, 200);
  c[COLOR_BACKGROUND] = RGB(58, 110, 165);
  c[COLOR_ACTIVECAPTION] = RGB(10, 36, 106);
  c[COLOR_INACTIVECAPTION] = RGB(128, 128, 128);
  c[COLOR_MENU] = RGB(212, 208, 200);
  c[COLOR_WINDOW] = RGB(255, 255, 255);
  c[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
  c[COLOR_MENUTEXT] = RGB(0, 0, 0);
  c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
  c[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
  c[COLOR_ACTIVEBORDER] = RGB(212, 208, 200);
  c[COLOR_INACTIVEBORDER] = RGB(212, 208, 200);
  c[COLOR_APPWORKSPACE] = RGB(128, 128, 128);
  c[COLOR_HIGHLIGHT] = RGB(10, 36, 106);
  c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
  c[COLOR_BTNFACE] = RGB(212, 208, 200);
  c[COLOR_BTNSHADOW] = RGB(128, 128, 128);
  c[COLOR_GRAYTEXT] = RGB(128, 128, 128);
  c[COLOR_BTNTEXT] = RGB(0, 0, 0);
  c[COLOR_INACTIVECAPTIONTEXT] = RGB(212, 208, 200);
  c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
  c[COLOR_3DDKSHADOW] = RGB(64, 64, 64);
  c[COLOR_3DLIGHT] = RGB(212, 208, 200);
  c[COLOR_INFOTEXT] = RGB(0, 0, 0);
  c[COLOR_INFOBK] = RGB(255, 255, 225);
  // Without this entry index 25 would stay at the array's initial 0, which reads as black.
  c[25] = RGB(181, 181, 181);
  c[COLOR_HOTLIGHT] = RGB(0, 0, 128);
  c[COLOR_GRADIENTACTIVECAPTION] = RGB(166, 202, 240);
  c[COLOR_GRADIENTINACTIVECAPTION] = RGB(192, 192, 192);
  c[COLOR_MENUHILIGHT] = RGB(10, 36, 106);
  c[COLOR_MENUBAR] = RGB(212, 208, 200);

  NONCLIENTMETRICSA& n = s.nonclient;
  n.cbSize = sizeof(NONCLIENTMETRICSA);
  n.iBorderWidth = 1;
  n.iScrollWidth = 16;
  n.iScrollHeight = 16;
  n.iCaptionWidth = 18;
  n.iCaptionHeight = 18;
  // By GDI convention a negative height measures the characters themselves and a positive one the
  // whole cell, so -11 here and 13 in ForTests are not on the same scale.
  n.lfCaptionFont = MakeLogFont("Tahoma", -11, FW_BOLD);
  n.iSmCaptionWidth = 12;
  n.iSmCaptionHeight = 15;
  n.lfSmCaptionFont = MakeLogFont("Tahoma", -11, FW_BOLD);
  n.iMenuWidth = 18;
  n.iMenuHeight = 18;
  n.lfMenuFont = MakeLogFont("Tahoma", -11);
  n.lfStatusFont = MakeLogFont("Tahoma", -11);
  n.lfMessageFont = MakeLogFont("Tahoma", -11);
  s.icon_title_font = MakeLogFont("Tahoma", -11);

  // The caption, small caption and menu heights are each one more than in the record above (18 +
  // 1, 15 + 1, 18 + 1), so a change to one set needs the same change in the other. The screen's
  // size is absent because GetSystemMetrics takes it from the session.
  s.metrics = {
      {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16}, {SM_CYCAPTION, 19},
      {SM_CXBORDER, 1}, {SM_CYBORDER, 1}, {SM_CXICON, 32}, {SM_CYICON, 32},
      {SM_CYMENU, 19}, {SM_CXEDGE, 2}, {SM_CYEDGE, 2}, {SM_CXSMICON, 16},
      {SM_CYSMICON, 16}, {SM_CYSMCAPTION, 16}, {SM_CXMENUCHECK, 13}, {SM_CYMENUCHECK, 13},
  };
  return s;
}

SystemSettings SystemSettings::ForTests() {
  SystemSettings s = Classic();
  NONCLIENTMETRICSA& n = s.nonclient;
  // Each font that Classic sets has to be replaced here; one left out would keep Tahoma and make
  // measurements depend on the machine. The captions stay bold as in Classic, and the bar heights
  // are not adjusted to the new font.
  n.lfCaptionFont = MakeLogFont(kBuiltinFontFace, 13, FW_BOLD);
  n.lfSmCaptionFont = MakeLogFont(kBuiltinFontFace, 13, FW_BOLD);
  n.lfMenuFont = MakeLogFont(kBuiltinFontFace, 13);
  n.lfStatusFont = MakeLogFont(kBuiltinFontFace, 13);
  n.lfMessageFont = MakeLogFont(kBuiltinFontFace, 13);
  s.icon_title_font = MakeLogFont(kBuiltinFontFace, 13);
  return s;
}

}  // namespace gdi
