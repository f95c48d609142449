// MSubclass: delivers chosen messages of chosen windows of this process to
// ISubclass clients, before, after or instead of the window's own
// procedure.
//
// The records live in window properties of the subclassed window (H is the
// window handle and M the message, in decimal; i counts from 1):
//   H        the previous window procedure
//   "C"H     the number of attached (client, message) pairs on the window
//   H#MC     the number of clients of message M
//   H#M#i    the i-th client of message M
// A client slot holds the client's number in the module's client table,
// which keeps only weak references: the module keeps no client alive, and
// a client that is gone reads as an empty slot.
#pragma once

#include <cstdint>
#include <memory>

#include "addin/subclass/isubclass.h"
#include "platform/win32/types.h"

namespace subclass::MSubclass {

// Raises com::Error 0x80040000 + 13083 for a handle that is no window,
// 13084 for a window of another process, 13082 when the client is already
// attached to the message, 13081 when the window's procedure cannot be
// replaced. Nothing has changed when it raises.
void AddMessageClient(const std::shared_ptr<ISubclass>& client, win32::HWND hWnd, int32_t iMsg);

// Never raises. Takes the client by address, so that a client can detach in
// its destructor.
void RemoveMessageClient(const ISubclass* client, win32::HWND hWnd, int32_t iMsg);

// The message the dispatcher is delivering.
int32_t CurrentMessage();

// The window's previous procedure's answer to the message.
int32_t CallPreviousProc(win32::HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam);

// The dispatching procedure installed on subclassed windows.
win32::LRESULT SubclassWindowProc(win32::HWND hWnd, win32::LONG iMsg, win32::WPARAM wParam, win32::LPARAM lParam);

}  // namespace subclass::MSubclass
