// The message-routing contract: an object that wants chosen messages of a
// window implements ISubclass and attaches itself with MSubclass.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

namespace subclass {

// How a client wants the message being dispatched combined with the
// window's previous procedure.
enum EMsgResponse : int32_t {
  emrConsume = 0,      // the previous procedure is not called by the module
  emrPostProcess = 1,  // the previous procedure runs after the clients
  emrPreprocess = 2,   // the previous procedure runs before the clients
};

// Members in interface slot order: MsgResponse get, MsgResponse let,
// WindowProc.
class ISubclass {
 public:
  virtual ~ISubclass() = default;
  // Read by the dispatcher for the message CurrentMessage names.
  virtual EMsgResponse MsgResponse() = 0;
  virtual void MsgResponse(EMsgResponse response) = 0;
  virtual int32_t WindowProc(win32::HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) = 0;
};

}  // namespace subclass
