/*
 * Connects a menu object to measuring and painting while owning the GDI state both need.
 * OwnerChanged builds a memory DC with the menu font selected; Measure sizes items on it, and Draw
 * turns the system's draw message and the menu's properties into a request and settings for
 * DrawMenuItem. Both take their fonts from one metrics object, made on first use. The menu font is
 * selected out of the measuring DC before the metrics are refreshed or dropped, an order that
 * DefaultHeight and Release keep.
 */
#include "addin/popupmenu/drawing_handlers.h"

#include "addin/popupmenu/api_and_callbacks.h"
#include "addin/popupmenu/background_picture.h"
#include "addin/popupmenu/measure_item.h"
#include "addin/popupmenu/nc_metrics.h"
#include "addin/popupmenu/paint_item.h"
#include "addin/popupmenu/popup_menu.h"
#include "platform/session/session.h"
#include "platform/win32/constants.h"
#include "platform/win32/keyboard.h"

namespace popupmenu {

namespace {

class OwnerDrawing : public MenuDrawing {
 public:
  explicit OwnerDrawing(gdi::HINSTANCE module) : module_(module) { CheckedPattern(true); }
  // Once the session has ended its graphics objects are gone with it.
  ~OwnerDrawing() override {
    session_.Run([this] { Release(); });
  }

  int32_t OwnerChanged(win32::HWND) override {
    ReleaseMeasuringDC();
    gdi::HDC display = gdi::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // A DC compatible with the display outlives the display DC it was made from.
    measuring_dc_ = gdi::CreateCompatibleDC(display);
    gdi::DeleteDC(display);
    return DefaultHeight();
  }

  int32_t SettingsChanged() override {
    return DefaultHeight();  // refreshing the metrics clears the cached fonts
  }

  void Measure(cPopupMenu& menu, int32_t index, int32_t* width, int32_t* height) override {
    // Covers measuring before an owner is set. The returned height is dropped, because the menu's
    // own default height is passed below.
    if (!measuring_dc_) OwnerChanged(menu.hWndOwner());
    // Menu indexes start at 1, record positions at 0.
    const ItemSize size = MeasureMenuItem(menu.ItemRecords(), static_cast<size_t>(index - 1), measuring_dc_,
                                          Metrics(), menu.DefaultItemHeight());
    *width = size.width;
    *height = size.height;
  }

  void Draw(cPopupMenu& menu, int32_t index, const win32::DRAWITEMSTRUCT& dis, const win32::RECT& rect) override {
    if (!dis.hDC) return;
    const tMenuItem& item = menu.Record(index);
    DrawRequest request;
    request.dc = dis.hDC;
    request.rect = {rect.left, rect.top, rect.right, rect.bottom};
    request.selected = (dis.itemState & win32::ODS_SELECTED) != 0;
    // Separators and headers are native separator entries, which the
    // system never offers for choosing: they draw as disabled ones.
    request.disabled = (dis.itemState & (win32::ODS_GRAYED | win32::ODS_DISABLED)) != 0 || item.IsSeparator() ||
                       item.bHeader;
    request.checked = (dis.itemState & win32::ODS_CHECKED) != 0;
    // The message does not say what moved the selection, so a nonzero state of either arrow key
    // stands for the keyboard. A disabled item takes the highlight from the keys but not from the
    // mouse.
    request.from_keyboard = dis.itemAction == win32::ODA_SELECT &&
                            (win32::GetAsyncKeyState(win32::VK_UP) != 0 || win32::GetAsyncKeyState(win32::VK_DOWN) != 0);

    DrawSettings settings;
    settings.default_height = menu.DefaultItemHeight();
    settings.header_separator = menu.HeaderStyle() == ecnmHeaderSeparator;
    settings.gradient = menu.GradientHighlight();
    settings.highlight_checked = menu.HighlightCheckedItems();
    settings.tick_icon = menu.TickIconIndex();
    settings.option_icon = menu.OptionIconIndex();
    settings.image_list = gdi::HIMAGELIST(static_cast<uint32_t>(menu.ImageList()));
    settings.picture = &picture_;
    settings.pattern = pattern_;
    settings.metrics = &Metrics();

    // The loop's surface comes without the menu font; measuring and
    // painting must agree on it.
    gdi::HGDIOBJ kept = gdi::SelectObject(request.dc, Metrics().FontHandle(MenuFOnt));
    // last_disabled_ is a member so that it carries over from one Draw call to the next.
    DrawMenuItem(item, index, settings, request, last_disabled_);
    if (kept) gdi::SelectObject(request.dc, kept);
  }

  void CheckedPattern(bool load) override {
    // Dropping the old bitmap first lets a repeated load replace it without a leak; with load
    // false it is just freed.
    if (pattern_) gdi::DeleteObject(pattern_);
    pattern_ = gdi::HBITMAP();
    if (load && module_)
      pattern_ = gdi::HBITMAP(gdi::LoadImageA(module_, kCheckedPatternResource, gdi::IMAGE_BITMAP, 0, 0,
                                              gdi::LR_LOADMAP3DCOLORS));
  }

  void SetBackgroundPicture(gdi::HBITMAP picture) override {
    picture_.Set(picture);
  }
  void ClearBackgroundPicture() override {
    picture_.Clear();
  }

  void Release() override {
    // Must come before the metrics go, because the menu font may still be selected into the
    // measuring DC.
    ReleaseMeasuringDC();
    picture_.Clear();
    CheckedPattern(false);
    metrics_.reset();
    mAPIAndCallbacks::ReleaseGlyphCache();
  }

 private:
  cNCMetrics& Metrics() {
    if (!metrics_) {
      metrics_ = std::make_unique<cNCMetrics>();
      metrics_->GetMetrics();
    }
    return *metrics_;
  }

  // Puts the kept font back, refreshes the metrics and measures "yY" in
  // the menu font.
  int32_t DefaultHeight() {
    // GetMetrics clears the cached fonts, so the menu font has to leave the DC first.
    if (kept_font_) gdi::SelectObject(measuring_dc_, kept_font_);
    kept_font_ = gdi::HGDIOBJ();
    Metrics().GetMetrics();
    // The same 22 that DefaultItemHeightFor gives for text up to 18 high.
    if (!measuring_dc_) return 22;
    kept_font_ = gdi::SelectObject(measuring_dc_, Metrics().FontHandle(MenuFOnt));
    return DefaultItemHeightFor(measuring_dc_);
  }

  void ReleaseMeasuringDC() {
    if (!measuring_dc_) return;
    if (kept_font_) gdi::SelectObject(measuring_dc_, kept_font_);
    kept_font_ = gdi::HGDIOBJ();
    gdi::DeleteDC(measuring_dc_);
    measuring_dc_ = gdi::HDC();
  }

  // Declared first, so this reference is still held while the members below are destroyed.
  session::Ref session_;
  gdi::HINSTANCE module_;
  gdi::HDC measuring_dc_;
  gdi::HGDIOBJ kept_font_;
  gdi::HBITMAP pattern_;
  BackgroundPictureCopy picture_;
  std::unique_ptr<cNCMetrics> metrics_;
  int32_t last_disabled_ = 0;
};

}  // namespace

std::unique_ptr<MenuDrawing> MakeOwnerDrawing(gdi::HINSTANCE module) { return std::make_unique<OwnerDrawing>(module); }

}  // namespace popupmenu
