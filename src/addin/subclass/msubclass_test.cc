/*
 * Attaches clients to messages of test windows, detaches them, and checks the window's procedure,
 * the properties that hold the bookkeeping, and who answered a message. Clients and the windows'
 * original procedures write into one log, so a sent message shows which of them ran and in what
 * order. Where a call must change nothing, the whole property set is compared before and after.
 * The last two tests cover lifetime: the module does not own its clients, yet it holds one while
 * that client handles a message.
 */
#include "addin/subclass/msubclass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/subclass/test_client.h"
#include "platform/com/error.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/properties.h"

namespace subclass {
namespace {

using namespace win32;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr LONG kMsgA = WM_USER + 1;
constexpr LONG kMsgB = WM_USER + 2;

// Property names start with the window's handle in decimal. For handle 42 and kMsgA (1025) the
// client count is at 42#1025C and the first slot at 42#1025#1; the count for the whole window has
// its C in front instead, C42.
std::string Name(HWND h, const std::string& rest = "") { return std::to_string(HandleValue(h)) + rest; }

TEST_F(SubclassTest, FirstAttachmentInstallsTheDispatcherAndLastDetachmentPutsTheProcedureBack) {
  HWND h = MakeWindow();
  LONG original = GetWindowLongA(h, GWL_WNDPROC);
  auto a = Client("a");

  MSubclass::AddMessageClient(a, h, kMsgA);
  LONG dispatcher = GetWindowLongA(h, GWL_WNDPROC);
  EXPECT_EQ(dispatcher, AddressOf(&MSubclass::SubclassWindowProc));
  MSubclass::AddMessageClient(a, h, kMsgB);
  EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), dispatcher);
  // If the second attachment saved the current procedure again, this property would hold the
  // dispatcher and the original would be lost.
  EXPECT_EQ(GetPropA(h, Name(h)), original);
  EXPECT_EQ(GetPropA(h, "C" + Name(h)), 2);
  EXPECT_EQ(GetPropA(h, Name(h, "#" + std::to_string(kMsgA) + "C")), 1);
  EXPECT_NE(GetPropA(h, Name(h, "#" + std::to_string(kMsgA) + "#1")), 0);

  MSubclass::RemoveMessageClient(a.get(), h, kMsgA);
  EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), dispatcher);
  EXPECT_EQ(GetPropA(h, "C" + Name(h)), 1);

  MSubclass::RemoveMessageClient(a.get(), h, kMsgB);
  EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), original);
  EXPECT_THAT(WindowProperties(h), IsEmpty());
  // With the dispatcher gone the window's own procedure answers: 1000 + 1025 = 2025.
  EXPECT_EQ(SendMessageA(h, kMsgA, 0, 0), 1000 + kMsgA);
}

TEST_F(SubclassTest, DetachingTheFirstOfThreeKeepsTheOthersInOrder) {
  HWND h = MakeWindow();
  auto a = Client("a"), b = Client("b"), c = Client("c");
  for (const auto& client : {a, b, c}) MSubclass::AddMessageClient(client, h, kMsgA);
  // Slots are numbered from 1 without gaps. Their values are read before the detachment so that
  // the shift can be seen: slot 2 moves to 1, slot 3 to 2, and the count drops to 2.
  LONG slot_b = GetPropA(h, Name(h, "#" + std::to_string(kMsgA) + "#2"));
  LONG slot_c = GetPropA(h, Name(h, "#" + std::to_string(kMsgA) + "#3"));

  MSubclass::RemoveMessageClient(a.get(), h, kMsgA);

  const std::string msg = std::to_string(kMsgA);
  EXPECT_EQ(GetPropA(h, Name(h, "#" + msg + "#1")), slot_b);
  EXPECT_EQ(GetPropA(h, Name(h, "#" + msg + "#2")), slot_c);
  EXPECT_EQ(GetPropA(h, Name(h, "#" + msg + "#3")), 0);
  EXPECT_EQ(GetPropA(h, Name(h, "#" + msg + "C")), 2);
  EXPECT_EQ(GetPropA(h, "C" + Name(h)), 2);
  SendMessageA(h, kMsgA, 0, 0);
  EXPECT_THAT(log, ElementsAre("b:" + msg, "c:" + msg));
}

TEST_F(SubclassTest, DetachingAPairNeverAttachedChangesNothing) {
  HWND h = MakeWindow();
  auto a = Client("a"), stranger = Client("s");
  MSubclass::AddMessageClient(a, h, kMsgA);
  auto before = WindowProperties(h);

  MSubclass::RemoveMessageClient(stranger.get(), h, kMsgA);  // never attached anywhere
  // This attachment is undone by the last call below, so the final properties can equal the
  // snapshot.
  MSubclass::AddMessageClient(stranger, h, kMsgB);
  MSubclass::RemoveMessageClient(stranger.get(), h, kMsgA);  // attached, but to another message
  MSubclass::RemoveMessageClient(a.get(), h, kMsgB);
  MSubclass::RemoveMessageClient(a.get(), HWND{12345}, kMsgA);
  MSubclass::RemoveMessageClient(nullptr, h, kMsgA);
  MSubclass::RemoveMessageClient(stranger.get(), h, kMsgB);

  EXPECT_EQ(WindowProperties(h), before);
}

TEST_F(SubclassTest, RefusedAttachmentsRaiseAndChangeNothing) {
  auto a = Client("a");
  HWND mine = MakeWindow();
  MSubclass::AddMessageClient(a, mine, kMsgA);
  HWND gone = MakeWindow();
  DestroyWindow(gone);
  HWND external = MakeWindow("", GetCurrentProcessId() + 1);
  WindowSpec fixed_spec;
  fixed_spec.fixed_procedure = true;
  HWND fixed = NewWindow(fixed_spec);
  // A live handle of another kind: the check has to ask for a window, not just for a known handle.
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, [](int32_t, WPARAM, LPARAM) { return 0; }, 0, GetCurrentThreadId());

  struct Case {
    const char* name;
    HWND hwnd;
    uint32_t number;
    std::u16string description;
  } cases[] = {
      {"already attached", mine, 0x8004331A, u"Message already handled by another class"},
      {"destroyed window", gone, 0x8004331B, u"Invalid window"},
      {"never a window", HWND{7}, 0x8004331B, u"Invalid window"},
      {"a hook handle", HWND{HandleValue(hook)}, 0x8004331B, u"Invalid window"},
      {"another process", external, 0x8004331C, u"Can't modify external window"},
      {"procedure cannot be replaced", fixed, 0x80043319, u"Can't subclass window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both reads are also made on the destroyed and made-up handles, so they must cope with
    // handles that name no window.
    auto before = WindowProperties(c.hwnd);
    LONG proc_before = GetWindowLongA(c.hwnd, GWL_WNDPROC);
    try {
      MSubclass::AddMessageClient(a, c.hwnd, kMsgA);
      ADD_FAILURE() << "no error raised";
    } catch (const com::Error& e) {
      EXPECT_EQ(static_cast<uint32_t>(e.number()), c.number);
      EXPECT_EQ(e.source(), u"" FERNWICK_COMPONENT_NAME ".WindowProc");
      EXPECT_EQ(e.description(), c.description);
    }
    EXPECT_EQ(WindowProperties(c.hwnd), before);
    EXPECT_EQ(GetWindowLongA(c.hwnd, GWL_WNDPROC), proc_before);
  }
  EXPECT_EQ(GetPropA(mine, "C" + Name(mine)), 1);
}

TEST_F(SubclassTest, TheModuleKeepsNoClientAlive) {
  HWND h = MakeWindow();
  auto a = Client("a");
  std::weak_ptr<TestClient> watch = a;
  MSubclass::AddMessageClient(a, h, kMsgA);
  // The test's only owning reference goes here; if the module held another, watch would not
  // expire.
  a.reset();
  EXPECT_TRUE(watch.expired());

  // The slot of a client that went without detaching reads as empty: the
  // previous procedure answers in its place.
  EXPECT_EQ(SendMessageA(h, kMsgA, 0, 0), 1000 + kMsgA);
  EXPECT_THAT(log, ElementsAre("orig:" + std::to_string(kMsgA)));

  // A new object at any address is a new client, not the one that went.
  auto b = Client("b");
  EXPECT_NO_THROW(MSubclass::AddMessageClient(b, h, kMsgA));
}

// A client that detaches itself when destroyed. It passes its raw address, since by then no
// weak_ptr to it can be locked. The log must outlive it, because the destructor still writes
// there.
class SelfDetaching : public TestClient {
 public:
  SelfDetaching(Log* log, HWND hwnd) : TestClient("d", log), log_(log), hwnd_(hwnd) {}
  ~SelfDetaching() override {
    MSubclass::RemoveMessageClient(this, hwnd_, WM_USER + 1);
    log_->push_back("destroyed");
  }

 private:
  Log* log_;
  HWND hwnd_;
};

TEST_F(SubclassTest, TheDispatcherHoldsTheClientForTheCall) {
  HWND h = MakeWindow();
  LONG original = GetWindowLongA(h, GWL_WNDPROC);
  auto d = std::make_shared<SelfDetaching>(&log, h);
  MSubclass::AddMessageClient(d, h, kMsgA);
  // The client's last outside reference goes while it handles a message.
  d->on_message = [&](HWND, int32_t, int32_t, int32_t) {
    // This lambda is stored in the client itself, so the statements after the reset can run only
    // because the dispatcher keeps its own reference until WindowProc has returned.
    d.reset();
    log.push_back("returning");
    return 7;
  };

  EXPECT_EQ(SendMessageA(h, kMsgA, 0, 0), 7);
  EXPECT_THAT(log, ElementsAre("d:" + std::to_string(kMsgA), "returning", "destroyed"));
  EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), original);  // the destructor detached it
  EXPECT_THAT(WindowProperties(h), IsEmpty());
}

}  // namespace
}  // namespace subclass
