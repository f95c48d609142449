// Window procedures by address. GWL_WNDPROC holds a 32-bit number, so each
// procedure is given one here (VB's AddressOf); CallWindowProcA and message
// delivery look it up. A plain function always gets the same address.
#pragma once

#include <map>
#include <memory>

#include "platform/win32/types.h"

namespace win32 {

class ProcedureTable {
 public:
  LONG Add(WNDPROC proc);
  LONG Add(WindowProcedure proc);

  // The procedure at an address, or null for an address that names none.
  // Callers keep the shared_ptr for the call, so a procedure replaced while
  // it runs stays alive until it returns.
  std::shared_ptr<const WindowProcedure> Find(LONG address) const;

 private:
  std::map<LONG, std::shared_ptr<const WindowProcedure>> procedures_;
  std::map<WNDPROC, LONG> by_function_;
  LONG next_address_ = 0x10001000;
};

}  // namespace win32
