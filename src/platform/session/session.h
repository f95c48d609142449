// The one session a program or a test runs in: the screen, the clock, and
// the state each module keeps for it (the graphics objects, the windows, a
// library's registered menus). A Scope makes a session current on this
// thread; the Win32-named free functions act on the current one. An object
// made in a session keeps a Ref to it, so it reaches its own session
// whichever is current, and knows when that session has ended.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace session {

// The screen: its size, its colour depth and how many twips make a pixel.
struct Screen {
  int32_t width = 1024;
  int32_t height = 768;
  int32_t twips_per_pixel_x = 15;  // 1440 twips per inch at 96 dpi
  int32_t twips_per_pixel_y = 15;
  int32_t logical_dpi = 96;
  int32_t bits_per_pixel = 32;  // what GetDeviceCaps(BITSPIXEL) reports
};

// Milliseconds since the session began. Tests advance it by hand; the
// desktop shell advances it from real time.
class Clock {
 public:
  uint32_t Now() const { return now_; }
  void Advance(uint32_t milliseconds) { now_ += milliseconds; }

 private:
  uint32_t now_ = 1000;
};

struct Options {
  Screen screen;
  // Every font is the built-in bitmap font, so measurements and pixels
  // never depend on the machine (tests, golden pictures).
  bool builtin_fonts = false;
  // Where the graphics layer looks for font files ("" for its default).
  std::string font_dir;

  static Options ForTests() {
    Options o;
    o.builtin_fonts = true;
    return o;
  }
};

class Session {
 public:
  explicit Session(Options options = {});
  // Drops the module states newest first, while the session is still
  // current and whole, then ends every Ref.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const Options& options() const { return options_; }
  Screen& screen() { return screen_; }
  Clock& clock() { return clock_; }

  // The state a module keeps in this session, made on first use from the
  // session (T(Session&)) or by default. States are dropped newest first,
  // so a state whose destructor needs another module asks for that one in
  // its constructor.
  template <class T>
  T& State() {
    size_t slot = SlotOf<T>();
    if (slot < slots_.size() && slots_[slot]) return *static_cast<T*>(slots_[slot].get());
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Session&>) {
      made = std::make_shared<T>(*this);
    } else {
      made = std::make_shared<T>();
    }
    return *static_cast<T*>(Keep(slot, std::move(made)));
  }
  // The state when it has been made, else null.
  template <class T>
  T* FindState() {
    size_t slot = SlotOf<T>();
    return slot < slots_.size() ? static_cast<T*>(slots_[slot].get()) : nullptr;
  }

  // The session a Scope made current on this thread.
  static Session* Current();
  // The same; with none current throws std::logic_error (a programming error).
  static Session& Require();

 private:
  friend class Ref;
  static size_t NewSlot();
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NewSlot();
    return slot;
  }
  void* Keep(size_t slot, std::shared_ptr<void> state);

  Options options_;
  Screen screen_;
  Clock clock_;
  std::vector<std::shared_ptr<void>> slots_;  // by slot number
  std::vector<size_t> made_order_;            // slot numbers, oldest first
  std::shared_ptr<Session*> self_;            // what Refs see; null once ended
};

// Makes a session current on this thread for the scope's life; scopes nest.
class Scope {
 public:
  explicit Scope(Session& session);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Session* previous_;
};

// The session an object was made in. An object keeps one and runs its
// calls (its destructor above all) in that session, or does nothing once
// the session has ended: everything the object held ended with it.
class Ref {
 public:
  // The current session (Session::Require).
  Ref();
  explicit Ref(Session& session) : self_(session.self_) {}

  // The session, or null once it has ended.
  Session* get() const { return *self_; }
  explicit operator bool() const { return get() != nullptr; }

  // Runs `f` with the session current; false (and `f` not run) once ended.
  template <class F>
  bool Run(F&& f) const {
    Session* s = get();
    if (s == nullptr) return false;
    Scope scope(*s);
    std::forward<F>(f)();
    return true;
  }

 private:
  std::shared_ptr<Session*> self_;
};

// The current session's state of a module (Session::Require().State<T>()).
template <class T>
T& State() {
  return Session::Require().template State<T>();
}

}  // namespace session
