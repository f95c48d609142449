#include "platform/gdi/context.h"

#include <algorithm>
#include <stdexcept>

namespace gdi {
namespace {
thread_local Context* g_current = nullptr;
}  // namespace

Context::Context(SystemSettings settings, std::string font_dir)
    : settings_(std::move(settings)), fonts_(std::move(font_dir)) {
  stock_bitmap_ = HBITMAP(Add(BitmapObject{std::make_shared<Surface>(1, 1, Surface::Format::kMono1), HDC()}, true));
  LOGFONTA lf = MakeLogFont(kBuiltinFontFace, 13);
  stock_font_ = HFONT(Add(FontObject{lf, MakeBuiltinFace(lf.lfHeight, false)}, true));
  stock_brush_ = HBRUSH(Add(BrushObject{BrushObject::Style::kSolid, RGB(255, 255, 255), nullptr}, true));
}

Context::~Context() {
  extensions_.clear();
  if (g_current == this) g_current = nullptr;
}

Context* Context::Current() { return g_current; }

Context& Context::Require() {
  if (!g_current) throw std::logic_error("no graphics context is installed (gdi::ContextScope)");
  return *g_current;
}

uint32_t Context::Add(ObjectData data, bool stock) {
  uint32_t handle = next_handle_++;
  objects_.emplace(handle, GdiObject{std::move(data), stock, 0});
  return handle;
}

GdiObject* Context::Find(uint32_t handle) {
  auto it = objects_.find(handle);
  return it == objects_.end() ? nullptr : &it->second;
}

void Context::Remove(uint32_t handle) { objects_.erase(handle); }

size_t Context::LiveObjectCount() const {
  size_t n = 0;
  for (const auto& [h, o] : objects_) n += o.stock ? 0 : 1;
  return n;
}

size_t Context::LiveObjectCount(ObjectKind kind) const {
  size_t n = 0;
  for (const auto& [h, o] : objects_) n += (!o.stock && KindOf(o.data) == kind) ? 1 : 0;
  return n;
}

HBRUSH Context::SysColorBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return HBRUSH();
  auto& brush = sys_brushes_[index];
  if (!brush) {
    brush = HBRUSH(Add(BrushObject{BrushObject::Style::kSolid, settings_.colors[index], nullptr}, true));
  }
  // A test may change the scheme after the brush was made.
  Get<BrushObject>(brush.value)->color = settings_.colors[index];
  return brush;
}

std::shared_ptr<Surface> Context::Screen() {
  if (!screen_) {
    screen_ = std::make_shared<Surface>(std::max(1, settings_.screen_width), std::max(1, settings_.screen_height),
                                        Surface::Format::kColor32);
    screen_->Fill(screen_->Bounds(), settings_.colors[COLOR_BACKGROUND]);
  }
  return screen_;
}

ContextScope::ContextScope(Context& context) : previous_(g_current) { g_current = &context; }
ContextScope::~ContextScope() { g_current = previous_; }

}  // namespace gdi
