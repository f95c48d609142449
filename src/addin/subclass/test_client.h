// Test helpers: a session with a window whose original procedure records
// what reaches it, and a client that records its calls into the same log.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addin/subclass/isubclass.h"
#include "addin/subclass/msubclass.h"
#include "platform/session/test_environment.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/window_api.h"

namespace subclass {

using Log = std::vector<std::string>;

class TestClient : public ISubclass {
 public:
  TestClient(std::string name, Log* log, EMsgResponse response = emrConsume)
      : name_(std::move(name)), log_(log), response_(response) {}

  // What WindowProc does; by default it returns `result`.
  std::function<int32_t(win32::HWND, int32_t, int32_t, int32_t)> on_message;
  int32_t result = 0;
  std::vector<int32_t> current_messages;  // CurrentMessage() at each call

  EMsgResponse MsgResponse() override {
    current_messages.push_back(MSubclass::CurrentMessage());
    return response_;
  }
  void MsgResponse(EMsgResponse response) override { response_ = response; }
  int32_t WindowProc(win32::HWND hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) override {
    current_messages.push_back(MSubclass::CurrentMessage());
    log_->push_back(name_ + ":" + std::to_string(iMsg));
    return on_message ? on_message(hWnd, iMsg, wParam, lParam) : result;
  }

 private:
  std::string name_;
  Log* log_;
  EMsgResponse response_;
};

class SubclassTest : public ::testing::Test {
 protected:
  // A window whose original procedure logs "orig<tag>:<msg>" and answers
  // 1000 + msg.
  win32::HWND MakeWindow(const std::string& tag = "", win32::DWORD process_id = 0) {
    win32::WindowSpec window_spec;
    window_spec.width = 100;
    window_spec.height = 50;
    window_spec.process_id = process_id;
    window_spec.proc = [this, tag](win32::HWND, win32::LONG msg, win32::WPARAM, win32::LPARAM) {
      if (msg >= win32::WM_USER) log.push_back("orig" + tag + ":" + std::to_string(msg));
      return 1000 + msg;
    };
    return win32::NewWindow(window_spec);
  }

  std::shared_ptr<TestClient> Client(const std::string& name, EMsgResponse response = emrConsume) {
    return std::make_shared<TestClient>(name, &log, response);
  }

  session::TestEnvironment env;
  win32::WindowState& context = win32::Current();
  Log log;
};

}  // namespace subclass
