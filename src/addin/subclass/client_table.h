// The subclassing module's per-process state: the message being dispatched
// and the numbers that stand for clients in the window properties. Only
// weak references are kept; a number stays while any slot holds it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "addin/subclass/isubclass.h"

namespace subclass {

class ClientTable {
 public:
  int32_t current_message = 0;

  // The number of a client that holds slots, 0 for none. By address (for a
  // client detaching in its destructor), or as this very object, so that a
  // new object at the address of one that is gone is not taken for it.
  int32_t NumberOf(const ISubclass* client) const;
  int32_t NumberOf(const std::shared_ptr<ISubclass>& client) const;
  // The number of a client for a new slot, given one if it has none.
  int32_t TakeSlot(const std::shared_ptr<ISubclass>& client);
  // Gives back one slot of the number; forgets it with its last slot.
  void ReleaseSlot(int32_t number);
  // The client a number stands for, held for a call; null when it is gone.
  std::shared_ptr<ISubclass> Lock(int32_t number) const;

 private:
  struct Entry {
    const ISubclass* address;
    std::weak_ptr<ISubclass> client;
    int32_t slots = 0;
  };
  std::map<int32_t, Entry> entries_;
  int32_t next_number_ = 0x00C50000;
};

}  // namespace subclass
