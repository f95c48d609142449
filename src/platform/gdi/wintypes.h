// The plain data of the graphics API: rectangles, colours, the ANSI font
// and metrics records, typed handles and the constants the add-in passes.
// Laid out as the add-in's declarations expect them (the 340-byte
// non-client metrics record among them), so its code reads as written.
#pragma once

#include <cstdint>

namespace gdi {

using BOOL = int32_t;
using UINT = uint32_t;
using COLORREF = uint32_t;  // 0x00BBGGRR
using OLE_COLOR = uint32_t;  // a COLORREF, or 0x80000000 | system colour index
using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
// The cast wraps to a negative number, -2147024809, so a failure can be told by its sign.
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Red is the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412. The top byte stays zero. Each
// channel is widened before the shift, which keeps the arithmetic unsigned.
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c & 0xFF); }
// For 0x00563412 the shift leaves 0x5634 and the mask keeps 0x34.
constexpr uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }
// The top byte is set, so no result of RGB() can equal this value. CLR_NONE is the same number:
// only the place where it is used tells the two apart.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

// Has no operator==, unlike POINT and RECT; compare cx and cy one by one.
struct SIZE {
  int32_t cx = 0;
  int32_t cy = 0;
};

// Right and bottom are exclusive: {10, 20, 22, 33} is 12 wide and 13 high. Equality compares the
// four numbers, so two empty rectangles at different places are not equal.
struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

// The ANSI LOGFONT: 60 bytes, the face name in Windows-1252.
struct LOGFONTA {
  int32_t lfHeight = 0;  // < 0: character (em) height; > 0: cell height; 0: default
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  // The terminating zero counts, which leaves 31 bytes for the name.
  char lfFaceName[32] = {};
};
// Five 4-byte numbers, eight single bytes and the 32-byte name: 20 + 8 + 32 = 60, without padding.
// Callers rely on this layout, so fields can't be added or reordered.
static_assert(sizeof(LOGFONTA) == 60);

// The ANSI NONCLIENTMETRICS record; cbSize must be 340.
struct NONCLIENTMETRICSA {
  uint32_t cbSize = 0;
  int32_t iBorderWidth = 0;
  int32_t iScrollWidth = 0;
  int32_t iScrollHeight = 0;
  int32_t iCaptionWidth = 0;
  int32_t iCaptionHeight = 0;
  LOGFONTA lfCaptionFont;
  int32_t iSmCaptionWidth = 0;
  int32_t iSmCaptionHeight = 0;
  LOGFONTA lfSmCaptionFont;
  int32_t iMenuWidth = 0;
  int32_t iMenuHeight = 0;
  LOGFONTA lfMenuFont;
  LOGFONTA lfStatusFont;
  LOGFONTA lfMessageFont;
};
// Ten 4-byte numbers and five fonts: 40 + 5 * 60 = 340. A change to LOGFONTA shifts the fields
// here as well.
static_assert(sizeof(NONCLIENTMETRICSA) == 340);

// What GetObjectA reports of a bitmap. bmBits is always null: the pixels
// of a device-dependent bitmap are not addressable.
struct BITMAP {
  int32_t bmType = 0;
  int32_t bmWidth = 0;
  int32_t bmHeight = 0;
  int32_t bmWidthBytes = 0;
  uint16_t bmPlanes = 0;
  uint16_t bmBitsPixel = 0;
  // Pointer-sized, so the size of this record depends on the platform; it has no size check like
  // the records above.
  void* bmBits = nullptr;
};

struct LOGBRUSH {
  UINT lbStyle = 0;
  COLORREF lbColor = 0;
  // Wide enough for a handle or pointer, since in GDI its meaning depends on lbStyle.
  uintptr_t lbHatch = 0;
};

// Handles are small numbers handed out by the session's object table. Each
// kind is its own C++ type; every graphics object converts to HGDIOBJ (as
// SelectObject and DeleteObject take it), and back only explicitly.
struct HGDIOBJ {
  // 0 is the null handle.
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(HGDIOBJ, HGDIOBJ) = default;
};

// Serves as a compile-time tag for TypedHandle; the kind is not stored in the handle's value.
enum class ObjectKind : uint8_t { kDc, kBitmap, kBrush, kFont, kIcon, kImageList, kModule };

// Each kind gives a separate type, so an HBRUSH passed where an HFONT is expected does not
// compile. At run time only the number exists.
template <ObjectKind K>
struct TypedHandle {
  uint32_t value = 0;
  constexpr TypedHandle() = default;
  constexpr explicit TypedHandle(uint32_t v) : value(v) {}
  // Copies the number without checking the kind: the caller must know what the object is, for
  // example when turning the result of SelectObject back into an HFONT.
  constexpr explicit TypedHandle(HGDIOBJ o) : value(o.value) {}
  constexpr operator HGDIOBJ() const { return HGDIOBJ{value}; }
  explicit operator bool() const { return value != 0; }
  friend bool operator==(TypedHandle, TypedHandle) = default;
};

using HDC = TypedHandle<ObjectKind::kDc>;
using HBITMAP = TypedHandle<ObjectKind::kBitmap>;
using HBRUSH = TypedHandle<ObjectKind::kBrush>;
using HFONT = TypedHandle<ObjectKind::kFont>;
using HICON = TypedHandle<ObjectKind::kIcon>;
using HIMAGELIST = TypedHandle<ObjectKind::kImageList>;
using HINSTANCE = TypedHandle<ObjectKind::kModule>;
using HPALETTE = uint32_t;  // no palettes here; 0 is the only one

// Background modes.
constexpr int TRANSPARENT = 1;
// Fills the box behind the text with the background colour; TRANSPARENT leaves what was there.
constexpr int OPAQUE = 2;

// Raster operations.
constexpr uint32_t SRCCOPY = 0x00CC0020;
// The third byte is the truth table of the operation, with 0xCC for the source and 0xAA for the
// destination: OR gives 0xEE, AND 0x88 and XOR 0x66.
constexpr uint32_t SRCPAINT = 0x00EE0086;
// Used with SRCPAINT for masked drawing: ANDing a mask keeps the destination where the mask is
// white and blackens it elsewhere, and the image is then ORed in.
constexpr uint32_t SRCAND = 0x008800C6;
constexpr uint32_t SRCINVERT = 0x00660046;
constexpr uint32_t NOTSRCCOPY = 0x00330008;
constexpr uint32_t PATCOPY = 0x00F00021;
constexpr uint32_t DSTINVERT = 0x00550009;
// Like WHITENESS, depends on neither source nor destination.
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;

// DrawTextA formats.
constexpr UINT DT_TOP = 0x0;
// Zero, like DT_TOP, so it can't be tested with &; it holds when neither DT_CENTER nor DT_RIGHT is
// set.
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
// Removes the "&" without underlining; DT_NOPREFIX shows it as an ordinary character.
constexpr UINT DT_HIDEPREFIX = 0x100000;

// DrawEdge.
constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
// Each EDGE value joins one outer and one inner bit: raised is 0x1 | 0x4 = 0x5, etched is 0x2 |
// 0x4 = 0x6.
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1;
constexpr UINT BF_TOP = 0x2;
constexpr UINT BF_RIGHT = 0x4;
constexpr UINT BF_BOTTOM = 0x8;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x800;
// Asks DrawEdge to shrink the caller's rectangle to the area inside the edges.
constexpr UINT BF_ADJUST = 0x2000;

// DrawFrameControl.
constexpr UINT DFC_CAPTION = 1;
constexpr UINT DFC_MENU = 2;
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
// The low values repeat between control types: 0x1 is the down arrow with DFC_SCROLL but the check
// mark with DFC_MENU. They mean something only together with the type.
constexpr UINT DFCS_CAPTIONCLOSE = 0x0;
constexpr UINT DFCS_SCROLLUP = 0x0;
constexpr UINT DFCS_SCROLLDOWN = 0x1;
constexpr UINT DFCS_MENUARROW = 0x0;
constexpr UINT DFCS_MENUCHECK = 0x1;
constexpr UINT DFCS_MENUBULLET = 0x2;
constexpr UINT DFCS_BUTTONCHECK = 0x0;
constexpr UINT DFCS_BUTTON3STATE = 0x8;
// State bits start above the low values, so they can be ORed in: a checked box is 0x0 | 0x400.
constexpr UINT DFCS_INACTIVE = 0x100;
constexpr UINT DFCS_PUSHED = 0x200;
constexpr UINT DFCS_CHECKED = 0x400;

// DrawStateA.
constexpr UINT DST_ICON = 0x3;
constexpr UINT DSS_NORMAL = 0x0;
// Shares one flags argument with the DST type: a disabled icon is 0x3 | 0x20 = 0x23.
constexpr UINT DSS_DISABLED = 0x20;

// Image lists.
constexpr UINT ILC_COLOR32 = 0x20;
// Added to the colour format: 32-bit colour with a mask is 0x21.
constexpr UINT ILC_MASK = 0x1;
constexpr UINT ILD_NORMAL = 0x0;
constexpr UINT ILD_TRANSPARENT = 0x1;

// LoadImageA.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x0;
constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;

// GetDeviceCaps.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
// Total colour depth is BITSPIXEL times PLANES.
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// SystemParametersInfoA.
constexpr UINT SPI_GETICONTITLELOGFONT = 31;
constexpr UINT SPI_GETNONCLIENTMETRICS = 41;

// Font weights.
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
constexpr int32_t FW_HEAVY = 900;

// System colour indexes (GetSysColor, GetSysColorBrush).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
// The 3D names share their index with the button names, so a switch can't have a case for both.
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;
// One more than the highest index, 30, to size a table. Index 25 has no name here but still takes
// a slot.
constexpr int kSysColorCount = 31;

// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;

}  // namespace gdi
