/*
 * Replaces a window's procedure with SubclassWindowProc and keeps the bookkeeping in properties of
 * that window, where each slot holds a client's number from the shared ClientTable. Adding a
 * client appends a slot for one message, and the first attachment on a window installs the
 * procedure. Removing one closes the gap, and the last removal puts the old procedure back. In
 * between, the dispatcher walks the message's slots in attach order and turns the numbers back
 * into clients.
 */
#include "addin/subclass/msubclass.h"

#include <stdexcept>
#include <string>

#include "addin/subclass/client_table.h"
#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/properties.h"
#include "platform/win32/window_api.h"

namespace subclass::MSubclass {

using namespace win32;

namespace {

ClientTable& Module() { return session::State<ClientTable>(); }

[[noreturn]] void Raise(int32_t code, const char16_t* description) {
  throw com::Error(com::kObjectError + code, com::ErrorSource(u"WindowProc"), description);
}

// The property names of the window's records.
std::string Decimal(HWND h) { return std::to_string(HandleValue(h)); }
std::string PreviousProcName(HWND h) { return Decimal(h); }
std::string AttachmentsName(HWND h) { return "C" + Decimal(h); }
// For window 100 and message 1029 the count is kept under "100#1029C" and the first slot under
// "100#1029#1"; the character after the message number keeps the two kinds apart.
std::string MessagePrefix(HWND h, int32_t msg) { return Decimal(h) + "#" + std::to_string(msg); }
std::string ClientCountName(HWND h, int32_t msg) { return MessagePrefix(h, msg) + "C"; }
std::string SlotName(HWND h, int32_t msg, int32_t i) { return MessagePrefix(h, msg) + "#" + std::to_string(i); }

}  // namespace

void AddMessageClient(const std::shared_ptr<ISubclass>& client, HWND hWnd, int32_t iMsg) {
  if (!client) throw std::invalid_argument("AddMessageClient needs a client");
  if (IsWindow(hWnd) == 0) Raise(13083, u"Invalid window");
  DWORD process_id = 0;
  GetWindowThreadProcessId(hWnd, &process_id);
  if (process_id != GetCurrentProcessId()) Raise(13084, u"Can't modify external window");

  ClientTable& module = Module();
  const int32_t n = GetPropA(hWnd, ClientCountName(hWnd, iMsg));
  // A client without a number holds no slot anywhere, so the search is skipped; 0 is also what a
  // missing property reads as.
  if (int32_t number = module.NumberOf(client); number != 0)
    for (int32_t i = 1; i <= n; ++i)
      if (GetPropA(hWnd, SlotName(hWnd, iMsg, i)) == number) Raise(13082, u"Message already handled by another class");

  const int32_t attachments = GetPropA(hWnd, AttachmentsName(hWnd));
  // Attachments are counted over all messages of the window, so the procedure is swapped only on
  // the first. A second swap would record SubclassWindowProc as its own predecessor and make it
  // call itself endlessly.
  if (attachments == 0) {
    LONG previous = SetWindowLongA(hWnd, GWL_WNDPROC, AddressOf(&SubclassWindowProc));
    if (previous == 0) Raise(13081, u"Can't subclass window");
    SetPropA(hWnd, PreviousProcName(hWnd), previous);
    SetPropA(hWnd, AttachmentsName(hWnd), 1);
  } else {
    SetPropA(hWnd, AttachmentsName(hWnd), attachments + 1);
  }

  // Taken only after the last point that can raise for a bad window or failed swap, so a failed
  // attach uses up no slot.
  const int32_t number = module.TakeSlot(client);
  SetPropA(hWnd, SlotName(hWnd, iMsg, n + 1), number);
  SetPropA(hWnd, ClientCountName(hWnd, iMsg), n + 1);
}

void RemoveMessageClient(const ISubclass* client, HWND hWnd, int32_t iMsg) {
  if (client == nullptr || IsWindow(hWnd) == 0) return;
  ClientTable& module = Module();
  // Looked up by address alone, because a weak reference has already expired when a client
  // detaches in its destructor.
  const int32_t number = module.NumberOf(client);
  if (number == 0) return;
  const int32_t n = GetPropA(hWnd, ClientCountName(hWnd, iMsg));
  int32_t found = 0;
  for (int32_t i = 1; i <= n && found == 0; ++i)
    if (GetPropA(hWnd, SlotName(hWnd, iMsg, i)) == number) found = i;
  if (found == 0) return;

  // Slots must stay contiguous from 1, since the dispatcher counts through them. With three
  // clients and the first one leaving, slot 2 moves to 1, slot 3 moves to 2, and slot 3 is then
  // removed.
  for (int32_t j = found + 1; j <= n; ++j)
    SetPropA(hWnd, SlotName(hWnd, iMsg, j - 1), GetPropA(hWnd, SlotName(hWnd, iMsg, j)));
  RemovePropA(hWnd, SlotName(hWnd, iMsg, n));
  // A count of none is removed rather than stored as 0 (GetPropA reads both
  // alike), so an unsubclassed window carries no records.
  if (n - 1 > 0)
    SetPropA(hWnd, ClientCountName(hWnd, iMsg), n - 1);
  else
    RemovePropA(hWnd, ClientCountName(hWnd, iMsg));
  module.ReleaseSlot(number);

  const int32_t attachments = GetPropA(hWnd, AttachmentsName(hWnd));
  if (attachments <= 1) {
    // The old procedure is known only from this property, so it must be restored before the
    // property is removed.
    SetWindowLongA(hWnd, GWL_WNDPROC, GetPropA(hWnd, PreviousProcName(hWnd)));
    RemovePropA(hWnd, PreviousProcName(hWnd));
    RemovePropA(hWnd, AttachmentsName(hWnd));
  } else {
    SetPropA(hWnd, AttachmentsName(hWnd), attachments - 1);
  }
}

int32_t CurrentMessage() { return Module().current_message; }

int32_t CallPreviousProc(HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) {
  return CallWindowProcA(GetPropA(hWnd, PreviousProcName(hWnd)), hWnd, iMsg, wParam, lParam);
}

LRESULT SubclassWindowProc(HWND hWnd, LONG iMsg, WPARAM wParam, LPARAM lParam) {
  // Kept in a local because a client that removes the last attachment while it runs also deletes
  // this property, and later slots may still need the procedure.
  const LONG previous = GetPropA(hWnd, PreviousProcName(hWnd));
  const int32_t n = GetPropA(hWnd, ClientCountName(hWnd, iMsg));
  if (n <= 0) return CallWindowProcA(previous, hWnd, iMsg, wParam, lParam);

  ClientTable& module = Module();
  const std::string slot_prefix = MessagePrefix(hWnd, iMsg) + "#";  // + i names slot i
  bool previous_called = false;
  LRESULT result = 0;
  for (int32_t i = 1; i <= n; ++i) {
    // Slots are read afresh each time: a client may detach (itself or
    // another) while it runs.
    const int32_t number = GetPropA(hWnd, slot_prefix + std::to_string(i));
    // The shared pointer keeps the client alive through the calls below, even if it detaches and
    // its owner lets go of it meanwhile.
    std::shared_ptr<ISubclass> client = number != 0 ? module.Lock(number) : nullptr;
    if (!client) {
      // Each slot overwrites the result, so this answer reaches the sender only if no later slot
      // has a client.
      result = CallWindowProcA(previous, hWnd, iMsg, wParam, lParam);
      continue;
    }
    // A nested dispatch may change the current message while a client
    // runs, so it is set again before every call.
    module.current_message = iMsg;
    if (i == 1 && client->MsgResponse() == emrPreprocess && !previous_called) {
      // The answer is dropped on purpose; the client's own result follows.
      CallWindowProcA(previous, hWnd, iMsg, wParam, lParam);
      previous_called = true;
    }
    module.current_message = iMsg;
    result = client->WindowProc(hWnd, iMsg, wParam, lParam);
    // n is the count from the start of the dispatch. The response is read after WindowProc, so a
    // client can still choose postprocessing while it handles the message.
    if (i == n) {
      module.current_message = iMsg;
      if (client->MsgResponse() == emrPostProcess && !previous_called) {
        result = CallWindowProcA(previous, hWnd, iMsg, wParam, lParam);
        previous_called = true;
      }
    }
  }
  return result;
}

}  // namespace subclass::MSubclass
