// The graphics module's state in a session: the object table, the system
// settings, fonts and the display surface. The Win32-named functions act on
// the current session's (Graphics()).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/system_settings.h"
#include "platform/session/session.h"

namespace gdi {

class GraphicsState {
 public:
  // The settings follow the session's options: the classic scheme, with
  // the built-in font everywhere when the session asks for it.
  explicit GraphicsState(session::Session& session);
  GraphicsState(const GraphicsState&) = delete;
  GraphicsState& operator=(const GraphicsState&) = delete;

  SystemSettings& settings() { return settings_; }
  session::Screen& screen() { return screen_; }
  FontLibrary& fonts() { return fonts_; }

  // Why the last font could not be created ("" when it could).
  const std::string& last_font_error() const { return last_font_error_; }
  void set_last_font_error(std::string e) { last_font_error_ = std::move(e); }

  // Object table. Find gives null for a stale handle or one of another kind.
  uint32_t Add(ObjectData data, bool stock = false);
  GdiObject* Find(uint32_t handle);
  template <class T>
  T* Get(uint32_t handle) {
    GdiObject* o = Find(handle);
    return o ? std::get_if<T>(&o->data) : nullptr;
  }
  void Remove(uint32_t handle);

  // Objects that someone created and has not deleted yet (stock objects
  // excluded) — in all, or of one kind.
  size_t LiveObjectCount() const;
  size_t LiveObjectCount(ObjectKind kind) const;

  // The stock objects a new DC starts with, and the system colour brushes.
  HBITMAP stock_bitmap() const { return stock_bitmap_; }
  HFONT stock_font() const { return stock_font_; }
  HBRUSH stock_brush() const { return stock_brush_; }
  HBRUSH SysColorBrush(int index);

  // The screen a display DC draws on (created on first use), and its bounds,
  // known before.
  std::shared_ptr<Surface> DisplaySurface();
  RECT DisplayBounds() const;

 private:
  session::Screen& screen_;
  SystemSettings settings_;
  FontLibrary fonts_;
  std::string last_font_error_;
  std::unordered_map<uint32_t, GdiObject> objects_;
  uint32_t next_handle_ = 0x100;  // below are the system-colour brush numbers
  HBITMAP stock_bitmap_;
  HFONT stock_font_;
  HBRUSH stock_brush_;
  std::unordered_map<int, HBRUSH> sys_brushes_;
  std::shared_ptr<Surface> display_;
};

// The current session's graphics state; with no session current throws
// std::logic_error.
GraphicsState& Graphics();

}  // namespace gdi
