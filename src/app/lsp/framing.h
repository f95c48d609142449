// Messages of the language server protocol on a byte stream: a header block
// ("Content-Length: N", optionally "Content-Type: ...", each line ended by
// CR LF, the block by an empty line) followed by N bytes of JSON.
//
// Reading never trusts the stream: a header block without a usable length,
// a length past the limit, junk between messages and a stream that ends
// inside a message each become a FrameError that names what was wrong, and
// reading goes on at the next header block.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lsp {

// Where bytes come from. Read returns the number of bytes put into `buffer`
// (at most `size`), 0 at the end of the stream, or, when `wait` is false and
// nothing is available at once, -1.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual long Read(char* buffer, size_t size, bool wait) = 0;
};

// A file descriptor (standard input).
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  long Read(char* buffer, size_t size, bool wait) override;

 private:
  int fd_;
};

// Bytes held in memory, all available at once (tests, benchmarks).
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  long Read(char* buffer, size_t size, bool wait) override;

 private:
  std::string bytes_;
  size_t position_ = 0;
};

struct FrameError {
  std::string message;
};

struct Frame {
  enum class Kind { kMessage, kError, kEnd, kNotReady };
  Kind kind = Kind::kEnd;
  std::string body;   // kMessage
  FrameError error;   // kError
};

class MessageReader {
 public:
  static constexpr size_t kMaxHeaderBytes = 8 * 1024;
  static constexpr size_t kMaxBodyBytes = 256 * 1024 * 1024;

  explicit MessageReader(ByteSource& source) : source_(source) {}

  // The next frame. With `wait` false, kNotReady when no whole message is
  // available without blocking.
  Frame Next(bool wait = true);

 private:
  // Reads more bytes into the buffer; false at the end of the stream or,
  // when not waiting, when nothing is available.
  bool Fill(bool wait);
  std::optional<Frame> TakeHeader();

  ByteSource& source_;
  std::string buffer_;
  size_t start_ = 0;              // unread bytes begin here
  std::optional<size_t> length_;  // a header block was read; the body's size
  bool ended_ = false;
};

// The frame of one message: header block and the JSON text.
std::string FrameMessage(const nlohmann::json& message);

}  // namespace lsp
