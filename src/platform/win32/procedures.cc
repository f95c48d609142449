/*
 * Numbers the procedures as they are added and keeps them as long as the table lives, since
 * nothing takes an entry out.
 */
#include "platform/win32/procedures.h"

#include <utility>

namespace win32 {

LONG ProcedureTable::Add(WNDPROC proc) {
  if (proc == nullptr) return 0;
  auto it = by_function_.find(proc);
  if (it != by_function_.end()) return it->second;
  // Functions and callables draw from the same run of addresses.
  LONG address = Add(WindowProcedure(proc));
  by_function_.emplace(proc, address);
  return address;
}

LONG ProcedureTable::Add(WindowProcedure proc) {
  if (!proc) return 0;
  LONG address = next_address_;
  // The first address is 0x10001000, the second 0x10001010.
  next_address_ += 0x10;
  procedures_.emplace(address, std::make_shared<const WindowProcedure>(std::move(proc)));
  return address;
}

std::shared_ptr<const WindowProcedure> ProcedureTable::Find(LONG address) const {
  auto it = procedures_.find(address);
  return it == procedures_.end() ? nullptr : it->second;
}

}  // namespace win32
