#include "platform/session/session.h"

namespace session {
namespace {
thread_local Session* g_current = nullptr;
std::atomic<size_t> g_slot_count{0};
}  // namespace

Session::Session(Options options)
    : options_(std::move(options)), screen_(options_.screen), self_(std::make_shared<Session*>(this)) {}

Session::~Session() {
  Scope scope(*this);
  // A state's destructor may make another state; that one goes too.
  while (!made_order_.empty()) {
    size_t slot = made_order_.back();
    made_order_.pop_back();
    std::shared_ptr<void> state = std::move(slots_[slot]);
    state.reset();
  }
  *self_ = nullptr;
}

Session* Session::Current() { return g_current; }

Session& Session::Require() {
  if (g_current == nullptr) throw std::logic_error("no session is current on this thread (session::Scope)");
  return *g_current;
}

size_t Session::NewSlot() { return g_slot_count.fetch_add(1); }

void* Session::Keep(size_t slot, std::shared_ptr<void> state) {
  // Making the state may have made others first (and even this one, when
  // its constructor asked for itself): the first one made stays.
  if (slot >= slots_.size()) slots_.resize(slot + 1);
  if (!slots_[slot]) {
    slots_[slot] = std::move(state);
    made_order_.push_back(slot);
  }
  return slots_[slot].get();
}

Scope::Scope(Session& session) : previous_(g_current) { g_current = &session; }
Scope::~Scope() { g_current = previous_; }

Ref::Ref() : self_(Session::Require().self_) {}

}  // namespace session
