// What a test runs in: a fresh session with the fixed test settings (the
// built-in font, the classic colours), current for the environment's life.
// Declare it first in a fixture, so everything the test makes goes before
// it; what outlives it finds its session ended and lets go quietly.
#pragma once

#include "platform/session/session.h"

namespace session {

class TestEnvironment {
 public:
  explicit TestEnvironment(Options options = Options::ForTests()) : session_(std::move(options)) {}
  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  Session& session() { return session_; }
  Screen& screen() { return session_.screen(); }
  Clock& clock() { return session_.clock(); }

 private:
  Session session_;
  Scope scope_{session_};
};

}  // namespace session
