// The text of a line's id: a few characters, kept inside the line when
// they fit (a physical line index of up to seven digits, which most ids
// are), and otherwise in a chunk of a build's texts or on the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <string_view>

#include "addin/engine/shared_text.h"

namespace engine {

class LineIdText {
 public:
  LineIdText() : size_(0) {}
  LineIdText(std::u16string_view text) : size_(0) { Assign(text); }  // NOLINT: implicit, it stands in for a string
  LineIdText(const LineIdText& other) : size_(0) {
    if (other.size_ == kInChunk) {
      other.Shared().chunk->Ref();
      std::memcpy(chars_, other.chars_, sizeof(chars_));
      size_ = kInChunk;
      return;
    }
    Assign(other.view());
  }
  LineIdText& operator=(const LineIdText& other) {
    if (other.size_ != kInChunk) return *this = other.view();
    other.Shared().chunk->Ref();
    Release();
    std::memcpy(chars_, other.chars_, sizeof(chars_));
    size_ = kInChunk;
    return *this;
  }
  LineIdText& operator=(std::u16string_view text) { return Join({text}); }
  // The parts one after the other, without a string to join them in.
  LineIdText& Join(std::initializer_list<std::u16string_view> parts) { return Join(parts, nullptr); }
  // The same, with a text too long to keep inline written in `texts`
  // rather than on a heap block of its own.
  LineIdText& Join(std::initializer_list<std::u16string_view> parts, TextArena& texts) { return Join(parts, &texts); }
  ~LineIdText() { Release(); }

  std::u16string_view view() const {
    if (size_ == kInChunk) {
      const InChunk at = Shared();
      return {at.chunk->chars() + at.offset, at.size};
    }
    if (size_ != kOnHeap) return {chars_, size_};
    const char16_t* block = Heap();
    size_t size;
    std::memcpy(&size, block, sizeof(size));
    return {block + kSizeChars, size};
  }
  operator std::u16string_view() const { return view(); }  // NOLINT

  size_t size() const { return view().size(); }
  bool empty() const { return size_ == 0; }
  char16_t operator[](size_t i) const { return view()[i]; }
  bool starts_with(std::u16string_view prefix) const { return view().starts_with(prefix); }

  friend bool operator==(const LineIdText& a, std::u16string_view b) { return a.view() == b; }
  friend bool operator==(const LineIdText& a, const LineIdText& b) { return a.view() == b.view(); }

 private:
  static constexpr size_t kInline = 7;
  static constexpr uint16_t kOnHeap = UINT16_MAX;
  static constexpr uint16_t kInChunk = UINT16_MAX - 1;
  static constexpr size_t kSizeChars = sizeof(size_t) / sizeof(char16_t);  // a heap block starts with the size

  // Where a text in a chunk is: the chunk, of which the id holds a
  // reference, and the place and size there.
  struct InChunk {
    TextChunk* chunk;
    uint32_t offset;
    uint16_t size;
  };
  static constexpr size_t kMostInChunk = UINT16_MAX;

  LineIdText& Join(std::initializer_list<std::u16string_view> parts, TextArena* texts) {
    size_t size = 0;
    for (std::u16string_view part : parts) size += part.size();
    // The parts may lie in this id, inline, in a chunk or on the heap: the
    // old text goes only once the new one is written.
    const uint16_t former_size = size_;
    char16_t former[kInline];
    std::memcpy(former, chars_, sizeof(chars_));
    if (size <= kInline) {
      // A few characters, copied one by one: a call to copy them would cost more.
      char16_t chars[kInline] = {};
      size_t n = 0;
      for (std::u16string_view part : parts) {
        for (size_t i = 0; i < part.size() && n < kInline; ++i) chars[n++] = part[i];
      }
      std::memcpy(chars_, chars, sizeof(chars));
      size_ = static_cast<uint16_t>(size);
    } else if (texts && size <= kMostInChunk) {
      char16_t* out = texts->Reserve(size);
      for (std::u16string_view part : parts) out = std::copy(part.begin(), part.end(), out);
      const SharedText text = texts->Commit(size);
      text.chunk_->Ref();
      const InChunk at{text.chunk_, text.offset_, static_cast<uint16_t>(size)};
      std::memcpy(chars_, &at, sizeof(chars_));
      size_ = kInChunk;
    } else {
      char16_t* const block = NewBlock(size);
      char16_t* out = block + kSizeChars;
      for (std::u16string_view part : parts) out = std::copy(part.begin(), part.end(), out);
      Keep(block);
    }
    Release(former_size, former);
    return *this;
  }
  void Release() { Release(size_, chars_); }
  // Gives back the heap block or the chunk reference of an id's former state.
  static void Release(uint16_t size, const char16_t (&chars)[kInline]) {
    if (size == kOnHeap) {
      char16_t* block;
      std::memcpy(&block, chars, sizeof(block));
      delete[] block;
    } else if (size == kInChunk) {
      TextChunk* chunk;
      std::memcpy(&chunk, chars, sizeof(chunk));
      chunk->Unref();
    }
  }
  InChunk Shared() const {
    InChunk at;
    std::memcpy(&at, chars_, sizeof(chars_));
    return at;
  }

  void Assign(std::u16string_view text) {
    if (text.size() <= kInline) {
      std::copy(text.begin(), text.end(), chars_);
      size_ = static_cast<uint16_t>(text.size());
      return;
    }
    char16_t* const block = NewBlock(text.size());
    std::copy(text.begin(), text.end(), block + kSizeChars);
    Keep(block);
  }
  // A heap block for `size` characters, which follow the size.
  static char16_t* NewBlock(size_t size) {
    char16_t* block = new char16_t[kSizeChars + size];
    std::memcpy(block, &size, sizeof(size));
    return block;
  }
  // Makes the block the id's text, over the characters it had inline.
  void Keep(char16_t* block) {
    std::memcpy(chars_, &block, sizeof(block));
    size_ = kOnHeap;
  }
  char16_t* Heap() const {
    char16_t* block;
    std::memcpy(&block, chars_, sizeof(block));
    return block;
  }

  // The characters, or where they are on the heap.
  alignas(8) char16_t chars_[kInline];
  uint16_t size_;  // kOnHeap: the text is on the heap; kInChunk: in a chunk
  static_assert(offsetof(InChunk, size) + sizeof(uint16_t) <= sizeof(char16_t) * kInline);
};

static_assert(sizeof(LineIdText) == 16);

inline void PrintTo(const LineIdText& id, std::ostream* os) {
  for (char16_t c : id.view()) *os << (c < 0x80 ? static_cast<char>(c) : '?');
}

}  // namespace engine
