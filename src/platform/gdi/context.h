// The graphics module's whole state: the object table, the system
// settings, fonts, the display surface, and module-wide state of the layers
// above (their caches live and die with the context). Each test builds a
// fresh one; the Win32-named functions act on the one a ContextScope
// installed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/system_settings.h"

namespace gdi {

class Context {
 public:
  explicit Context(SystemSettings settings = SystemSettings::Classic(),
                   std::string font_dir = FontLibrary::DefaultFontDir());
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The installed context; Require throws std::logic_error when none is.
  static Context* Current();
  static Context& Require();

  SystemSettings& settings() { return settings_; }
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

  // The screen a display DC draws on (created on first use).
  std::shared_ptr<Surface> Screen();

  // Module-wide state of a layer above, created on first use.
  template <class T>
  T& Extension() {
    auto& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  friend class ContextScope;
  SystemSettings settings_;
  FontLibrary fonts_;
  std::string last_font_error_;
  std::unordered_map<uint32_t, GdiObject> objects_;
  uint32_t next_handle_ = 0x100;  // below are the system-colour brush numbers
  HBITMAP stock_bitmap_;
  HFONT stock_font_;
  HBRUSH stock_brush_;
  std::unordered_map<int, HBRUSH> sys_brushes_;
  std::shared_ptr<Surface> screen_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;  // destroyed first
};

// Installs a context as the current one for its lifetime (nesting allowed).
class ContextScope {
 public:
  explicit ContextScope(Context& context);
  ~ContextScope();
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  Context* previous_;
};

}  // namespace gdi
