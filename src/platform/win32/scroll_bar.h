// A vertical scroll bar drawn inside a window's client area, as the
// standard one looks: an arrow button at each end, the track between them
// and the thumb, sized to the page, in it. It holds the range, page and
// position (SCROLLINFO's nMin, nMax, nPage, nPos); a press is hit-tested to
// the SB_ code it stands for, and a thumb drag maps the pointer back to a
// position. The window that owns it sends itself WM_VSCROLL with the code.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

namespace win32 {

inline constexpr LONG WM_VSCROLL = 0x0115;
inline constexpr int32_t SB_LINEUP = 0;
inline constexpr int32_t SB_LINEDOWN = 1;
inline constexpr int32_t SB_PAGEUP = 2;
inline constexpr int32_t SB_PAGEDOWN = 3;
inline constexpr int32_t SB_THUMBPOSITION = 4;
inline constexpr int32_t SB_THUMBTRACK = 5;
inline constexpr int32_t SB_TOP = 6;
inline constexpr int32_t SB_BOTTOM = 7;
inline constexpr int32_t SB_ENDSCROLL = 8;

class VerticalScrollBar {
 public:
  // Where the bar is, in the window's client coordinates.
  void Place(const RECT& place) { place_ = place; }
  const RECT& place() const { return place_; }
  // Positions run from min to max; `page` of them are seen at once. The
  // position is kept inside min .. max - page + 1.
  void SetRange(int32_t min, int32_t max, int32_t page);
  void SetPos(int32_t pos);
  int32_t pos() const { return pos_; }
  // The highest position the thumb reaches.
  int32_t max_pos() const;

  // What a press at (x, y) means: SB_LINEUP / SB_LINEDOWN on the arrows,
  // SB_PAGEUP / SB_PAGEDOWN on the track above / below the thumb,
  // SB_THUMBTRACK on the thumb, -1 outside the bar.
  int32_t HitTest(int32_t x, int32_t y) const;
  // A thumb drag: starts at the pointer's y; then the position for the
  // pointer at y.
  void BeginDrag(int32_t y);
  int32_t DragPos(int32_t y) const;
  bool dragging() const { return dragging_; }
  // Where the dragged thumb is (SCROLLINFO's nTrackPos): WM_VSCROLL's word
  // holds only 16 bits of it, so an owner takes it from here while
  // dragging(), which still holds while SB_THUMBPOSITION is sent.
  int32_t track_pos() const { return track_pos_; }
  // The position a WM_VSCROLL asks for: a line or a page on from pos(),
  // the thumb's (track_pos() while dragging), min or max for SB_TOP and
  // SB_BOTTOM, pos() for the rest. The owner scrolls there (clamped).
  int32_t Requested(WPARAM wParam) const;

  // The mouse, from the owner's messages (client coordinates). A press on
  // an arrow or the track sends the owner WM_VSCROLL with its code and
  // shows the part pushed; a press on the thumb starts a drag, whose moves
  // send SB_THUMBTRACK with the position and whose release sends
  // SB_THUMBPOSITION; every release ends with SB_ENDSCROLL. Each returns
  // whether the bar took the message.
  bool ButtonDown(HWND owner, int32_t x, int32_t y);
  bool MouseMove(HWND owner, int32_t x, int32_t y);
  bool ButtonUp(HWND owner);
  // A press held on an arrow or the track repeats, by a timer of the
  // owner's: after kRepeatDelay, then every kRepeatInterval, while the
  // pointer is on the part pressed (on the track: until the thumb has come
  // to the pointer). The owner hands its WM_TIMER here; true when it was the
  // bar's.
  bool Timer(HWND owner, WPARAM id);
  static constexpr WPARAM kRepeatTimer = 0x5342;
  static constexpr DWORD kRepeatDelay = 250;
  static constexpr DWORD kRepeatInterval = 50;

  void Paint(HDC dc) const;

 private:
  int32_t ArrowHeight() const;
  // The thumb's top and bottom in client coordinates.
  void Thumb(int32_t* top, int32_t* bottom) const;

  RECT place_{};
  int32_t min_ = 0, max_ = 0, page_ = 1, pos_ = 0;
  bool dragging_ = false;
  int32_t drag_y_ = 0, drag_pos_ = 0, track_pos_ = 0;
  int32_t pressed_ = -1;  // the arrow or track part held down
  bool repeating_ = false;
  POINT pointer_;  // where the pointer is while a part is held
};

}  // namespace win32
