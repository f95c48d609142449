// The numbers of the tree-view control's interface: relationships, mouse
// buttons, drop effects, clipboard formats, error numbers, custom-draw
// stages and answers, and the few messages the Win32 layer does not list.
#pragma once

#include <cstdint>

#include "platform/com/errors.h"
#include "platform/win32/constants.h"
#include "platform/win32/scroll_bar.h"
#include "platform/win32/types.h"

namespace comctl {

// Nodes.Add relationships.
inline constexpr int16_t tvwFirst = 0;
inline constexpr int16_t tvwLast = 1;
inline constexpr int16_t tvwNext = 2;
inline constexpr int16_t tvwPrevious = 3;
inline constexpr int16_t tvwChild = 4;

// LabelEdit.
inline constexpr int16_t tvwAutomatic = 0;
inline constexpr int16_t tvwManual = 1;

// Mouse buttons and shift state of the mouse events.
inline constexpr int16_t vbLeftButton = 1;
inline constexpr int16_t vbRightButton = 2;
inline constexpr int16_t vbShiftMask = 1;
inline constexpr int16_t vbCtrlMask = 2;
inline constexpr int16_t vbAltMask = 4;

// OLE drag and drop.
inline constexpr int32_t vbDropEffectNone = 0;
inline constexpr int32_t vbDropEffectCopy = 1;
inline constexpr int32_t vbDropEffectMove = 2;
inline constexpr int16_t vbEnter = 0;
inline constexpr int16_t vbLeave = 1;
inline constexpr int16_t vbOver = 2;
inline constexpr int16_t vbCFText = 1;
inline constexpr int16_t vbCFFiles = 15;

// Errors the control raises.
inline constexpr int32_t kErrInvalidArgument = com::kErrInvalidCall;
inline constexpr int32_t kErrIndexOutOfBounds = 35600;
inline constexpr int32_t kErrElementNotFound = 35601;
inline constexpr int32_t kErrKeyNotUnique = 35602;
inline constexpr int32_t kErrNodeRemoved = 35605;
inline constexpr int32_t kErrFormatMismatch = com::kErrFormatMismatch;

// The most nodes the collection holds: its Count and Index are 16-bit.
inline constexpr int32_t kMaxNodes = 32767;

// Custom draw.
inline constexpr int32_t NM_CUSTOMDRAW = -12;
inline constexpr uint32_t CDDS_PREPAINT = 0x00000001;
inline constexpr uint32_t CDDS_POSTPAINT = 0x00000002;
inline constexpr uint32_t CDDS_ITEM = 0x00010000;
inline constexpr uint32_t CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr uint32_t CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
inline constexpr win32::LRESULT CDRF_DODEFAULT = 0x00;
inline constexpr win32::LRESULT CDRF_NEWFONT = 0x02;
inline constexpr win32::LRESULT CDRF_SKIPDEFAULT = 0x04;
inline constexpr win32::LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
inline constexpr win32::LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
inline constexpr uint32_t CDIS_SELECTED = 0x0001;
inline constexpr uint32_t CDIS_FOCUS = 0x0010;

// Messages and flags the control's window handles beyond the Win32 layer's list.
using win32::WM_LBUTTONDBLCLK;
using win32::WM_VSCROLL;
using win32::WM_MOUSEWHEEL;
using win32::WHEEL_DELTA;
inline constexpr win32::WPARAM MK_LBUTTON = 0x0001;
inline constexpr win32::WPARAM MK_RBUTTON = 0x0002;
inline constexpr win32::WPARAM MK_SHIFT = 0x0004;
inline constexpr win32::WPARAM MK_CONTROL = 0x0008;
using win32::SB_LINEDOWN;
using win32::SB_LINEUP;
using win32::SB_PAGEDOWN;
using win32::SB_PAGEUP;
using win32::SB_THUMBPOSITION;
inline constexpr int32_t VK_F2 = 0x71;
inline constexpr int32_t VK_ADD = 0x6B;
inline constexpr int32_t VK_SUBTRACT = 0x6D;

}  // namespace comctl
