/*
 * Keeps one session's graphics objects in a table keyed by number, and makes the stock objects,
 * system brushes and display surface that the API functions draw on. The constructor fills in the
 * stock objects first, since new DCs refer to them; brushes and the display surface wait until
 * they are asked for. Pointers from Find hold until that entry is removed.
 */
#include "platform/gdi/context.h"

#include <algorithm>

namespace gdi {
GraphicsState::GraphicsState(session::Session& session)
    : screen_(session.screen()),
      settings_(session.options().builtin_fonts ? SystemSettings::ForTests() : SystemSettings::Classic()),
      fonts_(session.options().font_dir.empty() ? FontLibrary::DefaultFontDir() : session.options().font_dir) {
  stock_bitmap_ = HBITMAP(Add(BitmapObject{std::make_shared<Surface>(1, 1, Surface::Format::kMono1), HDC()}, true));
  LOGFONTA lf = MakeLogFont(kBuiltinFontFace, 13);
  stock_font_ = HFONT(Add(FontObject{lf, MakeBuiltinFace(lf.lfHeight, false)}, true));
  stock_brush_ = HBRUSH(Add(BrushObject{BrushObject::Style::kSolid, RGB(255, 255, 255), nullptr}, true));
}

GraphicsState& Graphics() { return session::State<GraphicsState>(); }

uint32_t GraphicsState::Add(ObjectData data, bool stock) {
  // Numbers only count up, so a removed handle is not soon given to another object.
  uint32_t handle = next_handle_++;
  objects_.emplace(handle, GdiObject{std::move(data), stock, 0});
  return handle;
}

GdiObject* GraphicsState::Find(uint32_t handle) {
  auto it = objects_.find(handle);
  return it == objects_.end() ? nullptr : &it->second;
}

void GraphicsState::Remove(uint32_t handle) { objects_.erase(handle); }

size_t GraphicsState::LiveObjectCount() const {
  size_t n = 0;
  for (const auto& [h, o] : objects_) n += o.stock ? 0 : 1;
  return n;
}

size_t GraphicsState::LiveObjectCount(ObjectKind kind) const {
  size_t n = 0;
  for (const auto& [h, o] : objects_) n += (!o.stock && KindOf(o.data) == kind) ? 1 : 0;
  return n;
}

HBRUSH GraphicsState::SysColorBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return HBRUSH();
  auto& brush = sys_brushes_[index];
  if (!brush) {
    // Added as stock, so DeleteObject leaves it alone and the live counts skip it. Add touches
    // only objects_, so the `brush` reference stays valid.
    brush = HBRUSH(Add(BrushObject{BrushObject::Style::kSolid, settings_.colors[index], nullptr}, true));
  }
  // A test may change the scheme after the brush was made.
  Get<BrushObject>(brush.value)->color = settings_.colors[index];
  return brush;
}

std::shared_ptr<Surface> GraphicsState::DisplaySurface() {
  if (!display_) {
    // The size is fixed here; later changes to the screen's size do not reach an existing surface.
    const RECT bounds = DisplayBounds();
    display_ = std::make_shared<Surface>(bounds.right, bounds.bottom, settings_.colors[COLOR_BACKGROUND]);
  }
  return display_;
}

RECT GraphicsState::DisplayBounds() const {
  if (display_) return display_->Bounds();
  // At least 1 × 1, even if the screen reports zero.
  return RECT{0, 0, std::max(1, screen_.width), std::max(1, screen_.height)};
}

}  // namespace gdi
