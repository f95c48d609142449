// A fresh session per test and windows whose procedure records messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/constants.h"
#include "platform/session/test_environment.h"
#include "platform/win32/context.h"
#include "platform/win32/window_api.h"

namespace win32 {

// One message as a window procedure got it, comparable as a whole so that a test can check all
// four values at once.
struct Received {
  HWND hwnd;
  LONG msg;
  WPARAM wParam;
  LPARAM lParam;
  friend bool operator==(const Received&, const Received&) = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages. The message number is
// in hex; std::dec puts the stream back for the parameters.
inline void PrintTo(const Received& r, std::ostream* os) {
  *os << "{" << HandleValue(r.hwnd) << ", 0x" << std::hex << r.msg << std::dec << ", " << r.wParam << ", "
      << r.lParam << "}";
}

class Win32Test : public ::testing::Test {
 protected:
  // A window that records every message except creation, answering `answer`.
  HWND MakeWindow(HWND parent = HWND{}, LONG x = 0, LONG y = 0, LONG w = 100, LONG h = 50,
                  LRESULT answer = 0) {
    return MakeWindowWith(parent, x, y, w, h, [this, answer](HWND hwnd, LONG msg, WPARAM wParam, LPARAM lParam) {
      // NewWindow sends WM_CREATE before it returns, so recording it would put an extra entry in
      // front of each test's messages. It still gets `answer`, so an answer of -1 makes the
      // creation fail.
      if (msg != WM_CREATE) received.push_back({hwnd, msg, wParam, lParam});
      return answer;
    });
  }

  static HWND MakeWindowWith(HWND parent, LONG x, LONG y, LONG w, LONG h, WindowProcedure proc) {
    WindowSpec window_spec;
    window_spec.parent = parent;
    window_spec.x = x;
    window_spec.y = y;
    window_spec.width = w;
    window_spec.height = h;
    window_spec.proc = std::move(proc);
    return NewWindow(window_spec);
  }

  // The messages received, of one kind.
  std::vector<Received> Only(LONG msg) const {
    std::vector<Received> out;
    for (const Received& r : received)
      if (r.msg == msg) out.push_back(r);
    return out;
  }

  // Members are built in this order, so `env` exists before Current() is called to bind `context`.
  session::TestEnvironment env;
  WindowState& context = Current();
  std::vector<Received> received;
};

}  // namespace win32
