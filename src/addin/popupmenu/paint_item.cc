/*
 * Draws one menu item per call through a short-lived painter that holds references to the record,
 * settings and request. The background picture goes down first, then a separator, header, disabled
 * or ordinary body, and the icon column last, on top of the fill. The steps communicate through
 * the device context and text_rect_: Background sets the text colour, and TextRectangle must run
 * before Text. The one thing carried from call to call is the caller's last_disabled.
 */
#include "addin/popupmenu/paint_item.h"

#include <string>

#include "addin/popupmenu/api_and_callbacks.h"
#include "addin/popupmenu/measure_item.h"
#include "platform/com/text.h"

namespace popupmenu {

namespace {

using gdi::HDC;
using gdi::RECT;

constexpr int32_t kIconSize = 16;

void FillSolid(HDC dc, const RECT& r, gdi::COLORREF colour) {
  gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
  gdi::FillRect(dc, &r, brush);
  gdi::DeleteObject(brush);
}

// System colour brushes belong to the system, so unlike the one in FillSolid this brush is not
// deleted.
void FillSysColour(HDC dc, const RECT& r, int index) { gdi::FillRect(dc, &r, gdi::GetSysColorBrush(index)); }

// Only the top edge is drawn, which gives a dark row with a light row below it.
void EtchedLine(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  RECT line{left, top, right, bottom};
  gdi::DrawEdge(dc, &line, gdi::EDGE_ETCHED, gdi::BF_TOP);
}

class ItemPainter {
 public:
  ItemPainter(const tMenuItem& item, const DrawSettings& s, const DrawRequest& q)
      : item_(item), s_(s), q_(q), dc_(q.dc), h_(s.default_height),
        l_(q.rect.left), t_(q.rect.top), r_(q.rect.right), b_(q.rect.bottom) {}

  // For an item whose top is 100, the separator's two rows are 102 and 103. A header is drawn as
  // one only while the request says disabled; otherwise it takes the ordinary path.
  void Paint(int32_t index, int32_t& last_disabled) {
    gdi::SetBkMode(dc_, gdi::TRANSPARENT);
    if (HasPicture()) s_.picture->Tile(dc_, q_.rect);
    if (item_.IsSeparator()) {
      EtchedLine(dc_, l_, t_ + 2, r_, t_ + 4);
    } else if (q_.disabled && item_.bHeader) {
      Header();
    } else if (q_.disabled) {
      Disabled(index, last_disabled);
    } else {
      Background(q_.selected);
      TextRectangle();
      Text();
    }
    IconColumn();
  }

 private:
  bool HasPicture() const { return s_.picture != nullptr && s_.picture->HasPicture(); }
  bool Checked() const { return q_.checked || item_.bRadioCheck; }
  bool HasIcon() const { return item_.lIconIndex > -1; }
  bool KeyboardSelected() const { return q_.from_keyboard && q_.selected; }

  // A background of a colour: gradient or solid when selected; when not
  // selected a background picture stays as it is.
  void Fill(const RECT& r, gdi::COLORREF colour, bool selected) {
    // The gradient runs from the given colour to the menu colour.
    if (selected && s_.gradient) {
      mAPIAndCallbacks::GradientFillRect(dc_, r, colour, gdi::GetSysColor(gdi::COLOR_MENU), false);
    } else if (selected || !HasPicture()) {
      FillSolid(dc_, r, colour);
    }
  }

  // Highlight or normal colours, the icon column kept in the menu colour
  // when it shows something; sets the text colour.
  void Background(bool selected) {
    const gdi::COLORREF back = gdi::GetSysColor(selected ? gdi::COLOR_HIGHLIGHT : gdi::COLOR_MENU);
    const gdi::COLORREF text = gdi::GetSysColor(selected ? gdi::COLOR_HIGHLIGHTTEXT : gdi::COLOR_MENUTEXT);
    if (HasIcon() || Checked()) {
      // With l = 0 and h = 22 the column covers pixels 0 to 20 and the rest starts at 22, leaving
      // pixel 21 as it was. The column is filled even over a background picture.
      FillSysColour(dc_, {l_, t_, l_ + h_ - 1, b_}, gdi::COLOR_MENU);
      Fill({l_ + h_, t_, r_, b_}, back, selected);
    } else {
      Fill(q_.rect, back, selected);
    }
    gdi::SetTextColor(dc_, text);
  }

  void Header() {
    RECT r = q_.rect;
    gdi::COLORREF kept_back = 0;
    if (s_.header_separator) {
      // Centres the two-pixel line: an item 22 high gets it on rows 10 and 11 from its top.
      const int32_t m = t_ + (b_ - t_ - 2) / 2;
      EtchedLine(dc_, l_, m, r_, m + 2);
      // The text breaks the line on the menu colour, whatever background
      // colour earlier drawing left in the device context.
      gdi::SetBkMode(dc_, gdi::OPAQUE);
      kept_back = gdi::SetBkColor(dc_, gdi::GetSysColor(gdi::COLOR_MENU));
      gdi::SetTextColor(dc_, gdi::GetSysColor(gdi::COLOR_MENUTEXT));
    } else {
      gdi::InflateRect(&r, -1, -2);
      FillSysColour(dc_, r, gdi::COLOR_INACTIVECAPTION);
      gdi::SetTextColor(dc_, gdi::GetSysColor(gdi::COLOR_INACTIVECAPTIONTEXT));
    }
    const std::u16string text(com::Trim(item_.sCaption));
    if (!text.empty() && s_.metrics != nullptr) {
      gdi::HGDIOBJ kept = gdi::SelectObject(dc_, s_.metrics->FontHandle(SMCaptionFont));
      // The added spaces are painted opaque as well, so they leave a gap between the words and the
      // line on both sides.
      const std::string ansi = com::ToAnsi(u" " + text + u" ");
      RECT place{r.left, t_, r.right, b_};
      gdi::DrawTextA(dc_, ansi.c_str(), -1, &place, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
      gdi::SelectObject(dc_, kept);
    }
    if (s_.header_separator) {
      gdi::SetBkMode(dc_, gdi::TRANSPARENT);
      gdi::SetBkColor(dc_, kept_back);
    }
  }

  // The background changes only by keyboard, or back to normal when the
  // highlight leaves the disabled item it was painted on: the system
  // highlights a disabled item under the mouse, which should show nothing.
  void Disabled(int32_t index, int32_t& last_disabled) {
    // Say item 3 is highlighted by an arrow key: last_disabled becomes 3. When the mouse then
    // takes the highlight away, the index matches and the normal background returns. Had the mouse
    // highlighted it first, neither condition would hold and nothing would be filled.
    if (q_.from_keyboard || (index == last_disabled && !q_.selected)) {
      last_disabled = index;
      Background(q_.selected);
    }
    TextRectangle();
    // A light copy one pixel down and right, with the grey text over it, gives the embossed look.
    // On a keyboard highlight the light copy is left out.
    if (!KeyboardSelected()) {
      gdi::SetTextColor(dc_, gdi::GetSysColor(gdi::COLOR_3DHILIGHT));
      gdi::OffsetRect(&text_rect_, 1, 1);
      Text();
      gdi::OffsetRect(&text_rect_, -1, -1);
    }
    gdi::SetTextColor(dc_, gdi::GetSysColor(gdi::COLOR_GRAYTEXT));
    Text();
    gdi::SetTextColor(dc_, gdi::GetSysColor(gdi::COLOR_MENUTEXT));
  }

  // One text line high, centred in the first h pixels; it reaches from
  // after the icon column to the item's right edge, so neither the caption
  // nor the shortcut column is clipped.
  void TextRectangle() {
    const gdi::SIZE size = MeasureText(dc_, item_.sCaption);
    text_rect_ = {l_ + h_ + 2, t_, r_, t_ + size.cy};
    // For text 13 high in an item of 22 the shift is 4. Text taller than h stays at the top
    // instead of moving above the item.
    if (h_ - size.cy > 0) gdi::OffsetRect(&text_rect_, 0, (h_ - size.cy) / 2);
  }

  void Text() {
    // Stays null unless the item is a default one with metrics at hand, and the test at the end
    // relies on that.
    gdi::HFONT bold;
    gdi::HGDIOBJ kept;
    if (item_.bDefault && s_.metrics != nullptr) {
      bold = s_.metrics->BoldenedFontHandle(MenuFOnt);
      kept = gdi::SelectObject(dc_, bold);
    }
    RECT r = text_rect_;
    const std::string caption = com::ToAnsi(com::Trim(item_.sCaption));
    gdi::DrawTextA(dc_, caption.c_str(), -1, &r, 0);
    const std::u16string shortcut(com::Trim(item_.sShortcut));
    if (!shortcut.empty()) {
      // The shortcut shares the caption's line; only its left edge differs, counted from the
      // item's left.
      r = text_rect_;
      r.left = l_ + item_.lShortcutLeft;
      const std::string keys = com::ToAnsi(shortcut);
      gdi::DrawTextA(dc_, keys.c_str(), -1, &r, 0);
    }
    if (bold) {
      // The old font goes back first, since GDI does not delete a font properly while it is
      // selected. The bold one is new on each call and is this method's to delete.
      gdi::SelectObject(dc_, kept);
      gdi::DeleteObject(bold);
    }
  }

  // The cases are tried in order: selection wins over colour depth, and the pattern is used only
  // on low-colour displays with highlight_checked on. Without a pattern bitmap nothing is painted
  // and the column's colour shows.
  void CheckSquare(const RECT& square) {
    if (q_.selected) {
      FillSysColour(dc_, square, gdi::COLOR_BTNFACE);
    } else if (mAPIAndCallbacks::IsHighColourDisplay()) {
      FillSolid(dc_, square, mAPIAndCallbacks::LightenColour(gdi::GetSysColor(gdi::COLOR_BTNFACE)));
    } else if (!s_.highlight_checked) {
      FillSysColour(dc_, square, gdi::COLOR_BTNFACE);
    } else if (s_.pattern) {
      gdi::HBRUSH brush = gdi::CreatePatternBrush(s_.pattern);
      gdi::FillRect(dc_, &square, brush);
      gdi::DeleteObject(brush);
    }
  }

  void Mark(int32_t x) {
    const bool radio = item_.bRadioCheck;
    const int32_t icon = radio ? s_.option_icon : s_.tick_icon;
    // An image-list index of -1 means no custom mark, and the system's glyph is drawn instead, in
    // a square 4 pixels smaller than the menu height metric.
    if (icon != -1) {
      if (q_.disabled) mAPIAndCallbacks::ImageListDrawIconDisabled(dc_, s_.image_list, icon, x + 1, t_ + 4, kIconSize);
      else mAPIAndCallbacks::ImageListDrawIcon(dc_, s_.image_list, icon, x + 1, t_ + 4);
      return;
    }
    const int32_t s = gdi::GetSystemMetrics(gdi::SM_CYMENU);
    const RECT glyph{x + 1, t_ + 4, x + 1 + s - 4, t_ + 4 + s - 4};
    gdi::UINT state = radio ? gdi::DFCS_MENUBULLET : gdi::DFCS_MENUCHECK;
    if (q_.disabled) state |= gdi::DFCS_INACTIVE;
    mAPIAndCallbacks::DrawFrameControlTransparent(dc_, glyph, gdi::DFC_MENU, state);
  }

  void IconColumn() {
    // With h = 22 this is l + 2, so a 16-pixel icon drawn at x + 1 covers pixels 3 to 18 of the
    // column.
    const int32_t x = l_ + (h_ - 18) / 2;
    if (Checked()) {
      RECT square{l_, t_ + 2, l_ + h_ - 1, t_ + h_};
      // The square comes before the mark, which it would otherwise cover, and the sunken edge is
      // drawn over both. Disabled items keep their background here.
      if (!q_.disabled) CheckSquare(square);
      if (!HasIcon()) Mark(x);
      gdi::DrawEdge(dc_, &square, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
    } else if (q_.selected && HasIcon() && (!q_.disabled || q_.from_keyboard)) {
      RECT frame{l_, t_, l_ + h_ - 1, t_ + h_};
      gdi::DrawEdge(dc_, &frame, gdi::BDR_RAISEDINNER, gdi::BF_RECT);
    }
    if (!HasIcon()) return;
    if (q_.disabled)
      mAPIAndCallbacks::ImageListDrawIconDisabled(dc_, s_.image_list, item_.lIconIndex, x + 1, t_ + 4, kIconSize);
    else
      mAPIAndCallbacks::ImageListDrawIcon(dc_, s_.image_list, item_.lIconIndex, x + 1, t_ + 4);
  }

  const tMenuItem& item_;
  const DrawSettings& s_;
  const DrawRequest& q_;
  HDC dc_;
  int32_t h_, l_, t_, r_, b_;
  // Set by TextRectangle; Disabled shifts it by one pixel and back around the light copy.
  RECT text_rect_{};
};

}  // namespace

void DrawMenuItem(const tMenuItem& item, int32_t index, const DrawSettings& settings, const DrawRequest& request,
                  int32_t& last_disabled) {
  ItemPainter(item, settings, request).Paint(index, last_disabled);
}

}  // namespace popupmenu
