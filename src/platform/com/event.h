// RaiseEvent: handlers connect to an event member and are called in the order
// they connected. A handler may call back into the raiser, connect or
// disconnect handlers, or raise the same event again while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace com {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Connection = uint32_t;

  Connection Connect(Handler handler) {
    Connection id = ++last_id_;
    slots_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }

  void Disconnect(Connection id) {
    std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
  }

  bool HasHandlers() const { return !slots_.empty(); }

  // Raises to a snapshot of the handlers, so a handler that disconnects or
  // connects does not disturb this raise.
  void Raise(Args... args) const {
    std::vector<Slot> snapshot = slots_;
    for (const Slot& slot : snapshot) (*slot.handler)(args...);
  }

 private:
  struct Slot {
    Connection id;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Slot> slots_;
  Connection last_id_ = 0;
};

// Handlers connected together and disconnected together: when this goes,
// or by Clear. Forget drops them without touching events that went first.
class Connections {
 public:
  Connections() = default;
  Connections(Connections&& other) noexcept : undo_(std::move(other.undo_)) { other.undo_.clear(); }
  Connections& operator=(Connections&& other) noexcept {
    if (this != &other) {
      Clear();
      undo_ = std::move(other.undo_);
      other.undo_.clear();
    }
    return *this;
  }
  ~Connections() { Clear(); }

  template <class... Args, class H>
  void Add(Event<Args...>& event, H&& handler) {
    auto id = event.Connect(std::forward<H>(handler));
    undo_.push_back([&event, id] { event.Disconnect(id); });
  }

  void Clear() {
    for (auto& undo : undo_) undo();
    undo_.clear();
  }
  void Forget() { undo_.clear(); }

 private:
  std::vector<std::function<void()>> undo_;
};

}  // namespace com
