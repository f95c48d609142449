/*
 * Cuts a byte stream into message bodies and wraps outgoing JSON in the same framing.
 * MessageReader::Next loops over one buffer: TakeHeader consumes a header block and leaves the
 * body size in length_, Next then waits until that many bytes are buffered, and Fill fetches more
 * from the source when neither can go on. Unread bytes begin at start_. While length_ is set the
 * reader stands inside a body, so a call that ends with kNotReady can be resumed by the next one.
 */
#include "app/lsp/framing.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lsp {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kContentLength = "content-length:";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Returns the first offset of lower_word in text, or npos. Just the text is lowered while
// comparing, so lower_word must be lower case already, as kContentLength is.
size_t FindNoCase(std::string_view text, std::string_view lower_word) {
  if (text.size() < lower_word.size()) return std::string_view::npos;
  for (size_t i = 0; i + lower_word.size() <= text.size(); ++i) {
    bool same = true;
    for (size_t k = 0; k < lower_word.size() && same; ++k) same = Lower(text[i + k]) == lower_word[k];
    if (same) return i;
  }
  return std::string_view::npos;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsHeaderName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// A short, printable quotation of junk for a message.
std::string Quote(std::string_view bytes) {
  std::string shown;
  for (char c : bytes.substr(0, 40)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (bytes.size() > 40) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

// With wait false, poll with a zero timeout tells whether read would block. A read error is
// reported as 0, like the end of the stream, and a call interrupted by a signal is repeated.
long FdSource::Read(char* buffer, size_t size, bool wait) {
  if (!wait) {
    pollfd p{fd_, POLLIN, 0};
    int ready;
    do {
      ready = poll(&p, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) return -1;
  }
  ssize_t n;
  do {
    n = read(fd_, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : static_cast<long>(n);
}

long StringSource::Read(char* buffer, size_t size, bool /*wait*/) {
  size_t n = std::min(size, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return static_cast<long>(n);
}

bool MessageReader::Fill(bool wait) {
  if (ended_) return false;
  // Used bytes are dropped once they fill more than half of the buffer, so an erase moves fewer
  // bytes than it frees: with 60 of 100 bytes used, 40 move. Views into buffer_ do not survive
  // this call.
  if (start_ > 0 && start_ * 2 > buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  char chunk[64 * 1024];
  long n = source_.Read(chunk, sizeof chunk, wait);
  if (n < 0) return false;
  if (n == 0) {
    ended_ = true;
    return false;
  }
  buffer_.append(chunk, static_cast<size_t>(n));
  return true;
}

// Parses the header block that ends before the next empty line, if one is
// in the buffer. Returns an error frame, or nullopt when a length was
// found (or there is nothing yet).
std::optional<Frame> MessageReader::TakeHeader() {
  std::string_view unread = std::string_view(buffer_).substr(start_);
  size_t end = unread.find(kHeaderEnd);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view block = unread.substr(0, end);
  // The block is consumed before it is judged, so a malformed one is not met again on the next
  // call.
  start_ += end + kHeaderEnd.size();

  std::string junk;
  std::optional<size_t> length;
  std::string problem;
  std::string other_headers;  // the first header line, when none gives the length
  size_t line_start = 0;
  while (line_start <= block.size()) {
    size_t line_end = block.find("\r\n", line_start);
    if (line_end == std::string_view::npos) line_end = block.size();
    std::string_view line = block.substr(line_start, line_end - line_start);
    line_start = line_end + 2;
    if (line.empty()) continue;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsHeaderName(line.substr(0, colon))) {
      // Junk, perhaps the rest of a message that could not be framed; a
      // header may still follow within the same line.
      size_t header = FindNoCase(line, kContentLength);
      if (header == std::string_view::npos) {
        if (junk.empty()) junk = Quote(line);
        continue;
      }
      if (junk.empty()) junk = Quote(line.substr(0, header));
      line = line.substr(header);
      // The line now starts with the header name, so its colon is at 14, the last index of the
      // 15-character word.
      colon = kContentLength.size() - 1;
    }
    std::string_view value = TrimSpaces(line.substr(colon + 1));
    // The match must be at 0: in "X-Content-Length: 5" the word is found at 2, so the line counts
    // as another header.
    if (FindNoCase(line.substr(0, colon + 1), kContentLength) != 0) {  // Content-Type and others
      if (other_headers.empty()) other_headers = Quote(line);
      continue;
    }
    size_t parsed = 0;
    // At most 12 digits keep the sum below 10^12, which a 64-bit size_t holds, so the loop cannot
    // overflow before the limit is checked.
    bool digits = !value.empty() && value.size() <= 12 &&
                  std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
      for (char c : value) parsed = parsed * 10 + static_cast<size_t>(c - '0');
    }
    if (!digits) {
      problem = "Content-Length " + Quote(value) + " is not a number of bytes";
    } else if (parsed > kMaxBodyBytes) {
      problem = "Content-Length " + std::string(value) + " is past the limit of " +
                std::to_string(kMaxBodyBytes) + " bytes";
    } else if (length && *length != parsed) {
      // Repeating the same length is accepted; a differing one leaves no way to tell where the
      // body ends.
      problem = "two different Content-Length headers";
    } else {
      length = parsed;
    }
  }
  // length_ stays unset here, so a body that follows is read as junk in front of the next header.
  if (!problem.empty()) return Frame{Frame::Kind::kError, {}, {"malformed header block: " + problem}};
  if (!length) {
    if (junk.empty() && other_headers.empty()) return std::nullopt;  // stray empty lines
    return Frame{Frame::Kind::kError, {}, {"malformed header block: no Content-Length header; skipped " +
                                           (junk.empty() ? other_headers : junk)}};
  }
  // Set before the junk is reported: the error frame goes out first, and the next call goes
  // straight to the body.
  length_ = length;
  if (!junk.empty()) return Frame{Frame::Kind::kError, {}, {"skipped bytes that are not a header: " + junk}};
  return std::nullopt;
}

Frame MessageReader::Next(bool wait) {
  for (;;) {
    if (length_) {
      if (buffer_.size() - start_ >= *length_) {
        Frame frame{Frame::Kind::kMessage, buffer_.substr(start_, *length_), {}};
        start_ += *length_;
        length_.reset();
        return frame;
      }
      if (!Fill(wait)) {
        if (!ended_) return {Frame::Kind::kNotReady, {}, {}};
        std::string message = "the stream ended " + std::to_string(buffer_.size() - start_) +
                              " bytes into a message of " + std::to_string(*length_) + " bytes";
        length_.reset();
        start_ = buffer_.size();
        return {Frame::Kind::kError, {}, {message}};
      }
      continue;
    }
    if (std::optional<Frame> error = TakeHeader()) return *error;
    if (length_) continue;
    std::string_view unread = std::string_view(buffer_).substr(start_);
    if (unread.find(kHeaderEnd) != std::string_view::npos) continue;  // stray empty lines were skipped
    if (unread.size() > kMaxHeaderBytes) {
      // No header block ends here: drop what was read, keep a tail that may
      // begin the next one.
      std::string message = "skipped " + std::to_string(unread.size() - 3) +
                            " bytes without a header block: " + Quote(unread);
      // The terminator is 4 bytes long, so at most its first 3 can stand at the end of the buffer.
      // Keeping them lets a terminator split between two reads still be found.
      start_ = buffer_.size() - 3;
      return {Frame::Kind::kError, {}, {message}};
    }
    if (!Fill(wait)) {
      if (!ended_) return {Frame::Kind::kNotReady, {}, {}};
      // Taken anew because Fill may have shifted the buffer before it met the end, which leaves
      // the earlier view stale.
      std::string_view rest = std::string_view(buffer_).substr(start_);
      start_ = buffer_.size();
      if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        return {Frame::Kind::kError, {}, {"the stream ended inside a header block: " + Quote(rest)}};
      }
      return {Frame::Kind::kEnd, {}, {}};
    }
  }
}

std::string FrameMessage(const nlohmann::json& message) {
  // Invalid UTF-8 becomes U+FFFD here, where dump would throw by default. The size is counted in
  // bytes after that replacement, so it matches the body.
  std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace lsp
