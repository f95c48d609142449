// Structures passed by address in a message's lParam (WM_MEASUREITEM,
// WM_DRAWITEM, WM_NOTIFY, ...). An lParam is 32 bits here, so the sender
// pins the structure for the time of the send and passes a token; the
// receiver asks for the structure by its type and gets nothing for a token
// that is stale or names a structure of another type.
#pragma once

#include <cstdint>
#include <map>
#include <typeindex>

#include "platform/win32/types.h"

namespace win32 {

class StructTable {
 public:
  template <class T>
  LPARAM Pin(T& data) {
    LPARAM token = next_token_;
    next_token_ += 4;
    entries_.emplace(token, Entry{&data, std::type_index(typeid(T))});
    return token;
  }

  void Unpin(LPARAM token) { entries_.erase(token); }

  template <class T>
  T* Find(LPARAM token) const {
    auto it = entries_.find(token);
    if (it == entries_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return static_cast<T*>(it->second.data);
  }

 private:
  struct Entry {
    void* data;
    std::type_index type;
  };
  std::map<LPARAM, Entry> entries_;
  LPARAM next_token_ = 0x20000000;
};

}  // namespace win32
