// The text of a line's id: a few characters, kept inside the line when
// they fit (a physical line index of up to seven digits, which most ids
// are) and on the heap when they do not.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <string_view>

namespace engine {

class LineIdText {
 public:
  LineIdText() : size_(0) {}
  LineIdText(std::u16string_view text) : size_(0) { Assign(text); }  // NOLINT: implicit, it stands in for a string
  LineIdText(const LineIdText& other) : LineIdText(other.view()) {}
  LineIdText& operator=(const LineIdText& other) { return *this = other.view(); }
  LineIdText& operator=(std::u16string_view text) { return Join({text}); }
  // The parts one after the other, without a string to join them in.
  LineIdText& Join(std::initializer_list<std::u16string_view> parts) {
    size_t size = 0;
    for (std::u16string_view part : parts) size += part.size();
    // The parts may lie in this id, inline or on the heap: the old text
    // goes only once the new one is written.
    char16_t* const heap = size_ == kOnHeap ? Heap() : nullptr;
    if (size <= kInline) {
      // A few characters, copied one by one: a call to copy them would cost more.
      char16_t chars[kInline] = {};
      size_t n = 0;
      for (std::u16string_view part : parts) {
        for (size_t i = 0; i < part.size() && n < kInline; ++i) chars[n++] = part[i];
      }
      std::memcpy(chars_, chars, sizeof(chars));
      size_ = static_cast<uint16_t>(size);
    } else {
      char16_t* const block = NewBlock(size);
      char16_t* out = block + kSizeChars;
      for (std::u16string_view part : parts) out = std::copy(part.begin(), part.end(), out);
      Keep(block);
    }
    delete[] heap;
    return *this;
  }
  ~LineIdText() {
    if (size_ == kOnHeap) delete[] Heap();
  }

  std::u16string_view view() const {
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
  static constexpr size_t kSizeChars = sizeof(size_t) / sizeof(char16_t);  // a heap block starts with the size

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
  uint16_t size_;  // kOnHeap: the text is on the heap
};

static_assert(sizeof(LineIdText) == 16);

inline void PrintTo(const LineIdText& id, std::ostream* os) {
  for (char16_t c : id.view()) *os << (c < 0x80 ? static_cast<char>(c) : '?');
}

}  // namespace engine
