#include "addin/subclass/client_table.h"

namespace subclass {

int32_t ClientTable::NumberOf(const ISubclass* client) const {
  for (const auto& [number, entry] : entries_)
    if (entry.address == client) return number;
  return 0;
}

int32_t ClientTable::NumberOf(const std::shared_ptr<ISubclass>& client) const {
  for (const auto& [number, entry] : entries_) {
    bool same_object = !entry.client.owner_before(client) && !client.owner_before(entry.client);
    if (entry.address == client.get() && same_object) return number;
  }
  return 0;
}

int32_t ClientTable::TakeSlot(const std::shared_ptr<ISubclass>& client) {
  if (int32_t number = NumberOf(client); number != 0) {
    ++entries_[number].slots;
    return number;
  }
  // A client that went without detaching leaves its entry behind; when a new
  // object lives at its address, the old slots read as empty from now on.
  std::erase_if(entries_, [&](const auto& e) { return e.second.address == client.get(); });
  int32_t number = next_number_;
  next_number_ += 4;
  entries_.emplace(number, Entry{client.get(), client, 1});
  return number;
}

void ClientTable::ReleaseSlot(int32_t number) {
  auto it = entries_.find(number);
  if (it != entries_.end() && --it->second.slots <= 0) entries_.erase(it);
}

std::shared_ptr<ISubclass> ClientTable::Lock(int32_t number) const {
  auto it = entries_.find(number);
  return it == entries_.end() ? nullptr : it->second.client.lock();
}

}  // namespace subclass
