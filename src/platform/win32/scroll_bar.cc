/*
 * Turns presses, drags and timer ticks into WM_VSCROLL for the owner, and draws the bar.
 * ArrowHeight and Thumb derive the parts from the place, range and position, and hit-testing,
 * dragging and painting share them, so what is seen is what is pressed. The mouse never moves pos_
 * directly: the owner gets the message, asks Requested and calls SetPos. The state set by
 * ButtonDown lasts until ButtonUp and steers the moves and ticks between them.
 */
#include "platform/win32/scroll_bar.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/timers.h"
#include "platform/win32/window_api.h"

namespace win32 {
namespace {

constexpr int32_t kMinThumb = 8;

}  // namespace

void VerticalScrollBar::SetRange(int32_t min, int32_t max, int32_t page) {
  min_ = min;
  // Keeps the range at one position or more, which Thumb divides by.
  max_ = std::max(min, max);
  page_ = std::max(1, page);
  SetPos(pos_);
}

// With 1 .. 5 and a page of 10 this is max(1, -4) = 1. It never falls below min_, as the clamp in
// SetPos requires.
int32_t VerticalScrollBar::max_pos() const { return std::max(min_, max_ - page_ + 1); }

void VerticalScrollBar::SetPos(int32_t pos) { pos_ = std::clamp(pos, min_, max_pos()); }

int32_t VerticalScrollBar::ArrowHeight() const {
  const int32_t width = place_.right - place_.left;
  // The buttons are square until the bar is shorter than twice its width, when they share its
  // height.
  return std::min(width, (place_.bottom - place_.top) / 2);
}

// For a track of 84 starting at 16, range 1 .. 100 and page 25, the size is 84 * 25 / 100 = 21 and
// the travel 63. Position 51 is 50 of 75 steps, so the top is 16 + 63 * 50 / 75 = 58. The products
// are 64-bit because large ranges would overflow.
void VerticalScrollBar::Thumb(int32_t* top, int32_t* bottom) const {
  const int32_t track_top = place_.top + ArrowHeight(), track_bottom = place_.bottom - ArrowHeight();
  const int32_t track = std::max(0, track_bottom - track_top);
  const int64_t range = static_cast<int64_t>(max_) - min_ + 1;
  int32_t size = static_cast<int32_t>(std::min<int64_t>(track, track * static_cast<int64_t>(page_) / range));
  size = std::min(track, std::max(size, kMinThumb));
  const int32_t travel = track - size;
  const int32_t steps = max_pos() - min_;
  *top = track_top + (steps > 0 ? static_cast<int32_t>(static_cast<int64_t>(travel) * (pos_ - min_) / steps) : 0);
  *bottom = *top + size;
}

int32_t VerticalScrollBar::HitTest(int32_t x, int32_t y) const {
  if (x < place_.left || x >= place_.right || y < place_.top || y >= place_.bottom) return -1;
  if (y < place_.top + ArrowHeight()) return SB_LINEUP;
  if (y >= place_.bottom - ArrowHeight()) return SB_LINEDOWN;
  int32_t top = 0, bottom = 0;
  Thumb(&top, &bottom);
  if (y < top) return SB_PAGEUP;
  if (y >= bottom) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

void VerticalScrollBar::BeginDrag(int32_t y) {
  dragging_ = true;
  drag_y_ = y;
  drag_pos_ = track_pos_ = pos_;
}

// Measures from where the drag began, not from the last move, so rounding does not add up and the
// owner may call SetPos meanwhile.
int32_t VerticalScrollBar::DragPos(int32_t y) const {
  int32_t top = 0, bottom = 0;
  Thumb(&top, &bottom);
  const int32_t travel = (place_.bottom - place_.top) - 2 * ArrowHeight() - (bottom - top);
  const int32_t steps = max_pos() - min_;
  if (travel <= 0 || steps <= 0) return pos_;
  // With 90 steps over 76 pixels, 3 pixels down give (270 + 38) / 76 = 4. Upward the half is
  // subtracted, giving -4, since division truncates toward zero.
  const int64_t moved = static_cast<int64_t>(y - drag_y_) * steps;
  // Rounded to the nearest position, as the thumb follows the pointer.
  const int64_t delta = (moved >= 0 ? moved + travel / 2 : moved - travel / 2) / travel;
  return static_cast<int32_t>(std::clamp<int64_t>(drag_pos_ + delta, min_, max_pos()));
}

// The result is not clamped: a line up from min_ gives min_ - 1, and SB_BOTTOM gives max_, past
// max_pos(). SetPos brings both back.
int32_t VerticalScrollBar::Requested(WPARAM wParam) const {
  switch (LOWORD(wParam)) {
    case SB_LINEUP: return pos_ - 1;
    case SB_LINEDOWN: return pos_ + 1;
    case SB_PAGEUP: return pos_ - page_;
    case SB_PAGEDOWN: return pos_ + page_;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return dragging_ ? track_pos_ : SignedHiWord(wParam);
    case SB_TOP: return min_;
    case SB_BOTTOM: return max_;
    default: return pos_;
  }
}

bool VerticalScrollBar::ButtonDown(HWND owner, int32_t x, int32_t y) {
  const int32_t code = HitTest(x, y);
  if (code < 0) return false;
  if (code == SB_THUMBTRACK) {
    BeginDrag(y);
  } else {
    pressed_ = code;
    pointer_ = {x, y};
    repeating_ = false;
    SendMessageA(owner, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    SetTimer(owner, kRepeatTimer, kRepeatDelay);
  }
  InvalidateRect(owner, &place_, 0);
  return true;
}

bool VerticalScrollBar::MouseMove(HWND owner, int32_t x, int32_t y) {
  // A held part only notes the pointer; the next tick decides whether to scroll.
  if (pressed_ >= 0) {
    pointer_ = {x, y};
    return true;
  }
  if (!dragging_) return false;
  // Stored before the message goes out, because the owner reads it while handling that message.
  track_pos_ = DragPos(y);
  SendMessageA(owner, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, track_pos_), 0);
  return true;
}

bool VerticalScrollBar::Timer(HWND owner, WPARAM id) {
  if (id != kRepeatTimer) return false;
  // A tick that arrives after the release stops the timer instead of scrolling.
  if (pressed_ < 0) {
    KillTimer(owner, kRepeatTimer);
    return true;
  }
  if (!repeating_) {
    repeating_ = true;
    // Setting the same timer id again replaces the long first delay with the short interval.
    SetTimer(owner, kRepeatTimer, kRepeatInterval);
  }
  // Tested afresh at each tick, since the thumb may have moved under the pointer. The timer runs
  // on, so scrolling resumes when the pointer returns.
  if (HitTest(pointer_.x, pointer_.y) == pressed_) SendMessageA(owner, WM_VSCROLL, MAKEWPARAM(pressed_, 0), 0);
  return true;
}

bool VerticalScrollBar::ButtonUp(HWND owner) {
  if (!dragging_ && pressed_ < 0) return false;
  if (pressed_ >= 0) KillTimer(owner, kRepeatTimer);
  pressed_ = -1;
  if (dragging_) {
    // Sent before dragging_ is cleared; otherwise Requested would fall back to the 16 bits in the
    // message.
    SendMessageA(owner, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, track_pos_), 0);
    dragging_ = false;
  }
  SendMessageA(owner, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  InvalidateRect(owner, &place_, 0);
  return true;
}

void VerticalScrollBar::Paint(HDC dc) const {
  if (place_.right <= place_.left || place_.bottom <= place_.top) return;
  const int32_t arrow = ArrowHeight();
  RECT up{place_.left, place_.top, place_.right, place_.top + arrow};
  RECT down{place_.left, place_.bottom - arrow, place_.right, place_.bottom};
  RECT track{place_.left, up.bottom, place_.right, down.top};
  // The track checkered in white and the face colour, dark where it is held.
  int32_t top = 0, bottom = 0;
  Thumb(&top, &bottom);
  // COLORREF has red in the low byte, the bitmap has it in the third: 0x0000FF becomes 0xFFFF0000.
  auto word = [](gdi::COLORREF c) { return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
  const uint32_t hilight = word(gdi::GetSysColor(gdi::COLOR_3DHILIGHT)), face = word(gdi::GetSysColor(gdi::COLOR_3DFACE));
  const uint32_t checker[4] = {hilight, face, face, hilight};
  gdi::HBITMAP pattern = gdi::CreateBitmap(2, 2, 1, 32, checker);
  gdi::HBRUSH brush = gdi::CreatePatternBrush(pattern);
  gdi::FillRect(dc, &track, brush);
  gdi::DeleteObject(brush);
  gdi::DeleteObject(pattern);
  if (pressed_ == SB_PAGEUP || pressed_ == SB_PAGEDOWN) {
    // The dark part runs from the arrow to the thumb on the side that is pressed.
    RECT held = pressed_ == SB_PAGEUP ? RECT{track.left, track.top, track.right, top}
                                      : RECT{track.left, bottom, track.right, track.bottom};
    gdi::FillRect(dc, &held, gdi::GetSysColorBrush(gdi::COLOR_3DDKSHADOW));
  }
  gdi::DrawFrameControl(dc, &up, gdi::DFC_SCROLL, gdi::DFCS_SCROLLUP | (pressed_ == SB_LINEUP ? gdi::DFCS_PUSHED : 0));
  gdi::DrawFrameControl(dc, &down, gdi::DFC_SCROLL,
                        gdi::DFCS_SCROLLDOWN | (pressed_ == SB_LINEDOWN ? gdi::DFCS_PUSHED : 0));
  // A bar too short for a track has a thumb of no height, which is not drawn.
  if (bottom > top) {
    RECT thumb{place_.left, top, place_.right, bottom};
    gdi::DrawEdge(dc, &thumb, gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_MIDDLE);
  }
}

}  // namespace win32
