/*
 * Feeds byte streams to MessageReader and compares the frames that come out, and checks the bytes
 * FrameMessage writes. The table of cases goes through FramesOf, which turns the frames of a
 * string held in memory into text, so that one comparison covers their kinds, bodies, error
 * messages and order. A separate source that yields one byte at a time covers waiting and
 * resuming.
 */
#include "app/lsp/framing.h"

#include <gtest/gtest.h>

namespace lsp {
namespace {

// Frames a stream yields, one per line: "msg BODY", "err MESSAGE", "end".
std::string FramesOf(std::string bytes) {
  StringSource source(std::move(bytes));
  MessageReader reader(source);
  std::string out;
  // The bound makes a reader that does not reach kEnd fail with "no end" instead of looping
  // forever.
  for (int guard = 0; guard < 100; ++guard) {
    Frame frame = reader.Next();
    switch (frame.kind) {
      case Frame::Kind::kMessage: out += "msg " + frame.body + "\n"; break;
      case Frame::Kind::kError: out += "err " + frame.error.message + "\n"; break;
      case Frame::Kind::kNotReady: out += "not ready\n"; break;
      case Frame::Kind::kEnd: return out + "end\n";
    }
  }
  return out + "no end\n";
}

TEST(MessageReader, ReadsEachMessageAndSaysWhatIsWrongWithTheRest) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string frames;
  };
  // In the last case the stream has 20 + 9000 = 9020 bytes and no CR LF. That is above the
  // 8192-byte header limit, so all but 3 are skipped, which gives 9017, and the 3 kept are
  // reported at the end.
  const Case cases[] = {
      {"two messages", "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]", "msg {}\nmsg [1]\nend\n"},
      {"other headers, any letter case",
       "content-length: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{}", "msg {}\nend\n"},
      {"empty lines between messages", "\r\n\r\nContent-Length: 1\r\n\r\n1", "msg 1\nend\n"},
      {"no Content-Length",
       "Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\n1",
       "err malformed header block: no Content-Length header; skipped \"Content-Type: x\"\nmsg 1\nend\n"},
      {"a length that is no number", "Content-Length: -4\r\n\r\nContent-Length: 1\r\n\r\n1",
       "err malformed header block: Content-Length \"-4\" is not a number of bytes\nmsg 1\nend\n"},
      {"a length past the limit", "Content-Length: 999999999999\r\n\r\n",
       "err malformed header block: Content-Length 999999999999 is past the limit of 268435456 bytes\nend\n"},
      {"junk before a header", "{\"x\":1}Content-Length: 1\r\n\r\n1",
       "err skipped bytes that are not a header: \"{\"x\":1}\"\nmsg 1\nend\n"},
      {"the stream ends inside a body", "Content-Length: 10\r\n\r\n{}",
       "err the stream ended 2 bytes into a message of 10 bytes\nend\n"},
      {"the stream ends inside a header", "Content-Len",
       "err the stream ended inside a header block: \"Content-Len\"\nend\n"},
      {"bare line feeds", std::string("Content-Length: 1\n\n1") + std::string(9000, 'x'),
       "err skipped 9017 bytes without a header block: \"Content-Length: 1??1xxxxxxxxxxxxxxxxxxxx...\"\n"
       "err the stream ended inside a header block: \"xxx\"\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FramesOf(c.bytes), c.frames);
  }
}

TEST(MessageReader, ABodyMayArriveInPieces) {
  class Trickle : public ByteSource {
   public:
    long Read(char* buffer, size_t, bool wait) override {
      if (position_ == text_.size()) return 0;
      // ++calls_ runs just when wait is false, so the first look returns -1, while a waiting read
      // gets a byte.
      if (!wait && (++calls_ % 2)) return -1;  // every other look finds nothing yet
      *buffer = text_[position_++];
      return 1;
    }

   private:
    std::string text_ = "Content-Length: 4\r\n\r\ntrue";
    size_t position_ = 0;
    int calls_ = 0;
  } source;
  MessageReader reader(source);
  Frame first = reader.Next(false);
  EXPECT_EQ(first.kind, Frame::Kind::kNotReady);
  // The same reader goes on after kNotReady and gathers the text byte by byte until the 4 body
  // bytes are in.
  Frame frame = reader.Next(true);
  EXPECT_EQ(frame.kind, Frame::Kind::kMessage);
  EXPECT_EQ(frame.body, "true");
}

TEST(FrameMessage, CountsBytesAndReplacesBrokenText) {
  // The accented letter takes two bytes in UTF-8, which with 8 ASCII bytes makes 10. The lone 0xff
  // becomes the 3-byte U+FFFD, which with two quotes makes 5.
  EXPECT_EQ(FrameMessage(nlohmann::json{{"a", "\xc3\xa9"}}), "Content-Length: 10\r\n\r\n{\"a\":\"\xc3\xa9\"}");
  EXPECT_EQ(FrameMessage(nlohmann::json("\xff")), "Content-Length: 5\r\n\r\n\"\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace lsp
